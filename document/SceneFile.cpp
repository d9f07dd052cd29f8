/*
 * Turns the live scene into a SceneCapture, a copy as plain data, and writes that as a JSON scene
 * file with a folder of PNG pictures beside it. Capturer walks the scene's lists on the UI thread;
 * WriteSceneCapture then works from the capture, so another thread may run it. After a write that
 * succeeded, RememberWrittenPictures records where the pictures went, and the next capture for the
 * same path names those files instead of copying pixels again. SameContent compares two captures
 * to tell whether the scene changed.
 */
#include "document/SceneFile.h"

#include "document/DocumentPrivateState.h"
#include "document/ObjectKinds.h"
#include "formats/Png.h"
#include "input/MidiInputDevice.h"
#include "input/WaveInputDevice.h"
#include "platform/Files.h"
#include "scene/Effect.h"
#include "scene/FrameClock.h"
#include "scene/Modifier.h"
#include "scene/PresetInput.h"
#include "scene/PresetSnapshot.h"
#include "scene/Presets.h"
#include "scene/SceneFields.h"
#include "scene/Surface.h"
#include "textures/Texture.h"
#include "textures/TextureList.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <system_error>

using formats::JsonValue;

namespace {

namespace fs = std::filesystem;

constexpr std::string_view PictureFolderSuffix = ".pictures";
// Cleaning up recognises old pictures by this prefix and suffix alone, so changing either would
// leave the files of earlier saves lying in their folders.
constexpr std::string_view PicturePrefix = "picture-";
constexpr std::string_view PictureSuffix = ".png";

// Sixteen digits whatever the value, with zeros in front: 0x2f gives 000000000000002f. A 64-bit
// value has at most 16 hexadecimal digits, so to_chars cannot run out of room.
std::string Hex(std::uint64_t value) {
    char text[17];
    auto [end, error] = std::to_chars(text, text + 16, value, 16);
    std::string digits(text, end);
    return std::string(16 - digits.size(), '0') + digits;
}

// A name no earlier picture in the folder has, whatever run wrote it.
std::string NewPictureName() {
    return std::string(PicturePrefix) + Hex(DocumentPrivate.PictureNameGenerator()) +
           std::string(PictureSuffix);
}

// Prefix and suffix take 8 + 4 = 12 characters and a name must be longer, so picture-.png is not
// one. What stands between them is not checked. RemoveUnnamedPictures deletes by this test, so a
// looser one would take more of what lies in the folder.
bool IsPictureName(const std::string& name) {
    return name.size() > PicturePrefix.size() + PictureSuffix.size() &&
           name.compare(0, PicturePrefix.size(), PicturePrefix) == 0 &&
           name.compare(name.size() - PictureSuffix.size(), PictureSuffix.size(), PictureSuffix) ==
               0;
}

// The name of the texture's PNG file in the folder, when one lies there.
std::optional<std::string> PictureIn(const Texture* texture, const fs::path& folder) {
    // One texture can have several files, such as one beside the scene and one beside its recovery
    // copy, so the entry is a list and only a file directly in this folder counts. The file is
    // looked for on disk as well, since it may have been removed after it was remembered.
    const auto found = DocumentPrivate.PictureFiles.find(texture);
    if (found == DocumentPrivate.PictureFiles.end())
        return std::nullopt;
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
    // The picture fills the first BitmapWidth pixels of a texture row, at 3 bytes a pixel. With a
    // picture 5 wide in a texture 8 wide, row is 15 and stride 24, so row 2 is copied from byte 48
    // to byte 30. The picture must be no wider than the texture, or a row would run into the next.
    const std::size_t row = 3 * static_cast<std::size_t>(texture.BitmapWidth);
    const std::size_t stride = 3 * static_cast<std::size_t>(texture.TextureWidth);
    std::vector<std::uint8_t> rgb(row * texture.BitmapHeight);
    for (std::size_t y = 0; y < texture.BitmapHeight; ++y)
        std::copy_n(texture.Pixels.get() + y * stride, row, rgb.data() + y * row);
    return rgb;
}

// Takes the scene as plain data. UI thread.
struct Capturer {
    std::vector<const Texture*> Textures;
    // Where pictures go; none when the capture is only compared.
    std::optional<fs::path> PictureFolder;
    std::string PictureFolderName;
    SceneCapture* Out = nullptr;

    // A picture that could not be read at opening, named as the scene's own
    // pictures are (relative to its folder) when it lies under that folder,
    // else by its whole path. One in the scene's picture folder stays there.
    void KeepMissingPicture(const Texture& texture, CapturedTexture& captured) {
        const fs::path file(texture.MissingPicture);
        captured.Picture = texture.MissingPicture;
        if (!PictureFolder)
            return;
        // For a scene /home/a/show.vondrel, a picture in /home/a/show.vondrel.pictures becomes
        // show.vondrel.pictures/ and its name. One in /home/b starts with .. when made relative,
        // and keeps its whole path.
        const fs::path relative = file.lexically_relative(PictureFolder->parent_path());
        if (!relative.empty() && *relative.begin() != "..")
            captured.Picture = relative.generic_string();
        // Listed as kept, so that RemoveUnnamedPictures leaves the file alone although it could
        // not be read.
        if (file.parent_path() == *PictureFolder)
            Out->KeptPictures.emplace_back(&texture, captured.Picture);
    }

    // A texture is described by its source file, by a picture stored with the scene or, with
    // neither pixels nor a source file, by the picture that was missing when it was opened. Pixels
    // are copied only for one that has no source file and no picture in this folder yet.
    CapturedTexture TextureOf(const Texture& texture) {
        CapturedTexture captured{&texture, texture.Name, texture.SourceFile, {}};
        if (texture.SourceFile.empty() && !texture.Pixels && !texture.MissingPicture.empty())
            KeepMissingPicture(texture, captured);
        if (!texture.SourceFile.empty() || !texture.Pixels || !PictureFolder)
            return captured;
        std::string name;
        // A picture already in the folder is named again, which spares copying and encoding the
        // pixels at the next save and keeps RemoveUnnamedPictures from deleting the file.
        if (std::optional<std::string> kept = PictureIn(&texture, *PictureFolder)) {
            name = *kept;
            Out->KeptPictures.emplace_back(&texture, PictureFolderName + "/" + name);
        } else {
            name = NewPictureName();
            Out->Pictures.push_back(PendingPicture{&texture, PictureFolderName + "/" + name,
                                                   texture.BitmapWidth, texture.BitmapHeight,
                                                   PictureRows(texture)});
        }
        captured.Picture = PictureFolderName + "/" + name;
        return captured;
    }

    CapturedObject ObjectOf(const ParameterSet& parameters) {
        CapturedObject captured;
        captured.Current = parameters.CurrentValues;
        // Capture must have set TransitionActive before the first surface is taken. Outside a
        // transition From and To stay empty.
        if (Out->TransitionActive) {
            captured.From = parameters.FromValues;
            captured.To = parameters.ToValues;
        }
        for (const PresetSnapshot* snapshot = parameters.Presets; snapshot;
             snapshot = snapshot->Next)
            captured.Presets.emplace_back(snapshot->PresetId, snapshot->Values);
        return captured;
    }

    // The kind's type and own fields besides.
    template <typename Object>
    CapturedObject KindObjectOf(const ObjectKind& kind, const Object& object) {
        CapturedObject captured = ObjectOf(object);
        captured.Type = kind.FileType;
        if (kind.WriteFields) {
            SceneFieldWriter fields(captured.Fields, captured.AnimationKeys, Textures);
            kind.WriteFields(object, fields);
        }
        return captured;
    }

    // Builds a tree two levels deep: the surface's Children are its effects, and an effect's
    // Children are its modifiers, both in list order. DocumentOf relies on that depth for its
    // keys.
    CapturedObject SurfaceOf(const Surface& surface) {
        CapturedObject captured = ObjectOf(surface);
        SceneFieldWriter fields(captured.Fields, captured.AnimationKeys, Textures);
        // As typed: the grid is built for at most MaxGridDetailLevel.
        fields.Whole("detailLevel", surface.RequestedDetailLevel);
        fields.TextureReference("frontTexture", FindTexture(surface.FrontTexture));
        fields.TextureReference("backTexture", FindTexture(surface.BackTexture));
        // Only kinds of the table exist in the program.
        for (const Effect* effect = surface.Effects; effect; effect = effect->Next) {
            const ObjectKind* kind = KindOfObject(KindPlace::Effect, *effect);
            if (!kind)
                continue;
            CapturedObject captured_effect = KindObjectOf(*kind, *effect);
            for (const Modifier* modifier = effect->Modifiers; modifier; modifier = modifier->Next)
                if (const ObjectKind* modifierKind = KindOfObject(KindPlace::Modifier, *modifier))
                    captured_effect.Children.push_back(KindObjectOf(*modifierKind, *modifier));
            captured.Children.push_back(std::move(captured_effect));
        }
        return captured;
    }

    void CapturePresetGlide() {
        Out->PresetGlide.Seconds = GlideSeconds;
        Out->PresetGlide.Curve = GlideCurve;
        const MidiInputDevice* input = PresetInput();
        // Without a preset input the name in AbsentPresetInputName is used, so saving here does
        // not lose the choice.
        Out->PresetGlide.InputName = input ? input->Name : AbsentPresetInputName;
    }

    void Capture() {
        CapturePresetGlide();
        Out->TransitionActive = TransitionActive;
        Out->TransitionProgress = TransitionProgress;
        Out->CurrentPresetId = CurrentPresetId;
        // The whole list is gathered before any surface is captured, because each SceneFieldWriter
        // is given it for the fields that name textures.
        for (const Texture* texture = TextureList; texture; texture = texture->Next)
            Textures.push_back(texture);
        for (const Texture* texture : Textures)
            Out->Textures.push_back(TextureOf(*texture));
        for (const Surface* surface = SurfaceList; surface; surface = surface->Next)
            Out->Surfaces.push_back(SurfaceOf(*surface));
        for (const PresetEntry* preset = PresetList; preset; preset = preset->Next)
            Out->PresetList.emplace_back(preset->Id, preset->Name);
        // One unplugged while ticked is enabled still: it starts when it comes back.
        for (const WaveInputDevice* input = WaveInputList; input; input = input->Next)
            if (input->Enabled.load() == 1 || (!input->Present && input->Ticked == 1))
                Out->EnabledWaveInputs.push_back(input->Name);
        // Independent of Enabled: an input that is off keeps its choice of accurate pitch.
        for (const WaveInputDevice* input = WaveInputList; input; input = input->Next)
            if (input->PitchMethod.load() == WaveInputDevice::PitchMethodKind::Accurate)
                Out->AccuratePitchInputs.push_back(input->Name);
        for (const MidiInputDevice* input = MidiInputList; input; input = input->Next)
            if (input->Enabled == 1 || (!input->Present && input->Ticked == 1))
                Out->EnabledMidiInputs.push_back(input->Name);
        // Enabled on the machine that has them: still so when the scene goes back there.
        for (const std::string& name : DocumentPrivate.AbsentEnabledWaveInputs)
            Out->EnabledWaveInputs.push_back(name);
        for (const std::string& name : DocumentPrivate.AbsentEnabledMidiInputs)
            Out->EnabledMidiInputs.push_back(name);
        for (const std::string& name : DocumentPrivate.AbsentAccuratePitchInputs)
            Out->AccuratePitchInputs.push_back(name);
    }
};

// Bits, not values: a NaN matches the same NaN, while 0.0 and -0.0 differ. Empty lists are settled
// first, because data() may be null there and memcmp must not be given null.
bool SameBits(const std::vector<double>& first, const std::vector<double>& second) {
    return first.size() == second.size() &&
           (first.empty() ||
            std::memcmp(first.data(), second.data(), first.size() * sizeof(double)) == 0);
}

// Kinds must match, so the integer 1 and the real 1.0 differ. Reals are compared by their bits, as
// in SameBits, and object members pairwise, so the same members in another order count as
// different.
bool SameJson(const JsonValue& first, const JsonValue& second) {
    if (first.GetKind() != second.GetKind())
        return false;
    switch (first.GetKind()) {
    case JsonValue::Kind::Null:
        return true;
    case JsonValue::Kind::Boolean:
        return first.AsBoolean() == second.AsBoolean();
    case JsonValue::Kind::Integer:
        return first.AsInteger() == second.AsInteger();
    case JsonValue::Kind::Real:
        return std::bit_cast<std::uint64_t>(first.AsReal()) ==
               std::bit_cast<std::uint64_t>(second.AsReal());
    case JsonValue::Kind::String:
        return first.AsString() == second.AsString();
    case JsonValue::Kind::Array:
        return std::equal(first.Items().begin(), first.Items().end(), second.Items().begin(),
                          second.Items().end(), SameJson);
    case JsonValue::Kind::Object:
        return std::equal(first.Members().begin(), first.Members().end(), second.Members().begin(),
                          second.Members().end(), [](const auto& a, const auto& b) {
                              return a.first == b.first && SameJson(a.second, b.second);
                          });
    }
    return false;
}

// The fields the user set: those that move by themselves left out.
JsonValue UserFields(const CapturedObject& object) {
    JsonValue fields = JsonValue::Object();
    for (const auto& [key, value] : object.Fields.Members())
        if (std::find(object.AnimationKeys.begin(), object.AnimationKeys.end(), key) ==
            object.AnimationKeys.end())
            fields.Set(key, value);
    return fields;
}

// Type, Current, presets, user fields and children must agree, with lists compared in order; From
// and To are left out. The counts are checked before the loop, which indexes both preset lists by
// the first one's size. The fields come late because UserFields builds a new object for each side.
bool SameObject(const CapturedObject& first, const CapturedObject& second) {
    if (first.Type != second.Type || !SameBits(first.Current, second.Current) ||
        first.Presets.size() != second.Presets.size() ||
        first.Children.size() != second.Children.size())
        return false;
    for (std::size_t i = 0; i < first.Presets.size(); ++i)
        if (first.Presets[i].first != second.Presets[i].first ||
            !SameBits(first.Presets[i].second, second.Presets[i].second))
            return false;
    if (!SameJson(UserFields(first), UserFields(second)))
        return false;
    return std::equal(first.Children.begin(), first.Children.end(), second.Children.begin(),
                      SameObject);
}

JsonValue NumberList(const std::vector<double>& values) {
    JsonValue list = JsonValue::Array();
    for (double value : values)
        list.Append(SceneNumber(value));
    return list;
}

// From version 3: {"seconds": 1, "curve": "linear" or "smooth", "input":
// the MIDI input's name or null}.
JsonValue PresetGlideDocument(const CapturedPresetGlide& glide) {
    JsonValue document = JsonValue::Object();
    document.Set("seconds", SceneNumber(glide.Seconds));
    document.Set("curve",
                 JsonValue::String(glide.Curve == GlideCurveKind::Smooth ? "smooth" : "linear"));
    document.Set("input",
                 glide.InputName.empty() ? JsonValue() : JsonValue::String(glide.InputName));
    return document;
}

// The document of a capture; contentOnly leaves out what moves by itself and
// names textures by their identity.
JsonValue DocumentOf(const SceneCapture& capture, bool contentOnly) {
    // From and To are written only for a file, and only while a transition runs, which is when the
    // capture has filled them.
    const bool transition = capture.TransitionActive && !contentOnly;
    // A std::function, because it calls itself for the children. The key passed in says what the
    // children are: effects for a surface, modifiers for an effect and null for a modifier, where
    // the descent ends.
    std::function<JsonValue(const CapturedObject&, const char*)> object =
        [&](const CapturedObject& captured, const char* childrenKey) {
            JsonValue entry = JsonValue::Object();
            if (!captured.Type.empty())
                entry.Set("type", JsonValue::String(captured.Type));
            entry.Set("values", NumberList(captured.Current));
            JsonValue presets = JsonValue::Array();
            for (const auto& [id, values] : captured.Presets) {
                JsonValue preset = JsonValue::Object();
                preset.Set("id", JsonValue::Integer(id));
                preset.Set("values", NumberList(values));
                presets.Append(std::move(preset));
            }
            entry.Set("presets", std::move(presets));
            if (transition) {
                entry.Set("from", NumberList(captured.From));
                entry.Set("to", NumberList(captured.To));
            }
            // The fields go into the entry itself, beside type, values and presets, so no field
            // may use one of those keys, nor from, to or the children's key.
            const JsonValue fields = contentOnly ? UserFields(captured) : captured.Fields;
            for (const auto& [key, value] : fields.Members())
                entry.Set(key, value);
            if (childrenKey) {
                JsonValue children = JsonValue::Array();
                const char* grandchildren =
                    std::string_view(childrenKey) == "effects" ? "modifiers" : nullptr;
                for (const CapturedObject& child : captured.Children)
                    children.Append(object(child, grandchildren));
                entry.Set(childrenKey, std::move(children));
            }
            return entry;
        };

    JsonValue document = JsonValue::Object();
    document.Set("format", JsonValue::String(SceneFormatName));
    document.Set("version", JsonValue::Integer(SceneFormatVersion));
    JsonValue textures = JsonValue::Array();
    for (const CapturedTexture& texture : capture.Textures) {
        JsonValue entry = JsonValue::Object();
        entry.Set("name", JsonValue::String(texture.Name));
        // The address tells apart textures of the same name. It means something in this run only,
        // so it does not go into a scene file.
        if (contentOnly)
            entry.Set("identity",
                      JsonValue::String(Hex(reinterpret_cast<std::uintptr_t>(texture.Identity))));
        // A source file wins over a picture. Content text leaves the picture out, because its name
        // depends on the path the capture was taken for. A texture with neither is written without
        // them.
        if (!texture.File.empty())
            entry.Set("file", JsonValue::String(texture.File));
        else if (!texture.Picture.empty() && !contentOnly)
            entry.Set("picture", JsonValue::String(texture.Picture));
        textures.Append(std::move(entry));
    }
    document.Set("textures", std::move(textures));
    JsonValue surfaces = JsonValue::Array();
    for (const CapturedObject& surface : capture.Surfaces)
        surfaces.Append(object(surface, "effects"));
    document.Set("surfaces", std::move(surfaces));
    JsonValue presets = JsonValue::Array();
    for (const auto& [id, name] : capture.PresetList) {
        JsonValue entry = JsonValue::Object();
        entry.Set("id", JsonValue::Integer(id));
        entry.Set("name", JsonValue::String(name));
        presets.Append(std::move(entry));
    }
    document.Set("presetList", std::move(presets));
    document.Set("currentPresetId", JsonValue::Integer(capture.CurrentPresetId));
    if (!contentOnly) {
        JsonValue state = JsonValue::Object();
        state.Set("active", JsonValue::Boolean(capture.TransitionActive));
        state.Set("progress", SceneNumber(capture.TransitionProgress));
        document.Set("transition", std::move(state));
    }
    document.Set("presetGlide", PresetGlideDocument(capture.PresetGlide));
    // The wave and MIDI inputs enabled, by device name; which input each
    // object listens to is the object's own field.
    auto inputList = [](const std::vector<std::string>& names) {
        JsonValue list = JsonValue::Array();
        for (const std::string& name : names) {
            JsonValue entry = JsonValue::Object();
            entry.Set("name", JsonValue::String(name));
            list.Append(std::move(entry));
        }
        return list;
    };
    JsonValue inputs = JsonValue::Object();
    inputs.Set("wave", inputList(capture.EnabledWaveInputs));
    inputs.Set("midi", inputList(capture.EnabledMidiInputs));
    // From version 2: the wave inputs whose pitch is measured accurately.
    inputs.Set("accuratePitch", inputList(capture.AccuratePitchInputs));
    document.Set("inputs", std::move(inputs));
    // RecoveryOf is unset for an ordinary save, which writes neither key. Set but empty means a
    // scene never saved; it is written as null, and ReadRecoveryCopyOrigin reads that back as an
    // empty path.
    if (capture.RecoveryOf && !contentOnly) {
        document.Set("recoveryOf", capture.RecoveryOf->empty()
                                       ? JsonValue()
                                       : JsonValue::String(*capture.RecoveryOf));
        document.Set("recoveryTime", JsonValue::String(capture.RecoveryTime));
    }
    return document;
}

// Bytes below a MiB, else MiB, with a tenth when not whole: rounded up for a
// size that passes a limit, down for the limit, so the two never read alike.
std::string SizeText(std::size_t bytes, bool roundUp) {
    constexpr std::size_t MiB = std::size_t{1} << 20;
    if (bytes < MiB)
        return std::to_string(bytes) + " bytes";
    if (bytes % MiB == 0)
        return std::to_string(bytes / MiB) + " MiB";
    // Works in tenths of a MiB: 64 MiB and 1 byte give 640 with a remainder, rounded up to 641, so
    // the text is 64.1 MiB against a limit shown as 64 MiB. 1600000 bytes read 1.6 MiB rounded up
    // and 1.5 MiB rounded down.
    std::size_t tenths = bytes * 10 / MiB;
    if (roundUp && bytes * 10 % MiB != 0)
        ++tenths;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " MiB";
}

// Bare file names, as RemoveUnnamedPictures sees them in the folder. Both lists are needed: a kept
// picture left out here would be deleted while the scene file still names it.
std::set<std::string> NamedPictures(const SceneCapture& capture) {
    std::set<std::string> names;
    for (const PendingPicture& picture : capture.Pictures)
        names.insert(fs::path(picture.RelativePath).filename().string());
    for (const auto& [texture, path] : capture.KeptPictures)
        names.insert(fs::path(path).filename().string());
    return names;
}

// What earlier saves left in the scene's own picture folder and this one no
// longer names; the folder goes when nothing is left in it.
void RemoveUnnamedPictures(const fs::path& folder, const std::set<std::string>& named) {
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return;
    // Gathered first and removed afterwards, because whether an iterator notices files removed
    // while it runs is not specified.
    std::vector<fs::path> unnamed;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (IsPictureName(name) && !named.contains(name))
            unnamed.push_back(it->path());
    }
    for (const fs::path& path : unnamed)
        fs::remove(path, error);
    if (fs::is_empty(folder, error))
        fs::remove(folder, error);
}

} // namespace

// The suffix is added to the whole name, extension included: show.vondrel gives
// show.vondrel.pictures, so scenes of different names side by side do not share a folder.
std::string PictureFolderOf(const std::string& scenePath) {
    return scenePath + std::string(PictureFolderSuffix);
}

// Without a path the capture has no picture folder and copies no pixels, which is enough for
// SameContent.
SceneCapture CaptureScene(const std::string& scenePath) {
    SceneCapture capture;
    Capturer capturer;
    capturer.Out = &capture;
    if (!scenePath.empty()) {
        // Made lexically normal to match the paths RememberWrittenPictures stores, since PictureIn
        // compares folders by their path text, not on disk.
        capturer.PictureFolder = fs::path(PictureFolderOf(scenePath)).lexically_normal();
        capturer.PictureFolderName = capturer.PictureFolder->filename().string();
    }
    capturer.Capture();
    // Copied into the capture so that WriteSceneCapture need not read DocumentPrivate from the
    // writer's thread.
    capture.FileLimit = SceneFileLimit();
    return capture;
}

bool SameContent(const SceneCapture& first, const SceneCapture& second) {
    // The cheap comparisons come first, and the loop below relies on the equal counts. Transition
    // state, pictures and recovery data are not compared.
    if (first.CurrentPresetId != second.CurrentPresetId || first.PresetList != second.PresetList ||
        first.EnabledWaveInputs != second.EnabledWaveInputs ||
        first.EnabledMidiInputs != second.EnabledMidiInputs ||
        first.AccuratePitchInputs != second.AccuratePitchInputs ||
        first.PresetGlide != second.PresetGlide ||
        first.Textures.size() != second.Textures.size() ||
        first.Surfaces.size() != second.Surfaces.size())
        return false;
    for (std::size_t i = 0; i < first.Textures.size(); ++i) {
        const CapturedTexture& a = first.Textures[i];
        const CapturedTexture& b = second.Textures[i];
        // By identity as well: a texture loaded again is another Texture object and counts as a
        // change even with the same name and file.
        if (a.Identity != b.Identity || a.Name != b.Name || a.File != b.File)
            return false;
    }
    return std::equal(first.Surfaces.begin(), first.Surfaces.end(), second.Surfaces.begin(),
                      SameObject);
}

JsonValue SceneDocument(const SceneCapture& capture) {
    return DocumentOf(capture, false);
}

std::string SceneContentText() {
    return formats::WriteJson(DocumentOf(CaptureScene(), true));
}

std::size_t SceneFileLimit() {
    return DocumentPrivate.SceneFileLimit;
}

void SetSceneFileLimitForTests(std::size_t bytes) {
    DocumentPrivate.SceneFileLimit = bytes;
}

bool WriteSceneCapture(const SceneCapture& capture, const std::string& scenePath,
                       std::string& problem) {
    // First, so a scene too large for the file leaves nothing written.
    const std::string text = formats::WriteJson(SceneDocument(capture));
    if (text.size() > capture.FileLimit) {
        problem = "the scene would take " + SizeText(text.size(), true) + ", more than the " +
                  SizeText(capture.FileLimit, false) + " a scene file may hold";
        return false;
    }
    // The order keeps the scene on disk whole: new pictures go in first under names of their own,
    // the scene file then replaces the old one, and unnamed pictures go last. A failure before the
    // replacement leaves the old file with the pictures it names. New pictures already written
    // stay until a later write succeeds and clears them.
    const fs::path folder = fs::path(scenePath).parent_path();
    const fs::path pictures = fs::path(PictureFolderOf(scenePath));
    if (!capture.Pictures.empty()) {
        std::error_code error;
        fs::create_directories(pictures, error);
        if (error) {
            problem =
                "the folder \"" + pictures.string() + "\" cannot be made (" + error.message() + ")";
            return false;
        }
    }
    for (const PendingPicture& picture : capture.Pictures) {
        // The stride is the bare row length because PictureRows has dropped the padding. An empty
        // result counts as a failure.
        const std::vector<std::uint8_t> png =
            formats::EncodePng(picture.Width, picture.Height, picture.Rgb.data(),
                               3 * static_cast<std::size_t>(picture.Width));
        // RelativePath already begins with the picture folder's name, so it is joined to the
        // scene's folder, not to pictures.
        const std::string path = (folder / picture.RelativePath).string();
        std::string why;
        if (png.empty() || !platform::WriteFileAtomically(path, png, why)) {
            problem = "the picture \"" + path + "\" cannot be written" +
                      (why.empty() ? std::string() : " (" + why + ")");
            return false;
        }
    }
    std::string why;
    if (!platform::WriteFileAtomically(scenePath, text, why)) {
        problem = why;
        return false;
    }
    // Only after the new scene file is in place: until then the old one may still name these
    // pictures.
    RemoveUnnamedPictures(pictures, NamedPictures(capture));
    return true;
}

void RememberPictureFile(const Texture* texture, const std::string& absolutePath) {
    std::vector<std::string>& files = DocumentPrivate.PictureFiles[texture];
    if (std::find(files.begin(), files.end(), absolutePath) == files.end())
        files.push_back(absolutePath);
}

void RememberWrittenPictures(const SceneCapture& capture, const std::string& scenePath) {
    // Meant for the UI thread after a write that succeeded, since it changes DocumentPrivate. For
    // the scene /home/a/show.vondrel a picture is stored as /home/a/show.vondrel.pictures/ and its
    // name, the form PictureIn looks for.
    const fs::path folder = fs::path(scenePath).parent_path();
    // A Source may have been unloaded while the writer worked; the clearing below then drops its
    // entry again.
    for (const PendingPicture& picture : capture.Pictures)
        RememberPictureFile(picture.Source,
                            (folder / picture.RelativePath).lexically_normal().string());
    // Textures unloaded since are forgotten.
    std::erase_if(DocumentPrivate.PictureFiles,
                  [](const auto& entry) { return !FindTexture(entry.first); });
}

// Replaces both lists, so empty ones forget the names. Capturer adds these names to the enabled
// inputs at each capture, which carries them into the next save.
void KeepAbsentEnabledInputs(std::vector<std::string> wave, std::vector<std::string> midi) {
    DocumentPrivate.AbsentEnabledWaveInputs = std::move(wave);
    DocumentPrivate.AbsentEnabledMidiInputs = std::move(midi);
}

void KeepAbsentAccuratePitchInputs(std::vector<std::string> names) {
    DocumentPrivate.AbsentAccuratePitchInputs = std::move(names);
}
