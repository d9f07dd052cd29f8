// What a Height Map keeps in a scene file beyond its parameters: its Method
// and the texture it reads its heights from, as the texture's number.
#include "effects/HeightMapEffect.h"

#include "textures/TextureList.h"

void HeightMapEffect::WriteFields(SceneFieldWriter& fields) const {
    fields.Method("method", Method);
    // A texture unloaded since is written as none, as the effect would drop it.
    fields.TextureReference("texture", FindTexture(HeightTexture));
}

void HeightMapEffect::ReadFields(SceneFieldReader& fields) {
    fields.Method("method", Method);
    fields.TextureReference("texture", HeightTexture);
}
