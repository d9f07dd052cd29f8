// Lets the loudness of live sound drive one parameter of its effect: every
// frame the level of its wave input's latest block (in dBFS) is followed,
// rising with the Attack time and falling with the Release time, mapped
// linearly from a level range onto a value range, the value range's ends held
// outside it, and added to the working value of the chosen parameter. Its
// ranges and times are parameters, so presets store them and transitions
// glide them.
#pragma once

#include "scene/Modifier.h"
#include "scene/SceneFields.h"

#include <cstdint>
#include <string>

class WaveInputDevice;

// Parameter indices of a Level.
enum LevelParameter : int {
    // dBFS mapped onto LowParam, and everything quieter, silence included.
    LevelLowLevel = 0,
    // dBFS mapped onto HighParam, and everything louder.
    LevelHighLevel = 1,
    LevelLowParam = 2,
    LevelHighParam = 3,
    // Seconds a rise (Attack) or a fall (Release) of the level takes to come
    // within a thousandth of the way to the new level; 0 follows at once.
    LevelAttack = 4,
    LevelRelease = 5,
};
inline constexpr std::uint8_t LevelParameterCount = 6;

class LevelModifier : public Modifier {
  public:
    LevelModifier();

    // Steps a running transition (and refreshes the page), follows the
    // input's level and, unless Disabled, adds its value to the target.
    int Apply(ParameterSet& effectParameters) override;
    const char* ParameterName(std::uint8_t index) const override;
    platform::LResult PageProc(platform::WindowHandle page, platform::Message message,
                               platform::WParam wParam, platform::LParam lParam) override;
    void InputAppeared(WaveInputDevice* wave, MidiInputDevice* midi) override;

    // What Apply adds for a followed level of db dBFS (0 in the gap of a
    // reversed range).
    double ValueAt(double db) const;
    // Moves the followed level towards db over seconds of frame time.
    void Follow(double db, double seconds);

    // The scene file's fields of its own (LevelFields.cpp).
    void WriteFields(SceneFieldWriter& fields) const;
    void ReadFields(SceneFieldReader& fields);

    std::uint8_t TargetParameter = NoTargetParameter;
    // Not owned; checked with FindWaveInput before every use.
    WaveInputDevice* Input = nullptr;
    // The input the scene file named when this machine has none of that
    // name: nothing is attached, but saving writes the name back, until the
    // page's picker chooses another input or none.
    std::string AbsentInputName;
    // The level followed, in dBFS; starts at silence. Not saved.
    double FollowedDb;
};
