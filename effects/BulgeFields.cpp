// What a Bulge keeps in a scene file beyond its parameters: its Method.
#include "effects/BulgeEffect.h"

void BulgeEffect::WriteFields(SceneFieldWriter& fields) const {
    fields.Method("method", Method);
}

void BulgeEffect::ReadFields(SceneFieldReader& fields) {
    fields.Method("method", Method);
}
