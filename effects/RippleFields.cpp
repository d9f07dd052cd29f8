// What a Ripple keeps in a scene file beyond its parameters: its Method and
// the phase its waves have reached.
#include "effects/RippleEffect.h"

void RippleEffect::WriteFields(SceneFieldWriter& fields) const {
    fields.Method("method", Method);
    fields.AnimationNumber("phase", Phase);
}

void RippleEffect::ReadFields(SceneFieldReader& fields) {
    fields.Method("method", Method);
    fields.AnimationNumber("phase", Phase);
}
