/*
 * Turns the scene in memory into a JSON document, with PNG files for textures that came from no
 * file, and writes both to disk. SnapshotScene copies all that is needed, pixels included, and
 * WriteSceneSnapshot works from that snapshot alone, so the scene may change in between.
 * DocumentBuilder walks the scene both for snapshots and for SceneContentText, which gives the
 * content as text without any pictures. A map of the PNG files already written lets a later
 * snapshot name them again instead of encoding them; RememberWrittenPictures fills it after a
 * write that succeeded.
 */
#include "ui/SceneFile.h"

#include "platform/Files.h"
#include "platform/Png.h"
#include "scene/Effect.h"
#include "scene/FrameClock.h"
#include "scene/Modifier.h"
#include "scene/Presets.h"
#include "scene/SceneFields.h"
#include "scene/Surface.h"
#include "textures/Texture.h"
#include "textures/TextureList.h"
#include "ui/ObjectKinds.h"
#include "ui/PresetList.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <system_error>

using platform::JsonValue;

namespace {

namespace fs = std::filesystem;

constexpr std::string_view PictureFolderSuffix = ".pictures";
// The cleanup after a save knows its files by this prefix and suffix, so changing either leaves
// the pictures of earlier saves lying in the folder.
constexpr std::string_view PicturePrefix = "picture-";
constexpr std::string_view PictureSuffix = ".png";

// The PNG files that already hold each picture, by texture. A texture record
// is never reused for another, so a stale key names nothing. UI thread only.
std::map<const Texture*, std::vector<std::string>>& PictureFiles() {
    static std::map<const Texture*, std::vector<std::string>> files;
    return files;
}

// Gives 16 digits whatever the value: 255 becomes "ff" and then "00000000000000ff". Sixteen
// characters hold any 64-bit value in base 16, so the conversion cannot run out of room and the
// padding count cannot go below zero.
std::string Hex(std::uint64_t value) {
    char text[17];
    auto [end, error] = std::to_chars(text, text + 16, value, 16);
    std::string digits(text, end);
    return std::string(16 - digits.size(), '0') + digits;
}

// A name no earlier picture in the folder has, whatever run wrote it.
std::string NewPictureName() {
    // Seeded once a run. That names differ rests on the 64 random bits, not on a look into the
    // folder.
    static std::mt19937_64 generator{std::random_device{}()};
    return std::string(PicturePrefix) + Hex(generator()) + std::string(PictureSuffix);
}

bool IsPictureName(const std::string& name) {
    // Longer than 8 + 4 = 12 characters, so something stands between prefix and suffix; this also
    // keeps the subtraction below from wrapping. What stands between is not tested.
    return name.size() > PicturePrefix.size() + PictureSuffix.size() &&
           name.compare(0, PicturePrefix.size(), PicturePrefix) == 0 &&
           name.compare(name.size() - PictureSuffix.size(), PictureSuffix.size(), PictureSuffix) ==
               0;
}

// The name of the texture's PNG file in the folder, when one lies there.
std::optional<std::string> PictureIn(const Texture* texture, const fs::path& folder) {
    const auto found = PictureFiles().find(texture);
    if (found == PictureFiles().end())
        return std::nullopt;
    // A texture can have a file in several folders, one for each place the scene was saved to.
    // Only a file directly in this folder counts, and it must still be there, as it may have been
    // deleted since. Paths are compared as written, so remembered ones need the same normalised
    // form as the folder.
    for (const std::string& path : found->second) {
        const fs::path file(path);
        std::error_code error;
        if (file.parent_path() == folder && fs::is_regular_file(file, error))
            return file.filename().string();
    }
    return std::nullopt;
}

// The picture part of the texture's pixels, rows without padding.
std::vector<std::uint8_t> PictureRows(const Texture& texture) {
    // Three bytes a pixel. The texture can be wider than its picture: with BitmapWidth 100 and
    // TextureWidth 128, the first 300 bytes of each 384-byte row are copied. The caller has
    // checked that Pixels is not null.
    const std::size_t row = 3 * static_cast<std::size_t>(texture.BitmapWidth);
    const std::size_t stride = 3 * static_cast<std::size_t>(texture.TextureWidth);
    std::vector<std::uint8_t> rgb(row * texture.BitmapHeight);
    for (std::size_t y = 0; y < texture.BitmapHeight; ++y)
        std::copy_n(texture.Pixels.get() + y * stride, row, rgb.data() + y * row);
    return rgb;
}

// Serves for one call of Document, with Snapshot set before it. Options points at the builder's
// own Textures from then on, so a copy of the builder would still refer to the first one's list.
struct DocumentBuilder {
    SceneWriteOptions Options;
    std::vector<const Texture*> Textures;
    // Where pictures go; empty when only the content is wanted.
    fs::path PictureFolder;
    std::string PictureFolderName;
    // Not owned; receives the pictures the document names, both those to write and those already
    // on disk.
    SceneSnapshot* Snapshot = nullptr;

    // A texture with a source file is recorded by that path, one without pixels by its name alone,
    // and any other by a PNG file in the picture folder.
    JsonValue TextureEntry(const Texture& texture) {
        JsonValue entry = JsonValue::Object();
        entry.Set("name", JsonValue::String(texture.Name));
        // The content text holds no picture names, so the record's address tells apart two
        // textures of the same name. It means nothing outside this run.
        if (Options.ContentOnly)
            entry.Set("identity",
                      JsonValue::String(Hex(reinterpret_cast<std::uintptr_t>(&texture))));
        if (!texture.SourceFile.empty()) {
            entry.Set("file", JsonValue::String(texture.SourceFile));
            return entry;
        }
        if (!texture.Pixels || Options.ContentOnly)
            return entry;
        std::string name;
        if (std::optional<std::string> kept = PictureIn(&texture, PictureFolder)) {
            name = *kept;
            Snapshot->KeptPictures.emplace_back(&texture, PictureFolderName + "/" + name);
        } else {
            name = NewPictureName();
            // The pixels are copied here, so encoding them later does not need the texture to be
            // still loaded; its address is kept only as a key.
            Snapshot->Pictures.push_back(PendingPicture{&texture, PictureFolderName + "/" + name,
                                                        texture.BitmapWidth, texture.BitmapHeight,
                                                        PictureRows(texture)});
        }
        entry.Set("picture", JsonValue::String(PictureFolderName + "/" + name));
        return entry;
    }

    // "type", the parameters, the kind's own fields.
    JsonValue ObjectEntry(const ObjectKind& kind, const SceneObject& object,
                          const ParameterSet& parameters) {
        // Callers pass the same object twice, once as the SceneObject its kind writes from and
        // once as its ParameterSet.
        JsonValue entry = JsonValue::Object();
        entry.Set("type", JsonValue::String(kind.MenuText));
        SceneFieldWriter fields(entry, Options);
        fields.Parameters(parameters);
        if (kind.WriteFields)
            kind.WriteFields(object, fields);
        return entry;
    }

    JsonValue EffectEntry(const ObjectKind& kind, const Effect& effect) {
        JsonValue entry = ObjectEntry(kind, effect, effect);
        JsonValue modifiers = JsonValue::Array();
        for (const Modifier* modifier = effect.Modifiers; modifier; modifier = modifier->Next) {
            // Only kinds of the table exist in the program.
            if (const ObjectKind* modifierKind = KindOfObject(KindPlace::Modifier, *modifier))
                modifiers.Append(ObjectEntry(*modifierKind, *modifier, *modifier));
        }
        entry.Set("modifiers", std::move(modifiers));
        return entry;
    }

    JsonValue SurfaceEntry(const Surface& surface) {
        JsonValue entry = JsonValue::Object();
        SceneFieldWriter fields(entry, Options);
        fields.Parameters(surface);
        // As typed: the grid is built for at most MaxGridDetailLevel.
        fields.Whole("detailLevel", surface.RequestedDetailLevel);
        fields.TextureReference("frontTexture", FindTexture(surface.FrontTexture));
        fields.TextureReference("backTexture", FindTexture(surface.BackTexture));
        JsonValue effects = JsonValue::Array();
        for (const Effect* effect = surface.Effects; effect; effect = effect->Next)
            if (const ObjectKind* kind = KindOfObject(KindPlace::Effect, *effect))
                effects.Append(EffectEntry(*kind, *effect));
        entry.Set("effects", std::move(effects));
        return entry;
    }

    JsonValue Document() {
        // Gathered before any entry is built, because the field writers get this list through
        // Options.
        for (const Texture* texture = TextureList; texture; texture = texture->Next)
            Textures.push_back(texture);
        Options.Textures = &Textures;
        Options.TransitionActive = TransitionActive;

        JsonValue document = JsonValue::Object();
        document.Set("format", JsonValue::String(SceneFormatName));
        document.Set("version", JsonValue::Integer(SceneFormatVersion));
        JsonValue textures = JsonValue::Array();
        for (const Texture* texture : Textures)
            textures.Append(TextureEntry(*texture));
        document.Set("textures", std::move(textures));
        JsonValue surfaces = JsonValue::Array();
        for (const Surface* surface = SurfaceList; surface; surface = surface->Next)
            surfaces.Append(SurfaceEntry(*surface));
        document.Set("surfaces", std::move(surfaces));
        JsonValue presets = JsonValue::Array();
        for (const PresetEntry* preset = PresetList; preset; preset = preset->Next) {
            JsonValue entry = JsonValue::Object();
            entry.Set("id", JsonValue::Integer(preset->Id));
            entry.Set("name", JsonValue::String(preset->Name));
            presets.Append(std::move(entry));
        }
        document.Set("presetList", std::move(presets));
        document.Set("currentPresetId", JsonValue::Integer(CurrentPresetId));
        // Left out of the content text, so that two texts taken during one transition do not
        // differ by its progress.
        if (!Options.ContentOnly) {
            JsonValue transition = JsonValue::Object();
            transition.Set("active", JsonValue::Boolean(TransitionActive));
            transition.Set("progress", SceneNumber(TransitionProgress));
            document.Set("transition", std::move(transition));
        }
        // The wave and MIDI inputs the scene uses, by device name; the program
        // has no inputs yet.
        JsonValue inputs = JsonValue::Object();
        inputs.Set("wave", JsonValue::Array());
        inputs.Set("midi", JsonValue::Array());
        document.Set("inputs", std::move(inputs));
        return document;
    }
};

// Kept pictures count as well as new ones: without them the cleanup would delete files the
// document still names. Folders are stripped, to compare with bare directory entries.
std::set<std::string> NamedPictures(const SceneSnapshot& snapshot) {
    std::set<std::string> names;
    for (const PendingPicture& picture : snapshot.Pictures)
        names.insert(fs::path(picture.RelativePath).filename().string());
    for (const auto& [texture, path] : snapshot.KeptPictures)
        names.insert(fs::path(path).filename().string());
    return names;
}

// What earlier saves left in the scene's own picture folder and this one no
// longer names; the folder goes when nothing is left in it.
void RemoveUnnamedPictures(const fs::path& folder, const std::set<std::string>& named) {
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return;
    // Collected first and removed afterwards, so the folder does not change under the iterator.
    std::vector<fs::path> unnamed;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (IsPictureName(name) && !named.contains(name))
            unnamed.push_back(it->path());
    }
    for (const fs::path& path : unnamed)
        fs::remove(path, error);
    // Any other file in the folder keeps it from being removed.
    if (fs::is_empty(folder, error))
        fs::remove(folder, error);
}

} // namespace

std::string PictureFolderOf(const std::string& scenePath) {
    return scenePath + std::string(PictureFolderSuffix);
}

SceneSnapshot SnapshotScene(const std::string& scenePath,
                            const std::optional<std::string>& recoveryOf) {
    SceneSnapshot snapshot;
    DocumentBuilder builder;
    builder.PictureFolder = fs::path(PictureFolderOf(scenePath)).lexically_normal();
    builder.PictureFolderName = builder.PictureFolder.filename().string();
    builder.Snapshot = &snapshot;
    snapshot.Document = builder.Document();
    // No value makes an ordinary save without this field; an empty string, for a copy of a scene
    // that has no file yet, writes a default JsonValue; anything else writes the path.
    if (recoveryOf)
        snapshot.Document.Set("recoveryOf",
                              recoveryOf->empty() ? JsonValue() : JsonValue::String(*recoveryOf));
    return snapshot;
}

// ContentOnly returns before any picture is looked up or copied, so no folder is set and the
// snapshot stays without pictures.
std::string SceneContentText() {
    SceneSnapshot unused;
    DocumentBuilder builder;
    builder.Options.ContentOnly = true;
    builder.Snapshot = &unused;
    return platform::WriteJson(builder.Document());
}

// The order matters: pictures first, then the document that names them, then the cleanup. New
// pictures have new names, so a failure before the document is replaced leaves the earlier scene
// file with all its pictures.
bool WriteSceneSnapshot(const SceneSnapshot& snapshot, const std::string& scenePath,
                        std::string& problem) {
    const fs::path folder = fs::path(scenePath).parent_path();
    const fs::path pictures = fs::path(PictureFolderOf(scenePath));
    if (!snapshot.Pictures.empty()) {
        std::error_code error;
        fs::create_directories(pictures, error);
        if (error) {
            problem =
                "the folder \"" + pictures.string() + "\" cannot be made (" + error.message() + ")";
            return false;
        }
    }
    for (const PendingPicture& picture : snapshot.Pictures) {
        const std::vector<std::uint8_t> png =
            platform::EncodePng(picture.Width, picture.Height, picture.Rgb.data(),
                                3 * static_cast<std::size_t>(picture.Width));
        const std::string path = (folder / picture.RelativePath).string();
        std::string why;
        // An empty result means the encoding failed; why is then empty too, and the message goes
        // without a reason in brackets.
        if (png.empty() || !platform::WriteFileAtomically(path, png, why)) {
            problem = "the picture \"" + path + "\" cannot be written" +
                      (why.empty() ? std::string() : " (" + why + ")");
            return false;
        }
    }
    std::string why;
    if (!platform::WriteFileAtomically(scenePath, platform::WriteJson(snapshot.Document), why)) {
        problem = why;
        return false;
    }
    RemoveUnnamedPictures(pictures, NamedPictures(snapshot));
    return true;
}

void RememberPictureFile(const Texture* texture, const std::string& absolutePath) {
    std::vector<std::string>& files = PictureFiles()[texture];
    if (std::find(files.begin(), files.end(), absolutePath) == files.end())
        files.push_back(absolutePath);
}

void RememberWrittenPictures(const SceneSnapshot& snapshot, const std::string& scenePath) {
    const fs::path folder = fs::path(scenePath).parent_path();
    // A texture may have been unloaded while the files were written. Source is used only as a key
    // here, and the step below drops such entries again.
    for (const PendingPicture& picture : snapshot.Pictures)
        RememberPictureFile(picture.Source, (folder / picture.RelativePath).lexically_normal());
    // Textures unloaded since are forgotten.
    std::erase_if(PictureFiles(), [](const auto& entry) { return !FindTexture(entry.first); });
}

// Afterwards the next snapshot gives each texture that has pixels but no source file a new PNG,
// even where an earlier one still lies in the folder.
void ForgetPictureFiles() {
    PictureFiles().clear();
}
