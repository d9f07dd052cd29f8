// What a SineCurve keeps in a scene file beyond its parameters: its Method and
// the phase its waves have reached.
#include "effects/SineCurveEffect.h"

void SineCurveEffect::WriteFields(SceneFieldWriter& fields) const {
    fields.Method("method", Method);
    fields.AnimationNumber("phase", Phase);
}

void SineCurveEffect::ReadFields(SceneFieldReader& fields) {
    fields.Method("method", Method);
    fields.AnimationNumber("phase", Phase);
}
