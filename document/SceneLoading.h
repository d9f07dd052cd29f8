// Opening scene files: the whole file is read and checked into a scene of its
// own, away from the one shown, which is replaced only once all of it read
// well. A file that is not right changes nothing.
#pragma once

#include "scene/FrameClock.h"
#include "scene/ParameterSet.h"
#include "scene/SceneFields.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Effect;
class MidiInputDevice;
class WaveInputDevice;
struct Texture;

// A surface's parameters before the surface exists.
class PendingParameters : public ParameterSet {
  public:
    explicit PendingParameters(std::uint8_t count) { CreateValueArrays(count); }
};

struct LoadedSurface {
    std::unique_ptr<PendingParameters> Parameters;
    std::uint16_t RequestedDetailLevel = 16;
    Texture* FrontTexture = nullptr;
    Texture* BackTexture = nullptr;
    // In list order, each with its modifiers.
    std::vector<std::unique_ptr<Effect>> Effects;
};

struct LoadedTexture {
    // Made detached; handed to the library when the scene is shown.
    std::unique_ptr<Texture> Record;
    // The PNG file beside the scene that holds a picture with no file of its
    // own, else empty (then Record's SourceFile names its bitmap file, if any).
    std::string PictureFile;
};

struct LoadedPreset {
    std::int32_t Id = 0;
    std::string Name;
};

struct LoadedScene {
    LoadedScene();
    ~LoadedScene();
    LoadedScene(LoadedScene&&) noexcept;
    LoadedScene& operator=(LoadedScene&&) noexcept;

    std::vector<LoadedTexture> Textures;
    std::vector<LoadedSurface> Surfaces;
    std::vector<LoadedPreset> Presets;
    std::int32_t CurrentPresetId = 1;
    bool TransitionActive = false;
    double TransitionProgress = 1.0;
    // From version 3: the glide and the preset input (none for none, and
    // then the name of one this machine lacks, if the file gave one).
    double GlideSeconds = 1.0;
    GlideCurveKind GlideCurve = GlideCurveKind::Linear;
    MidiInputDevice* PresetInput = nullptr;
    std::string AbsentPresetInputName;
    // A recovery copy names the scene it is a copy of ("" for one never saved).
    std::optional<std::string> RecoveryOf;
    // Told once after the scene is shown: what is left unset.
    std::vector<std::string> Notes;
    // The inputs the file enables, by name in the file's order, and those of
    // them this machine has, which showing the scene enables.
    std::vector<std::string> EnabledWaveInputNames;
    std::vector<std::string> EnabledMidiInputNames;
    std::vector<WaveInputDevice*> WaveInputsToEnable;
    std::vector<MidiInputDevice*> MidiInputsToEnable;
    // The wave inputs of this machine the file measures accurately; the
    // others keep their pitch method.
    std::vector<WaveInputDevice*> AccuratePitchInputs;
    // Those it enables that this machine does not have, each once; saving
    // writes them back.
    std::vector<std::string> AbsentEnabledWaveInputs;
    // The inputs measured accurately that this machine lacks, by name, once.
    std::vector<std::string> AbsentAccuratePitchInputs;
    std::vector<std::string> AbsentEnabledMidiInputs;
    // Every input name the file gives, found here or not, each once, in the
    // order the file first names it: the objects' inputs, then those enabled.
    std::vector<std::string> WaveInputNames;
    std::vector<std::string> MidiInputNames;
};

// Reads a scene's text; folder is the scene's folder, against which relative
// paths are taken. Nothing outside `scene` is changed, no file is read. False
// with the problem in a few words when the text is not a whole, right scene.
bool ReadSceneText(std::string_view text, const std::string& folder, LoadedScene& scene,
                   std::string& problem);

// Reads the file and then the pictures of its textures (a picture that is
// missing or cannot be read leaves its texture without one, and a note).
bool ReadSceneFile(const std::string& path, LoadedScene& scene, std::string& problem);

// Replaces the scene shown by the loaded one: the scene-replaced handler is
// told first (SceneReplaced.h: the editor closes its page and forgets its
// selection), every surface, texture and preset is replaced, the frame clock
// measures the next frame from now, and the handler is told again (the
// editor builds its tree and preset list afresh). Then the inputs the file
// enables are enabled, each as its "Enabled" box would (a failure says so in
// its message box); inputs enabled already stay so. The loaded scene is empty
// afterwards.
void ShowLoadedScene(LoadedScene& scene);
