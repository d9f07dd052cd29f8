// Scene files: the whole scene (textures, surfaces with their effects and
// modifiers, presets, the current preset and a running transition) as a
// versioned JSON document, and its writing. Pictures that came from the
// clipboard have no file of their own; they are written as PNG files in a
// folder beside the scene ("show.vondrel.pictures/"), which belongs to it.
//
// The scene is first captured as plain data (cheap, on the UI thread); the
// document is made from the capture and written wherever that is wanted,
// another thread included.
#pragma once

#include "formats/Json.h"
#include "scene/FrameClock.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct Texture;

inline constexpr const char* SceneFormatName = "Vondrel scene";
// The newest version this program writes and reads. Version 3 adds the
// Controller modifier and the preset glide; older files open as they always
// did.
inline constexpr int SceneFormatVersion = 3;
// Without the dot.
inline constexpr const char* SceneFileExtension = "vondrel";
// The largest scene file written or read, recovery copies included. Reading
// one costs several times its size in memory (its text, the JSON tree, the
// scene built from it), so this keeps an open within a few GiB, and it is
// still many times the largest scene built by hand.
inline constexpr std::size_t MaxSceneFileBytes = std::size_t{512} << 20;
// The limit in force: MaxSceneFileBytes, unless a test lowered it. UI thread.
std::size_t SceneFileLimit();
// For tests: a lower limit (in bytes) for writing and reading scenes, until
// the document's state is reset. UI thread.
void SetSceneFileLimitForTests(std::size_t bytes);

// The folder beside the scene that holds its pictures: its file name with
// ".pictures" added.
std::string PictureFolderOf(const std::string& scenePath);

// A surface, effect or modifier as it was.
struct CapturedObject {
    // The kind's type in the file; empty for a surface.
    std::string Type;
    std::vector<double> Current;
    std::vector<double> From;
    std::vector<double> To;
    std::vector<std::pair<std::int32_t, std::vector<double>>> Presets;
    // The fields beyond the parameters (a kind's own; a surface's detail
    // level and textures), and which of them move by themselves.
    formats::JsonValue Fields = formats::JsonValue::Object();
    std::vector<std::string> AnimationKeys;
    // A surface's effects, an effect's modifiers, in list order.
    std::vector<CapturedObject> Children;
};

struct CapturedTexture {
    const Texture* Identity = nullptr;
    std::string Name;
    // Its bitmap file, or the PNG file beside the scene (relative to the
    // scene's folder) that holds its picture; neither for one without pixels.
    std::string File;
    std::string Picture;
};

// A picture to be written beside the scene, with a copy of its pixels, so the
// writing may happen on another thread while the texture goes on (or goes).
struct PendingPicture {
    const Texture* Source = nullptr;
    // Relative to the scene's folder, as the document names it.
    std::string RelativePath;
    int Width = 0;
    int Height = 0;
    // Width x Height pixels of red, green, blue, rows without padding.
    std::vector<std::uint8_t> Rgb;
};

// The glide of preset transitions and the MIDI input whose program changes
// choose presets.
struct CapturedPresetGlide {
    double Seconds = 1.0;
    GlideCurveKind Curve = GlideCurveKind::Linear;
    // The input's name, or the name an opened file gave for an input this
    // machine lacks; empty for none.
    std::string InputName;
    friend bool operator==(const CapturedPresetGlide&, const CapturedPresetGlide&) = default;
};

struct SceneCapture {
    std::vector<CapturedTexture> Textures;
    std::vector<CapturedObject> Surfaces;
    std::vector<std::pair<std::int32_t, std::string>> PresetList;
    std::int32_t CurrentPresetId = 1;
    bool TransitionActive = false;
    double TransitionProgress = 1.0;
    // The names of the inputs enabled, each list in its device list's order,
    // then those an opened scene enabled that this machine does not have.
    std::vector<std::string> EnabledWaveInputs;
    // The wave inputs that measure their pitch accurately, by device name.
    std::vector<std::string> AccuratePitchInputs;
    std::vector<std::string> EnabledMidiInputs;
    // From version 3: the scene's glide and preset input.
    CapturedPresetGlide PresetGlide;
    // A recovery copy's: the scene it is a copy of ("" for one never saved),
    // and when it was made.
    std::optional<std::string> RecoveryOf;
    std::string RecoveryTime;
    // The pictures the capture names that are not yet where it says, and
    // those that lie there already (or are named though missing).
    std::vector<PendingPicture> Pictures;
    std::vector<std::pair<const Texture*, std::string>> KeptPictures;
    // The largest text the capture may be written as: the limit in force when
    // it was taken, so a writer on another thread needs no state of the UI's.
    std::size_t FileLimit = MaxSceneFileBytes;
};

// The scene as it is now, to be written to scenePath. UI thread; it copies
// values, and pixels only for pictures that have no PNG file beside that path
// yet. Without a path, pictures are not placed (for comparing only).
SceneCapture CaptureScene(const std::string& scenePath = std::string());
// Whether the user changed anything between the two: their parameters,
// fields, textures, presets, the current preset and the inputs enabled; what
// moves by itself
// (phases, a running transition) does not count. Bit by bit.
bool SameContent(const SceneCapture& first, const SceneCapture& second);
// The capture as the file's document.
formats::JsonValue SceneDocument(const SceneCapture& capture);
// The scene's content alone as text, to look at what SameContent compares.
std::string SceneContentText();

// Writes the pictures, then the document, each atomically; then removes the
// pictures beside the scene that it no longer names. Any thread. False with
// a short reason when something could not be written; the file that was
// there is then whole. A document whose text would be longer than the
// capture's FileLimit writes nothing at all.
bool WriteSceneCapture(const SceneCapture& capture, const std::string& scenePath,
                       std::string& problem);

// Where the pictures of a capture now lie, after it was written (UI thread):
// a later capture for the same place names them again without copying.
void RememberWrittenPictures(const SceneCapture& capture, const std::string& scenePath);
// A picture read from a file beside a scene lies there already.
void RememberPictureFile(const Texture* texture, const std::string& absolutePath);
// The enabled inputs of the scene just opened that this machine lacks, by
// name: every later capture lists them among those enabled, until another
// scene is opened or the program starts afresh.
void KeepAbsentEnabledInputs(std::vector<std::string> wave, std::vector<std::string> midi);
// The same for the inputs the scene measured accurately ("accuratePitch").
void KeepAbsentAccuratePitchInputs(std::vector<std::string> names);
