// What a Level keeps in a scene file beyond its parameters: the parameter it
// drives and its wave input by name.
#include "modifiers/LevelModifier.h"

void LevelModifier::WriteFields(SceneFieldWriter& fields) const {
    fields.Whole("parameter", TargetParameter);
    fields.WaveInput("input", Input, AbsentInputName);
}

void LevelModifier::ReadFields(SceneFieldReader& fields) {
    fields.ParameterIndex("parameter", TargetParameter);
    fields.WaveInput("input", Input, AbsentInputName);
}
