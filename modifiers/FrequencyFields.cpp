// What a Frequency modifier keeps in a scene file: the parameter it drives,
// its two ranges and its wave input by name (it has no parameters).
#include "modifiers/FrequencyModifier.h"

void FrequencyModifier::WriteFields(SceneFieldWriter& fields) const {
    fields.Whole("parameter", TargetParameter);
    fields.Number("lowFreq", LowFreq);
    fields.Number("highFreq", HighFreq);
    fields.Number("lowParam", LowParam);
    fields.Number("highParam", HighParam);
    fields.WaveInput("input", Input, AbsentInputName);
}

void FrequencyModifier::ReadFields(SceneFieldReader& fields) {
    fields.ParameterIndex("parameter", TargetParameter);
    fields.Number("lowFreq", LowFreq);
    fields.Number("highFreq", HighFreq);
    fields.Number("lowParam", LowParam);
    fields.Number("highParam", HighParam);
    fields.WaveInput("input", Input, AbsentInputName);
}
