/*
 * Opens a scene in two stages: the JSON text and its pictures are first read into a detached
 * LoadedScene, and only a complete one then takes the place of the scene shown. Within a read, one
 * SceneReadContext is shared by the nested field readers; it carries the log, the textures read so
 * far and the device names met. A failure lands in that log, and the whole read ends with an empty
 * scene and a problem text, so the scene shown stays untouched. ShowLoadedScene expects a scene
 * that was read successfully; it hands the objects to their lists and leaves the LoadedScene
 * empty.
 */
#include "document/SceneLoading.h"

#include "document/ObjectKinds.h"
#include "document/SceneFile.h"
#include "document/SceneReplaced.h"
#include "formats/Json.h"
#include "formats/Picture.h"
#include "input/MidiInputDevice.h"
#include "input/WaveInputDevice.h"
#include "platform/Files.h"
#include "platform/PictureFiles.h"
#include "scene/Effect.h"
#include "scene/Modifier.h"
#include "scene/SceneState.h"
#include "scene/Surface.h"
#include "textures/MemoryBudget.h"
#include "textures/Texture.h"
#include "textures/TextureList.h"
#include "textures/TextureLoading.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>
#include <unordered_set>

using formats::JsonValue;

namespace {

namespace fs = std::filesystem;

// Kept as 64-bit values because they bound numbers read as std::int64_t: the range is checked
// first and the value narrowed to 32 bits afterwards.
constexpr std::int64_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t Int32Max = std::numeric_limits<std::int32_t>::max();

std::string Place(int line, int column) {
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Adds the quotes only; a quote or backslash inside the text is not escaped, so this suits
// messages and not JSON.
std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// A path of the file, taken against the scene's folder when it is relative.
std::string Resolve(const std::string& folder, const std::string& path) {
    // An absolute path ignores the folder. Normalizing works on the text alone and never touches
    // the disk: "/shows/a" with "../b/x.bmp" gives "/shows/b/x.bmp", whether or not that file
    // exists.
    fs::path p(path);
    if (p.is_relative())
        p = fs::path(folder) / p;
    return p.lexically_normal().string();
}

// The kind a "type" names in that place, made with its defaults; none (and
// the read failed) when the program has no such kind.
template <typename Object>
std::unique_ptr<Object> MakeKind(SceneFieldReader& reader, KindPlace place, const char* placeName,
                                 const ObjectKind*& kind) {
    // The caller gets the kind through the reference as well, because it needs its ReadFields
    // afterwards. It can be set even though no object was made, so callers test the returned
    // object and not the kind.
    std::string type;
    if (!reader.Text("type", type))
        return nullptr;
    kind = KindOfFileType(place, type);
    if (!kind) {
        reader.Fail("type", "is " + Quoted(type) + ", which is no kind of " + placeName);
        return nullptr;
    }
    std::unique_ptr<Object> made;
    // Decided at compile time, since the two factories return different pointer types and the
    // branch not taken would not compile for this Object. A kind without the factory gives null
    // here and is reported below.
    if constexpr (std::is_same_v<Object, Effect>)
        made = kind->NewEffect ? kind->NewEffect() : nullptr;
    else
        made = kind->NewModifier ? kind->NewModifier() : nullptr;
    if (!made)
        reader.Fail("type", "is " + Quoted(type) + ", a kind of " + placeName +
                                " this version of Vondrel cannot make");
    return made;
}

// Parameters, the kind's own fields, and for an effect its modifiers.
std::unique_ptr<Modifier> ReadModifier(SceneFieldReader& reader, bool transitionActive) {
    const ObjectKind* kind = nullptr;
    std::unique_ptr<Modifier> modifier =
        MakeKind<Modifier>(reader, KindPlace::Modifier, "modifier", kind);
    // The null test has to come first: the parameters are read into the object itself, and a
    // failed MakeKind has already reported why there is none.
    if (!modifier || !reader.Parameters(*modifier, transitionActive))
        return nullptr;
    // ReadFields is optional for a kind and its result is not looked at; a bad field shows only in
    // the reader's Failed(), which is asked next. On failure the half-read modifier is freed on
    // return.
    if (kind->ReadFields)
        kind->ReadFields(*modifier, reader);
    return reader.Failed() ? nullptr : std::move(modifier);
}

// Reads in a fixed order: type, parameters, own fields, then modifiers. Until the end the
// modifiers belong to a local vector, so each early return frees them together with the effect.
std::unique_ptr<Effect> ReadEffect(SceneFieldReader& reader, bool transitionActive) {
    const ObjectKind* kind = nullptr;
    std::unique_ptr<Effect> effect = MakeKind<Effect>(reader, KindPlace::Effect, "effect", kind);
    if (!effect || !reader.Parameters(*effect, transitionActive))
        return nullptr;
    if (kind->ReadFields)
        kind->ReadFields(*effect, reader);
    // The context is shared by the whole read and each effect overwrites this count, so it must be
    // set after the effect is made and before the first of its modifiers is read.
    reader.ReadContext().OwnerParameterCount = effect->ParameterCount;
    std::vector<std::unique_ptr<Modifier>> modifiers;
    for (SceneFieldReader& entry : reader.Objects("modifiers")) {
        modifiers.push_back(ReadModifier(entry, transitionActive));
        if (!modifiers.back())
            return nullptr;
    }
    // The loop may also end because "modifiers" itself was wrong, without an entry that returned
    // null, so the log is asked before the effect is accepted.
    if (reader.Failed())
        return nullptr;
    // All at once: adding them one by one would walk the list for each.
    std::vector<Modifier*> owned;
    // Reserved before the first release(): no push_back can then allocate, and so throw, while
    // released modifiers have no owner.
    owned.reserve(modifiers.size());
    for (std::unique_ptr<Modifier>& modifier : modifiers)
        owned.push_back(modifier.release());
    effect->AddModifiers(owned); // the effect owns them now
    return effect;
}

// On false the surface may be partly filled; the caller does not add it to the scene, and what it
// owns is freed with it.
bool ReadSurface(SceneFieldReader& reader, bool transitionActive, LoadedSurface& surface) {
    // The values wait in a PendingParameters and not in a Surface, because constructing a Surface
    // appends it to SurfaceList, which would change the scene shown while the file can still turn
    // out bad.
    surface.Parameters = std::make_unique<PendingParameters>(SurfaceParameterCount);
    if (!reader.Parameters(*surface.Parameters, transitionActive))
        return false;
    std::int64_t detail = 0;
    // Limited to 0 to 65535, so the cast to 16 bits below loses nothing; 65536 fails the read
    // instead of wrapping to 0.
    if (!reader.Whole("detailLevel", detail, 0, std::numeric_limits<std::uint16_t>::max()))
        return false;
    surface.RequestedDetailLevel = static_cast<std::uint16_t>(detail);
    if (!reader.TextureReference("frontTexture", surface.FrontTexture) ||
        !reader.TextureReference("backTexture", surface.BackTexture))
        return false;
    for (SceneFieldReader& entry : reader.Objects("effects")) {
        std::unique_ptr<Effect> effect = ReadEffect(entry, transitionActive);
        if (!effect)
            return false;
        surface.Effects.push_back(std::move(effect));
    }
    return !reader.Failed();
}

// Reads names and paths only; the pixels follow in ReadSceneFile, once the whole text has proved
// good. Neither "file" nor "picture" is valid too, and gives a texture without pixels.
bool ReadTexture(SceneFieldReader& reader, const std::string& folder, LoadedTexture& texture) {
    // A detached record is not in the texture library; it belongs to this LoadedTexture until
    // ShowLoadedScene appends it.
    texture.Record.reset(new Texture(DetachedTexture{}));
    if (!reader.Text("name", texture.Record->Name))
        return false;
    if (reader.Has("file") && reader.Has("picture")) {
        reader.Fail("picture", "and its file cannot both be given");
        return false;
    }
    std::string path;
    if (reader.Has("file")) {
        if (!reader.Text("file", path))
            return false;
        texture.Record->SourceFile = Resolve(folder, path);
    } else if (reader.Has("picture")) {
        if (!reader.Text("picture", path))
            return false;
        // Kept beside the record and not in its SourceFile: which of the two is set later decides
        // between the PNG and the bitmap loader, and whether the path is remembered as the scene's
        // own picture.
        texture.PictureFile = Resolve(folder, path);
    }
    return true;
}

// A name of the enabled list that no input here has, once: told apart by
// the name's place among the file's names of its kind, so no name is looked
// up a second time.
void AddAbsent(const void* record, const std::string& name, std::size_t place,
               std::vector<char>& told, std::vector<std::string>& absent) {
    if (record)
        return;
    // New entries are zero, meaning not yet told. With an empty list and place 4 it grows to five
    // entries; place 2 met later is then inside the list and still untold.
    if (place >= told.size())
        told.resize(place + 1);
    if (told[place])
        return;
    told[place] = 1;
    absent.push_back(name);
}

// The inputs the scene enables, by name; one this machine does not have is
// told and left unset, its name kept for saving.
void ReadInputs(SceneFieldReader& reader, LoadedScene& scene) {
    // Two lists result for each kind of input: the names exactly as the file gives them, repeats
    // included, and the devices found here, each once. Nothing is enabled yet; that is left to
    // ShowLoadedScene.
    SceneFieldReader inputs = reader.Child("inputs");
    std::vector<char> toldWave;
    std::vector<char> toldMidi;
    for (SceneFieldReader& entry : inputs.Objects("wave")) {
        std::string name;
        if (!entry.Text("name", name))
            break;
        scene.EnabledWaveInputNames.push_back(name);
        std::size_t place = 0;
        WaveInputDevice* record = entry.WaveInputNamed(name, place);
        // Two entries may lead to the same device, which should be switched on once, so it is
        // searched for before it is added.
        if (record && std::find(scene.WaveInputsToEnable.begin(), scene.WaveInputsToEnable.end(),
                                record) == scene.WaveInputsToEnable.end())
            scene.WaveInputsToEnable.push_back(record);
        AddAbsent(record, name, place, toldWave, scene.AbsentEnabledWaveInputs);
    }
    // Files before version 2 have none: every input keeps its method.
    if (inputs.Has("accuratePitch")) {
        // Separate from toldWave: a device missing here may be named under both "wave" and
        // "accuratePitch", and has to be kept in both absent lists. With one shared list the
        // second would be skipped.
        std::vector<char> toldAccurate;
        for (SceneFieldReader& entry : inputs.Objects("accuratePitch")) {
            std::string name;
            if (!entry.Text("name", name))
                return;
            std::size_t place = 0;
            WaveInputDevice* record = entry.WaveInputNamed(name, place);
            // A repeated entry is not filtered here; ShowLoadedScene would merely set the same
            // pitch method twice.
            if (record)
                scene.AccuratePitchInputs.push_back(record);
            AddAbsent(record, name, place, toldAccurate, scene.AbsentAccuratePitchInputs);
        }
    }
    for (SceneFieldReader& entry : inputs.Objects("midi")) {
        std::string name;
        if (!entry.Text("name", name))
            break;
        scene.EnabledMidiInputNames.push_back(name);
        std::size_t place = 0;
        MidiInputDevice* record = entry.MidiInputNamed(name, place);
        if (record && std::find(scene.MidiInputsToEnable.begin(), scene.MidiInputsToEnable.end(),
                                record) == scene.MidiInputsToEnable.end())
            scene.MidiInputsToEnable.push_back(record);
        AddAbsent(record, name, place, toldMidi, scene.AbsentEnabledMidiInputs);
    }
}

// Files before version 3 have none: a glide of 1 s, Linear, and no preset
// input.
void ReadPresetGlide(SceneFieldReader& reader, LoadedScene& scene) {
    if (!reader.Has("presetGlide"))
        return;
    SceneFieldReader glide = reader.Child("presetGlide");
    // Starts from the scene's default, and GlideSeconds is assigned only after the range check, so
    // a value out of range never reaches the scene.
    double seconds = scene.GlideSeconds;
    if (glide.Number("seconds", seconds)) {
        if (seconds >= MinGlideSeconds && seconds <= MaxGlideSeconds)
            scene.GlideSeconds = seconds;
        else
            glide.Fail("seconds", "should be a number from 0 to 10");
    }
    std::string curve;
    // The two names are matched exactly, case included: "Linear" fails the read rather than
    // falling back to a default.
    if (glide.Text("curve", curve)) {
        if (curve == "linear")
            scene.GlideCurve = GlideCurveKind::Linear;
        else if (curve == "smooth")
            scene.GlideCurve = GlideCurveKind::Smooth;
        else
            glide.Fail("curve", "should be \"linear\" or \"smooth\"");
    }
    glide.MidiInput("input", scene.PresetInput, scene.AbsentPresetInputName);
}

bool ReadPresetList(SceneFieldReader& reader, LoadedScene& scene) {
    // A set beside the list keeps the duplicate check quick for long lists. Ids 1, 2, 1 fail at
    // the third entry, because insert reports that 1 is already there.
    std::unordered_set<std::int32_t> ids;
    for (SceneFieldReader& entry : reader.Objects("presetList")) {
        LoadedPreset preset;
        std::int64_t id = 0;
        // Ids run from 1 to the largest 32-bit value, so the cast below is exact.
        if (!entry.Whole("id", id, 1, Int32Max) || !entry.Text("name", preset.Name))
            return false;
        preset.Id = static_cast<std::int32_t>(id);
        if (!ids.insert(preset.Id).second) {
            entry.Fail("id", "is " + std::to_string(id) + ", which an earlier preset has");
            return false;
        }
        scene.Presets.push_back(std::move(preset));
    }
    return !reader.Failed();
}

// The document's kind and version; false with the problem when it is not a
// scene this program reads.
bool CheckFormat(const JsonValue& document, std::string& problem) {
    const JsonValue* format = document.Find("format");
    if (!document.IsObject() || !format || format->AsString() != SceneFormatName) {
        problem = "it is not a Vondrel scene";
        return false;
    }
    const JsonValue* version = document.Find("version");
    // Whole numbers from 1 are let through here, and the upper end is tested separately so that a
    // newer file gets its own message. With SceneFormatVersion at 3, versions 1 to 3 pass, 0 and
    // 2.5 fail here, and 4 is told as newer.
    if (!version || !version->IsInteger() || version->AsInteger() < 1) {
        problem = "its version should be a whole number from 1";
        return false;
    }
    if (version->AsInteger() > SceneFormatVersion) {
        problem = "it was saved by a newer version of Vondrel (scene version " +
                  std::to_string(version->AsInteger()) + "; this version reads version " +
                  std::to_string(SceneFormatVersion) + ")";
        return false;
    }
    return true;
}

} // namespace

// Defaulted here and not in the header, because destroying the owning pointers needs the complete
// Texture and Effect types, which this file includes.
LoadedScene::LoadedScene() = default;
LoadedScene::~LoadedScene() = default;
LoadedScene::LoadedScene(LoadedScene&&) noexcept = default;
LoadedScene& LoadedScene::operator=(LoadedScene&&) noexcept = default;

// Reads no picture files. The order matters: the transition comes before the surfaces, whose
// parameters depend on whether it is active, and the textures come before the surfaces that refer
// to them.
bool ReadSceneText(std::string_view text, const std::string& folder, LoadedScene& scene,
                   std::string& problem) {
    // Whatever the caller's scene held is dropped first, so nothing of an earlier read mixes with
    // this one.
    scene = LoadedScene{};
    formats::JsonError error;
    const std::optional<JsonValue> document = formats::ParseJson(text, &error);
    if (!document) {
        if (error.NotJson)
            problem = "it is not a Vondrel scene";
        else if (error.EndedEarly)
            problem = "it is cut short: the text ends at " + Place(error.Line, error.Column) +
                      " before the scene does";
        else
            problem = "it is not valid JSON at " + Place(error.Line, error.Column) + " (" +
                      error.Reason + ")";
        return false;
    }
    if (!CheckFormat(*document, problem))
        return false;

    SceneReadContext context;
    SceneFieldReader root(*document, "", context);
    SceneFieldReader transition = root.Child("transition");
    transition.Flag("active", scene.TransitionActive);
    // Written as a negated range so that a NaN, for which both comparisons are false, would be
    // refused as well. Both ends, 0 and 1, are allowed.
    if (transition.Number("progress", scene.TransitionProgress) &&
        !(scene.TransitionProgress >= 0.0 && scene.TransitionProgress <= 1.0))
        transition.Fail("progress", "should be a number from 0 to 1");

    for (SceneFieldReader& entry : root.Objects("textures")) {
        LoadedTexture texture;
        if (!ReadTexture(entry, folder, texture))
            break;
        // The raw pointer stays good when the LoadedTexture is moved into the scene on the next
        // line, since the record lies on the heap and only its owner changes. The context thus
        // lists the textures in file order.
        context.Textures.push_back(texture.Record.get());
        scene.Textures.push_back(std::move(texture));
    }
    // A failed texture ends its loop early and leaves the list short; surfaces read against it
    // could report references as wrong that are not. The later stages are skipped after a failure
    // in the same way.
    if (!context.Log.Failed()) {
        for (SceneFieldReader& entry : root.Objects("surfaces")) {
            LoadedSurface surface;
            if (!ReadSurface(entry, scene.TransitionActive, surface))
                break;
            scene.Surfaces.push_back(std::move(surface));
        }
    }
    if (!context.Log.Failed())
        ReadPresetList(root, scene);
    // The whole 32-bit range is accepted, negative ids included, unlike the ids in "presetList",
    // which start at 1.
    std::int64_t current = 1;
    if (root.Whole("currentPresetId", current, Int32Min, Int32Max))
        scene.CurrentPresetId = static_cast<std::int32_t>(current);
    if (!context.Log.Failed())
        ReadInputs(root, scene);
    if (!context.Log.Failed())
        ReadPresetGlide(root, scene);
    // Three cases: without the field RecoveryOf is left as it was, null becomes an empty text for
    // a copy of a scene never saved, and a text is the path of the scene copied.
    if (const JsonValue* recovery = document->Find("recoveryOf")) {
        if (recovery->IsNull())
            scene.RecoveryOf = std::string();
        else if (recovery->IsString())
            scene.RecoveryOf = recovery->AsString();
        else
            root.Fail("recoveryOf", "should be a text or null");
    }

    // The one place where a failure recorded by the readers becomes the result. Clearing the scene
    // also frees the textures, surfaces and effects read before it.
    if (context.Log.Failed()) {
        problem = context.Log.Problem;
        scene = LoadedScene{};
        return false;
    }
    // The context ends with this function, so its notes and name tables are handed to the scene
    // now.
    scene.Notes = std::move(context.Log.Notes);
    scene.WaveInputNames = context.WaveInputNames.Take();
    scene.MidiInputNames = context.MidiInputNames.Take();
    return true;
}

bool ReadSceneFile(const std::string& path, LoadedScene& scene, std::string& problem) {
    // Read as bytes and taken as text where they lie: a copy would double
    // what a large file costs.
    std::vector<std::uint8_t> bytes;
    if (!platform::ReadFileBytes(path, SceneFileLimit(), bytes, problem))
        return false;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!ReadSceneText(text, fs::path(path).parent_path().string(), scene, problem))
        return false;
    // The scene holds its own strings, so the text can go before pictures are decoded, which keeps
    // the two from adding up in memory. Swapping with an empty vector gives the memory back, where
    // clear() would keep the capacity. The view in text must not be used after this.
    std::vector<std::uint8_t>().swap(bytes);

    // The scene opened holds its grids and its textures' pixels in place of
    // the scene shown: one that would pass the memory budget opens nothing,
    // told before its grids are built or a picture beyond it is decoded.
    std::size_t held = 0;
    for (const LoadedSurface& surface : scene.Surfaces)
        held += GridMemoryBytes(surface.RequestedDetailLevel);
    // Zero means within the budget; otherwise it is the total that did not fit, which the problem
    // text reports. Once set it is not reset, and every later picture is skipped.
    std::size_t beyondBudget = FitsMemoryBudget(held) ? 0 : held;
    // Asked with a picture's size before its pixels are decoded. A picture too large for a texture
    // is refused alone and leaves beyondBudget at 0, so the scene still opens with a note; one
    // that passes the budget sets it and stops the whole open.
    const formats::BitmapSizeCheck fits = [&](int width, int height) {
        if (!PictureFitsTexture(width, height))
            return false;
        // Counts the texture's sides and not the picture's, as those are what will be held. With
        // 100 MB held and a texture of 12 MB, 112 MB is tested; held itself grows only after the
        // pixels are set.
        const std::size_t total =
            held + TextureMemoryBytes(TextureSideFor(width), TextureSideFor(height));
        if (!FitsMemoryBudget(total))
            beyondBudget = total;
        return beyondBudget == 0;
    };

    std::vector<std::string> pictureNotes;
    for (LoadedTexture& texture : scene.Textures) {
        const bool picture = !texture.PictureFile.empty();
        const std::string& file = picture ? texture.PictureFile : texture.Record->SourceFile;
        if (file.empty() || beyondBudget != 0)
            continue;
        formats::DecodedBitmap bitmap;
        const formats::BitmapError result = picture ? platform::LoadPngFile(file, bitmap, fits)
                                                    : platform::LoadBitmapFile(file, bitmap, fits);
        std::error_code error;
        switch (result) {
        case formats::BitmapError::None:
            // Uses the sizes the record really has now, so the next picture is tested against what
            // is held. When no pixels were set, nothing is added.
            if (SetPixelsFromBitmap(*texture.Record, &bitmap))
                held +=
                    TextureMemoryBytes(texture.Record->TextureWidth, texture.Record->TextureHeight);
            break;
        case formats::BitmapError::TooLarge:
            pictureNotes.push_back("The texture file " + Quoted(file) +
                                   " is too large for a texture.");
            break;
        case formats::BitmapError::CouldNotLoad:
            // A missing or unreadable picture does not stop the open; the texture stays without
            // pixels. The error_code form of exists is used so that a failing lookup does not
            // throw.
            pictureNotes.push_back(
                "The texture file " + Quoted(file) +
                (fs::exists(file, error) ? " could not be loaded." : " is missing."));
            break;
        }
    }
    if (beyondBudget != 0) {
        problem = MemoryBudgetProblem(beyondBudget);
        scene = LoadedScene{};
        return false;
    }
    // Put in front, so the notes about pictures are listed before those from reading the text.
    scene.Notes.insert(scene.Notes.begin(), pictureNotes.begin(), pictureNotes.end());
    return true;
}

// Empties the scene it is given. The steps depend on their order: listeners let go, content is
// replaced, absent names are kept, listeners are told of the new scene, and devices are switched
// on at the end.
void ShowLoadedScene(LoadedScene& scene) {
    // Whatever shows the old scene lets go of it first (the editor: its page
    // and selection).
    TellSceneReplacing();

    SceneStart start;
    start.CurrentPresetId = scene.CurrentPresetId;
    start.TransitionActive = scene.TransitionActive;
    start.TransitionProgress = scene.TransitionProgress;
    start.GlideSeconds = scene.GlideSeconds;
    start.GlideCurve = scene.GlideCurve;
    start.PresetInput = scene.PresetInput;
    start.AbsentPresetInputName = scene.AbsentPresetInputName;
    for (const LoadedPreset& preset : scene.Presets)
        start.Presets.push_back(PresetStart{preset.Id, preset.Name});
    // The old surfaces go first, which hold the old textures; a transition
    // that runs goes on from where it was.
    ReplaceSceneContent(start, [&] {
        // Has to run inside this callback, after the old surfaces are gone and before the new
        // textures are appended; otherwise surfaces would point to freed textures, or the new ones
        // would be unloaded too.
        UnloadAllTextures();
        // Every list is filled in one pass; appending one by one would walk it
        // for each.
        std::vector<Texture*> textures;
        textures.reserve(scene.Textures.size());
        for (LoadedTexture& texture : scene.Textures) {
            Texture* record = texture.Record.release();
            textures.push_back(record);
            // With pixels, the PNG is known to lie there and a later save can name it again
            // without copying. Without them, the path is kept on the record as missing, so the
            // texture does not lose its picture's name.
            if (!texture.PictureFile.empty() && record->Pixels)
                RememberPictureFile(record, texture.PictureFile);
            else if (!texture.PictureFile.empty())
                record->MissingPicture = texture.PictureFile;
        }
        AppendToTextureList(textures); // the library owns them now
        Surface* last = nullptr;
        for (LoadedSurface& loaded : scene.Surfaces) {
            // The surface before is passed so that appending need not search for the end of the
            // list; the first gets null.
            auto* surface = new Surface(last); // appends itself to SurfaceList, which owns it
            last = surface;
            PendingParameters& parameters = *loaded.Parameters;
            surface->CurrentValues = parameters.CurrentValues;
            surface->FromValues = parameters.FromValues;
            surface->ToValues = parameters.ToValues;
            surface->WorkingValues = parameters.WorkingValues;
            surface->Presets = parameters.Presets; // a new surface has none to free
            // The presets now belong to the surface. Cleared here so that the PendingParameters,
            // destroyed with the scene below, does not hold them as well.
            parameters.Presets = nullptr;
            surface->RequestedDetailLevel = loaded.RequestedDetailLevel;
            // These point to the records released above; releasing changed their owner and not
            // their address, so what was read stays valid.
            surface->FrontTexture = loaded.FrontTexture;
            surface->BackTexture = loaded.BackTexture;
            std::vector<Effect*> effects;
            effects.reserve(loaded.Effects.size());
            for (std::unique_ptr<Effect>& effect : loaded.Effects)
                effects.push_back(effect.release());
            surface->AddEffects(effects); // the surface owns them now
        }
    });
    // Taken out first, because the scene is emptied before the inputs are switched on.
    const std::vector<WaveInputDevice*> waveInputs = std::move(scene.WaveInputsToEnable);
    const std::vector<MidiInputDevice*> midiInputs = std::move(scene.MidiInputsToEnable);
    // The pointers date from the reading, so each is used only if the device is still in the list.
    for (WaveInputDevice* input : scene.AccuratePitchInputs)
        if (FindWaveInput(input))
            input->PitchMethod = WaveInputDevice::PitchMethodKind::Accurate;
    // Called with empty lists too, so that names kept for the scene before are not saved with this
    // one.
    KeepAbsentEnabledInputs(std::move(scene.AbsentEnabledWaveInputs),
                            std::move(scene.AbsentEnabledMidiInputs));
    KeepAbsentAccuratePitchInputs(std::move(scene.AbsentAccuratePitchInputs));
    scene = LoadedScene{};

    TellSceneReplaced();

    // Last: a failure's message box runs frames of the scene now shown. MIDI
    // inputs first, as the program makes them.
    for (MidiInputDevice* input : midiInputs)
        if (FindMidiInput(input))
            input->SetEnabled(1);
    for (WaveInputDevice* input : waveInputs)
        if (FindWaveInput(input))
            input->SetEnabled(1);
}
