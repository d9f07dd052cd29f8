#include "modifiers/FrequencyModifier.h"

#include "input/WaveInputDevice.h"
#include "modifiers/ModifierTarget.h"
#include "resources/FrequencyPageTemplate.h"

#include <cmath>

FrequencyModifier::FrequencyModifier() {
    PageTemplateId = frequencypage::TemplateId;
}

const char* FrequencyModifier::ParameterName(std::uint8_t index) const {
    return index == 255 ? "Wave Frequency" : nullptr;
}

double FrequencyModifier::ValueAt(double f) const {
    const bool above = f >= HighFreq;
    // No number (a history of pure silence has no pitch) is as low as can be.
    const bool below = std::isnan(f) || f <= LowFreq;
    if (above && below)
        return 0.0; // only in the gap of a reversed range
    if (below)
        return LowParam;
    if (above)
        return HighParam;
    // Strictly between the ends, so HighFreq - LowFreq is above 0.
    return (HighParam - LowParam) / (HighFreq - LowFreq) * (f - LowFreq) + LowParam;
}

int FrequencyModifier::Apply(ParameterSet& effectParameters) {
    if (TargetParameter == NoTargetParameter)
        return 1;
    // An input that no longer exists is forgotten.
    WaveInputDevice* record = FindWaveInput(Input);
    Input = record;
    if (!record)
        return 1;
    // Written by the capture thread; the frame takes whichever estimate came
    // last. A stopped input keeps its last one.
    const double f = record->EstimatedFrequency.load();
    AddToTargetParameter(effectParameters, TargetParameter, ValueAt(f));
    return 1;
}
