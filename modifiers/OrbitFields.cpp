// What an Orbit keeps in a scene file beyond its parameters: the angle it
// has turned to.
#include "modifiers/OrbitModifier.h"

void OrbitModifier::WriteFields(SceneFieldWriter& fields) const {
    fields.AnimationNumber("angle", OrbitAngle);
}

void OrbitModifier::ReadFields(SceneFieldReader& fields) {
    fields.AnimationNumber("angle", OrbitAngle);
}
