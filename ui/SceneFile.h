// Scene files: the whole scene (textures, surfaces with their effects and
// modifiers, presets, the current preset and a running transition) as a
// versioned JSON document, and its writing. Pictures that came from the
// clipboard have no file of their own; they are written as PNG files in a
// folder beside the scene ("show.vondrel.pictures/"), which belongs to it.
#pragma once

#include "platform/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Texture;

inline constexpr const char* SceneFormatName = "Vondrel scene";
// The newest version this program writes and reads.
inline constexpr int SceneFormatVersion = 1;
// Without the dot.
inline constexpr const char* SceneFileExtension = "vondrel";
// The largest scene file read.
inline constexpr std::size_t MaxSceneFileBytes = std::size_t{64} << 20;

// The folder beside the scene that holds its pictures: its file name with
// ".pictures" added.
std::string PictureFolderOf(const std::string& scenePath);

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

// The scene as it is when it was built: the document and the pictures it
// names that are not yet where it says.
struct SceneSnapshot {
    platform::JsonValue Document;
    std::vector<PendingPicture> Pictures;
    // Pictures the document names that lie beside the scene already.
    std::vector<std::pair<const Texture*, std::string>> KeptPictures;
};

// Builds the document of the scene as it is now, to be written to scenePath.
// UI thread; it copies values, and pixels only for pictures that have no PNG
// file beside that path yet. recoveryOf, when given, marks the document as a
// recovery copy of that scene (empty: of a scene never saved).
SceneSnapshot SnapshotScene(const std::string& scenePath,
                            const std::optional<std::string>& recoveryOf = std::nullopt);
// The scene's content alone as text (no phases, no transition, textures by
// their identity), to tell whether the user changed anything since.
std::string SceneContentText();

// Writes the pictures, then the document, each atomically; then removes the
// pictures beside the scene that it no longer names. Any thread. False with
// a short reason when something could not be written; the file that was
// there is then whole.
bool WriteSceneSnapshot(const SceneSnapshot& snapshot, const std::string& scenePath,
                        std::string& problem);

// Where the pictures of a snapshot now lie, after it was written (UI thread):
// a later snapshot for the same place names them again without copying.
void RememberWrittenPictures(const SceneSnapshot& snapshot, const std::string& scenePath);
// A picture read from a file beside a scene lies there already.
void RememberPictureFile(const Texture* texture, const std::string& absolutePath);
// Forgets every picture's place (the program starting afresh).
void ForgetPictureFiles();
