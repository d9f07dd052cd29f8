// Lets the pitch of live sound drive one parameter of its effect: every frame
// the estimate of its wave input is mapped linearly from a frequency range
// onto a value range, the value range's ends held outside it, and added to
// the working value of the chosen parameter. It has no parameters of its
// own, so presets store nothing for it.
#pragma once

#include "scene/Modifier.h"
#include "scene/SceneFields.h"

#include <cstdint>
#include <string>

class WaveInputDevice;

class FrequencyModifier : public Modifier {
  public:
    FrequencyModifier();

    // Adds the value of the input's latest estimate to the target. Nothing
    // while Disabled or without an input.
    int Apply(ParameterSet& effectParameters) override;
    const char* ParameterName(std::uint8_t index) const override;
    platform::LResult PageProc(platform::WindowHandle page, platform::Message message,
                               platform::WParam wParam, platform::LParam lParam) override;
    void InputAppeared(WaveInputDevice* wave, MidiInputDevice* midi) override;

    // What Apply adds for an estimate of f Hz (0 in the gap of a reversed
    // range). An estimate that is not a number counts as at or below LowFreq.
    double ValueAt(double f) const;

    // The scene file's fields of its own (FrequencyFields.cpp).
    void WriteFields(SceneFieldWriter& fields) const;
    void ReadFields(SceneFieldReader& fields);

    std::uint8_t TargetParameter = NoTargetParameter;
    double LowFreq = 100.0;
    double HighFreq = 1000.0;
    // Added at and below LowFreq, and at and above HighFreq.
    double LowParam = -1.0;
    double HighParam = 1.0;
    // Not owned; checked with FindWaveInput before every use.
    WaveInputDevice* Input = nullptr;
    // The input the scene file named when this machine has none of that
    // name: nothing is attached, but saving writes the name back, until the
    // page's picker chooses another input or none.
    std::string AbsentInputName;
};
