// Scene objects in a scene file: the writer and reader of one object's fields
// that every kind of effect and modifier uses for the fields of its own (its
// Method, Phase, texture, its input device), and the reading of the
// parameter block every object shares (values, presets, a running
// transition's ends).
//
// A kind adds its fields in its own files, with two members
//     void WriteFields(SceneFieldWriter& fields) const;
//     void ReadFields(SceneFieldReader& fields);
// named in its row of the table of object kinds. ReadFields reads every field
// WriteFields writes, under the same keys; a reader that meets a problem
// remembers it (the whole file is then refused with it) and leaves the field
// as it was, so ReadFields needs no checks of its own.
#pragma once

#include "formats/Json.h"
#include "scene/TextList.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class MidiInputDevice;
class ParameterSet;
class WaveInputDevice;
struct Texture;

// A number as the file holds it: a JSON number with every bit of the double,
// or "NaN", "Infinity", "-Infinity" (a NaN other than the usual one as
// "NaN:" and its 16 hex digits), which JSON has no numbers for.
formats::JsonValue SceneNumber(double value);
// The double back; false for anything else.
bool ReadSceneNumber(const formats::JsonValue& value, double& out);

class SceneFieldWriter {
  public:
    // Writes into the object of an object's own fields; textures are the
    // scene's in the file's order (a reference is its index there).
    SceneFieldWriter(formats::JsonValue& fields, std::vector<std::string>& animationKeys,
                     const std::vector<const Texture*>& textures)
        : Fields(fields), AnimationKeys(animationKeys), Textures(textures) {}

    void Number(std::string_view key, double value);
    // A value the object moves by itself every frame (a wave's phase): it is
    // saved, but changing it is no change the user made.
    void AnimationNumber(std::string_view key, double value);
    // Any other value that moves by itself (a Midi effect's rings).
    void AnimationValue(std::string_view key, formats::JsonValue value);
    void Whole(std::string_view key, std::int64_t value);
    void Method(std::string_view key, std::uint8_t method);
    void Flag(std::string_view key, bool value);
    void Text(std::string_view key, std::string_view value);
    // The texture's index among the scene's textures, or null for none (and
    // for a texture no longer loaded).
    void TextureReference(std::string_view key, const Texture* texture);
    // The input's name, or null for none (and for a record no longer in its
    // list). Without an input, keptName (the name an opened file gave for an
    // input this machine lacks) is written when there is one, so the choice
    // survives for the machine that has the device.
    void WaveInput(std::string_view key, const WaveInputDevice* input, const std::string& keptName);
    void MidiInput(std::string_view key, const MidiInputDevice* input, const std::string& keptName);
    // Any value, as the caller built it.
    void Value(std::string_view key, formats::JsonValue value);

  private:
    formats::JsonValue& Fields;
    std::vector<std::string>& AnimationKeys;
    const std::vector<const Texture*>& Textures;
};

// The problems of one read: the first one refuses the file; the notes are
// told once after it opened (a texture file missing, later an input device
// absent). Each note is made once by the code that tells it (an absent input
// at the first sight of its name), so the log keeps them as they come.
struct SceneReadLog {
    std::string Problem;
    std::vector<std::string> Notes;

    bool Failed() const { return !Problem.empty(); }
    // Only the first problem is kept: later ones often follow from it.
    void Fail(std::string text);
    void Note(std::string text);
};

// What reading a scene offers: the textures of the file being read, by index,
// and while an effect's modifiers are read, how many parameters it has.
struct SceneReadContext {
    std::vector<Texture*> Textures;
    int OwnerParameterCount = 0;
    SceneReadLog Log;
    // Every input name the file gives, found on this machine or not, each
    // once, in the order the file first names it.
    TextList WaveInputNames;
    TextList MidiInputNames;
};

class SceneFieldReader {
  public:
    // The object at that path of the file ("surfaces[0].effects[1]"); one
    // that is no JSON object fails the read at once.
    SceneFieldReader(const formats::JsonValue& object, std::string path, SceneReadContext& context);

    // Each reads the member when it is there and of its kind, and answers
    // true; otherwise it fails the read with a message naming the member
    // and leaves the value as it was.
    bool Number(std::string_view key, double& value);
    bool AnimationNumber(std::string_view key, double& value) { return Number(key, value); }
    bool Whole(std::string_view key, std::int64_t& value, std::int64_t minimum,
               std::int64_t maximum);
    bool Method(std::string_view key, std::uint8_t& method);
    bool Flag(std::string_view key, bool& value);
    bool Text(std::string_view key, std::string& value);
    bool TextureReference(std::string_view key, Texture*& texture);
    // An input by its name, or null for none. A name that no input of the
    // machine has is told once (a note) and read as none; the read goes on,
    // and the name is put in keptName (emptied otherwise) for the writer.
    bool WaveInput(std::string_view key, WaveInputDevice*& input, std::string& keptName);
    bool MidiInput(std::string_view key, MidiInputDevice*& input, std::string& keptName);
    // The machine's input of that name (the first in its list), or none,
    // told once. UI thread, like the lists.
    WaveInputDevice* WaveInputNamed(const std::string& name);
    MidiInputDevice* MidiInputNamed(const std::string& name);
    // The same, with the name's place among the file's input names of its
    // kind (SceneReadContext's WaveInputNames or MidiInputNames).
    WaveInputDevice* WaveInputNamed(const std::string& name, std::size_t& place);
    MidiInputDevice* MidiInputNamed(const std::string& name, std::size_t& place);
    // A modifier's parameter of its effect: 0 to the effect's last, or
    // NoTargetParameter (255) for none.
    bool ParameterIndex(std::string_view key, std::uint8_t& index);
    // Exactly count numbers.
    bool Numbers(std::string_view key, std::size_t count, std::vector<double>& values);
    // The member as it is, or null (failing the read) when it is missing.
    const formats::JsonValue* Value(std::string_view key);
    // The objects of an array member, each with its path.
    std::vector<SceneFieldReader> Objects(std::string_view key);
    // An object member, with its path (an empty one when it is missing).
    SceneFieldReader Child(std::string_view key);
    // Whether the member is there at all; reads nothing.
    bool Has(std::string_view key) const;

    // "values", "presets" and, while a transition runs, "from" and "to"; the
    // object keeps its values when the read fails.
    bool Parameters(ParameterSet& parameters, bool transitionActive);

    // Told once after the scene opened; for what is left unset but does not
    // stop the file (a device that is not there).
    void Note(std::string text) { Context.Log.Note(std::move(text)); }
    // Fails the read with a message about the member.
    void Fail(std::string_view key, std::string_view problem);
    bool Failed() const { return Context.Log.Failed(); }
    // The path of a member, for messages.
    std::string PathOf(std::string_view key) const;
    SceneReadContext& ReadContext() { return Context; }

  private:
    const formats::JsonValue* Object;
    std::string Path;
    SceneReadContext& Context;
};
