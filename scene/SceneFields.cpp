/*
 * Converts the fields of scene objects to and from JSON, and checks what it reads. The writer sets
 * members of one JSON object and lists beside it the keys whose values move by themselves. On
 * reading, a member is checked in full before the caller's variable changes. Readers made by
 * Objects and Child share their parent's SceneReadContext, so a problem at any depth lands in the
 * same log, under its own path. Callers can therefore read on after a failure and ask Failed at
 * the end; an absent input device only leaves a note.
 */
#include "scene/SceneFields.h"

#include "input/MidiInputDevice.h"
#include "input/WaveInputDevice.h"
#include "scene/Effect.h"
#include "scene/Modifier.h"
#include "scene/ParameterSet.h"
#include "scene/PresetSnapshot.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_set>

using formats::JsonValue;

namespace {

// The one NaN that is written as plain "NaN" and restored from it. A NaN with any other bits, a
// set sign included, takes the long form with its digits.
constexpr std::uint64_t UsualNaN = 0x7FF8000000000000u;
constexpr std::uint64_t PositiveInfinity = 0x7FF0000000000000u;
constexpr std::uint64_t NegativeInfinity = 0xFFF0000000000000u;

// std::to_chars writes neither leading zeros nor a terminator, so the digits are padded to the
// fixed width ReadSceneNumber insists on: 0x1F becomes fourteen zeros and "1f".
std::string Hex(std::uint64_t bits) {
    char text[17];
    auto [end, error] = std::to_chars(text, text + 16, bits, 16);
    std::string digits(text, end);
    return std::string(16 - digits.size(), '0') + digits;
}

// A NaN has every exponent bit set and a fraction other than zero. PositiveInfinity is exactly
// those exponent bits, so it serves as the mask; the sign bit is ignored, and both infinities fail
// on their zero fraction.
bool IsNaNBits(std::uint64_t bits) {
    return (bits & PositiveInfinity) == PositiveInfinity && (bits & 0x000FFFFFFFFFFFFFu) != 0;
}

const char* KindName(const JsonValue& value) {
    switch (value.GetKind()) {
    case JsonValue::Kind::Null:
        return "null";
    case JsonValue::Kind::Boolean:
        return "true or false";
    case JsonValue::Kind::Integer:
    case JsonValue::Kind::Real:
        return "a number";
    case JsonValue::Kind::String:
        return "a text";
    case JsonValue::Kind::Array:
        return "a list";
    case JsonValue::Kind::Object:
        return "an object";
    }
    return "something else";
}

} // namespace

JsonValue SceneNumber(double value) {
    // The cases below compare bits because a NaN is unequal to everything, itself included, and
    // because its payload has to be kept.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    if (IsFiniteValue(value))
        return JsonValue::Real(value);
    if (bits == PositiveInfinity)
        return JsonValue::String("Infinity");
    if (bits == NegativeInfinity)
        return JsonValue::String("-Infinity");
    if (bits == UsualNaN)
        return JsonValue::String("NaN");
    // The bits 0xFFF8000000000000, a NaN with its sign set, are written as "NaN:fff8000000000000".
    return JsonValue::String("NaN:" + Hex(bits));
}

bool ReadSceneNumber(const JsonValue& value, double& out) {
    if (value.IsNumber()) {
        out = value.AsReal();
        return true;
    }
    if (!value.IsString())
        return false;
    const std::string& text = value.AsString();
    if (text == "Infinity") {
        out = std::numeric_limits<double>::infinity();
        return true;
    }
    if (text == "-Infinity") {
        out = -std::numeric_limits<double>::infinity();
        return true;
    }
    if (text == "NaN") {
        out = std::bit_cast<double>(UsualNaN);
        return true;
    }
    // The length is the 4 characters of "NaN:" and 16 digits.
    if (text.size() == 20 && text.compare(0, 4, "NaN:") == 0) {
        std::uint64_t bits = 0;
        auto [end, error] = std::from_chars(text.data() + 4, text.data() + text.size(), bits, 16);
        // std::from_chars stops quietly at the first character that is no hex digit, so the end is
        // checked as well. IsNaNBits then refuses digits that spell an ordinary number or an
        // infinity, such as "NaN:7ff0000000000000".
        if (error != std::errc() || end != text.data() + text.size() || !IsNaNBits(bits))
            return false;
        out = std::bit_cast<double>(bits);
        return true;
    }
    return false;
}

// --- Writing -------------------------------------------------------------

void SceneFieldWriter::Number(std::string_view key, double value) {
    Fields.Set(key, SceneNumber(value));
}

void SceneFieldWriter::AnimationNumber(std::string_view key, double value) {
    Number(key, value);
    // The key is listed exactly as it was written, so that the value can be found again in Fields.
    AnimationKeys.emplace_back(key);
}

void SceneFieldWriter::AnimationValue(std::string_view key, JsonValue value) {
    Value(key, std::move(value));
    AnimationKeys.emplace_back(key);
}

void SceneFieldWriter::Whole(std::string_view key, std::int64_t value) {
    Fields.Set(key, JsonValue::Integer(value));
}

void SceneFieldWriter::Method(std::string_view key, std::uint8_t method) {
    Whole(key, method);
}

void SceneFieldWriter::Flag(std::string_view key, bool value) {
    Fields.Set(key, JsonValue::Boolean(value));
}

void SceneFieldWriter::Text(std::string_view key, std::string_view value) {
    Fields.Set(key, JsonValue::String(std::string(value)));
}

void SceneFieldWriter::TextureReference(std::string_view key, const Texture* texture) {
    // The search compares pointers and does not look into the texture, so one that is no longer
    // loaded is simply not found. No texture and an unlisted texture both end at Textures.end()
    // and are written as null.
    const auto found =
        texture ? std::find(Textures.begin(), Textures.end(), texture) : Textures.end();
    if (found == Textures.end()) {
        Fields.Set(key, JsonValue());
        return;
    }
    Whole(key, found - Textures.begin());
}

namespace {

JsonValue InputName(const std::string* name, const std::string& keptName) {
    // A present device wins over the kept name, which counts only when there is no record; with
    // neither, the member is null.
    if (name)
        return JsonValue::String(*name);
    return keptName.empty() ? JsonValue() : JsonValue::String(keptName);
}

} // namespace

void SceneFieldWriter::WaveInput(std::string_view key, const WaveInputDevice* input,
                                 const std::string& keptName) {
    // The name is taken from the record the lookup returns, not through the pointer passed in,
    // whose record may have left the list.
    const WaveInputDevice* record = FindWaveInput(input);
    Fields.Set(key, InputName(record ? &record->Name : nullptr, keptName));
}

void SceneFieldWriter::MidiInput(std::string_view key, const MidiInputDevice* input,
                                 const std::string& keptName) {
    const MidiInputDevice* record = FindMidiInput(input);
    Fields.Set(key, InputName(record ? &record->Name : nullptr, keptName));
}

void SceneFieldWriter::Value(std::string_view key, JsonValue value) {
    Fields.Set(key, std::move(value));
}

// --- Reading -------------------------------------------------------------

void SceneReadLog::Fail(std::string text) {
    // Problem is also the failure flag, so the text must not be empty: an empty one would leave
    // Failed false.
    if (Problem.empty())
        Problem = std::move(text);
}

void SceneReadLog::Note(std::string text) {
    Notes.push_back(std::move(text));
}

SceneFieldReader::SceneFieldReader(const JsonValue& object, std::string path,
                                   SceneReadContext& context)
    : Object(&object), Path(std::move(path)), Context(context) {
    // The reader keeps a pointer to the JSON value, which must outlive it. An empty path stands
    // for the top of the file and is told as "the scene".
    if (!object.IsObject())
        Context.Log.Fail((Path.empty() ? std::string("the scene") : Path) +
                         " should be an object, not " + KindName(object));
}

std::string SceneFieldReader::PathOf(std::string_view key) const {
    // Path "surfaces[0]" and key "name" give "surfaces[0].name"; at the top the key stands alone,
    // without a dot.
    return Path.empty() ? std::string(key) : Path + "." + std::string(key);
}

void SceneFieldReader::Fail(std::string_view key, std::string_view problem) {
    Context.Log.Fail(PathOf(key) + " " + std::string(problem));
}

bool SceneFieldReader::Has(std::string_view key) const {
    return Object->Find(key) != nullptr;
}

const JsonValue* SceneFieldReader::Value(std::string_view key) {
    const JsonValue* value = Object->Find(key);
    // When the value is no object at all, the constructor has already failed the read, so no
    // member is reported as missing.
    if (!value && Object->IsObject())
        Fail(key, "is missing");
    return value;
}

bool SceneFieldReader::Number(std::string_view key, double& value) {
    const JsonValue* member = Value(key);
    if (!member)
        return false;
    // ReadSceneNumber fills a local, and the caller's value changes only after it succeeds. The
    // other readers keep to the same pattern.
    double read = 0;
    if (!ReadSceneNumber(*member, read)) {
        Fail(key, "should be a number");
        return false;
    }
    value = read;
    return true;
}

bool SceneFieldReader::Whole(std::string_view key, std::int64_t& value, std::int64_t minimum,
                             std::int64_t maximum) {
    const JsonValue* member = Value(key);
    if (!member)
        return false;
    // Built ahead of the checks because two of the refusals below use it.
    const std::string range =
        "a whole number from " + std::to_string(minimum) + " to " + std::to_string(maximum);
    std::int64_t read = 0;
    if (member->IsInteger()) {
        read = member->AsInteger();
    } else if (member->IsNumber()) {
        // 16.0 is the whole number 16; anything with a fraction, or too large
        // to be one, is not.
        const double real = member->AsReal();
        // Infinity equals its own truncation, so the size test is what refuses it, while 2.5 falls
        // to the first test. The limit lies just under 2^63, about 9.22e18, which keeps the cast
        // below within the range of std::int64_t.
        if (real != std::trunc(real) || !(std::abs(real) < 9.2e18)) {
            Fail(key, "should be " + range);
            return false;
        }
        read = static_cast<std::int64_t>(real);
    } else {
        Fail(key, "should be " + range + ", not " + KindName(*member));
        return false;
    }
    // Both bounds are inclusive. The check comes after the two branches, so 16 and 16.0 are held
    // to the same range.
    if (read < minimum || read > maximum) {
        Fail(key, "is " + std::to_string(read) + ", outside " + std::to_string(minimum) + " to " +
                      std::to_string(maximum));
        return false;
    }
    value = read;
    return true;
}

bool SceneFieldReader::Method(std::string_view key, std::uint8_t& method) {
    std::int64_t read = 0;
    if (!Whole(key, read, 0, SurfaceMethodCount - 1))
        return false;
    // Narrowed only after Whole has confined the number to the known methods.
    method = static_cast<std::uint8_t>(read);
    return true;
}

bool SceneFieldReader::Flag(std::string_view key, bool& value) {
    const JsonValue* member = Value(key);
    if (!member)
        return false;
    if (!member->IsBoolean()) {
        Fail(key, std::string("should be true or false, not ") + KindName(*member));
        return false;
    }
    value = member->AsBoolean();
    return true;
}

bool SceneFieldReader::Text(std::string_view key, std::string& value) {
    const JsonValue* member = Value(key);
    if (!member)
        return false;
    if (!member->IsString()) {
        Fail(key, std::string("should be a text, not ") + KindName(*member));
        return false;
    }
    value = member->AsString();
    return true;
}

bool SceneFieldReader::TextureReference(std::string_view key, Texture*& texture) {
    const JsonValue* member = Value(key);
    if (!member)
        return false;
    // Null is a valid answer that clears the texture, whereas a missing member fails the read.
    if (member->IsNull()) {
        texture = nullptr;
        return true;
    }
    const auto count = static_cast<std::int64_t>(Context.Textures.size());
    // Stricter than Whole: a real number is refused here even when it has no fraction.
    if (!member->IsInteger()) {
        Fail(key, "should be a texture's number or null");
        return false;
    }
    const std::int64_t index = member->AsInteger();
    // Checked while still signed, since -1 cast to std::size_t would become a huge index. With one
    // texture loaded, index 1 is refused as "names texture 1, but the scene has 1 texture".
    if (index < 0 || index >= count) {
        Fail(key, "names texture " + std::to_string(index) + ", but the scene has " +
                      std::to_string(count) + (count == 1 ? " texture" : " textures"));
        return false;
    }
    texture = Context.Textures[static_cast<std::size_t>(index)];
    return true;
}

namespace {

// The record of that name in a device list, or none; the name is kept among
// those the file gives, and an absent one is told at its first sight (the
// note's text follows from the name, so it is told once).
template <typename Record>
Record* RecordNamed(Record* list, const std::string& name, TextList& names, SceneReadLog& log,
                    const char* kind, std::size_t& place) {
    // The name is placed before the search, so it gets its place whether or not a device answers
    // to it.
    const TextList::Placed placed = names.Place(name);
    place = placed.Place;
    for (Record* record = list; record; record = record->Next)
        if (record->Name == name)
            return record;
    if (placed.Added)
        log.Note(std::string("The ") + kind + " input \"" + name +
                 "\" is not there; it is left unset.");
    return nullptr;
}

// A member that names an input: its name, or null for none; the name of
// one that is not there is kept.
template <typename Record>
bool ReadInputMember(SceneFieldReader& reader, std::string_view key, Record*& input,
                     std::string& keptName,
                     Record* (SceneFieldReader::*named)(const std::string&)) {
    const JsonValue* member = reader.Value(key);
    if (!member)
        return false;
    // Null clears the kept name as well; otherwise the writer would bring back an input the file
    // says is not chosen.
    if (member->IsNull()) {
        input = nullptr;
        keptName.clear();
        return true;
    }
    if (!member->IsString()) {
        reader.Fail(key,
                    std::string("should be an input's name or null, not ") + KindName(*member));
        return false;
    }
    // An absent device still counts as a successful read, so true is returned with input null.
    // After any successful read at most one of input and keptName is set.
    input = (reader.*named)(member->AsString());
    keptName = input ? std::string() : member->AsString();
    return true;
}

} // namespace

WaveInputDevice* SceneFieldReader::WaveInputNamed(const std::string& name, std::size_t& place) {
    // Wave and MIDI names are kept in separate lists, so a name missing as both kinds is noted
    // once for each.
    return RecordNamed(WaveInputList, name, Context.WaveInputNames, Context.Log, "wave", place);
}

MidiInputDevice* SceneFieldReader::MidiInputNamed(const std::string& name, std::size_t& place) {
    return RecordNamed(MidiInputList, name, Context.MidiInputNames, Context.Log, "MIDI", place);
}

WaveInputDevice* SceneFieldReader::WaveInputNamed(const std::string& name) {
    // The place is dropped, but the name is still recorded in the context.
    std::size_t place = 0;
    return WaveInputNamed(name, place);
}

MidiInputDevice* SceneFieldReader::MidiInputNamed(const std::string& name) {
    std::size_t place = 0;
    return MidiInputNamed(name, place);
}

bool SceneFieldReader::WaveInput(std::string_view key, WaveInputDevice*& input,
                                 std::string& keptName) {
    // WaveInputNamed is overloaded; the type of ReadInputMember's last parameter selects the
    // version that takes just the name.
    return ReadInputMember(*this, key, input, keptName, &SceneFieldReader::WaveInputNamed);
}

bool SceneFieldReader::MidiInput(std::string_view key, MidiInputDevice*& input,
                                 std::string& keptName) {
    return ReadInputMember(*this, key, input, keptName, &SceneFieldReader::MidiInputNamed);
}

bool SceneFieldReader::ParameterIndex(std::string_view key, std::uint8_t& index) {
    std::int64_t read = 0;
    if (!Whole(key, read, 0, NoTargetParameter))
        return false;
    // The context must hold the owning effect's parameter count before its modifiers are read;
    // while it is 0, only NoTargetParameter passes.
    const int count = Context.OwnerParameterCount;
    // With 4 parameters, 0 to 3 and 255 pass; 4 to 254 are refused here, and 256 was already
    // refused by Whole.
    if (read != NoTargetParameter && read >= count) {
        Fail(key, "is " + std::to_string(read) + ", but its effect has " + std::to_string(count) +
                      (count == 1 ? " parameter" : " parameters") + " (255 for none)");
        return false;
    }
    index = static_cast<std::uint8_t>(read);
    return true;
}

bool SceneFieldReader::Numbers(std::string_view key, std::size_t count,
                               std::vector<double>& values) {
    const JsonValue* member = Value(key);
    if (!member)
        return false;
    const std::string shape =
        count == 1 ? "a list of 1 number" : "a list of " + std::to_string(count) + " numbers";
    // The length must match exactly, because the value arrays of one object are indexed together.
    if (!member->IsArray() || member->Items().size() != count) {
        Fail(key, "should be " + shape);
        return false;
    }
    // Filled aside and moved out only when every item has been read, so a bad item halfway leaves
    // the caller's list untouched.
    std::vector<double> read(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (!ReadSceneNumber(member->Items()[i], read[i])) {
            // The index becomes part of the key, so the message points at the item, such as
            // "values[2]" after the object's path.
            Fail(std::string(key) + "[" + std::to_string(i) + "]", "should be a number");
            return false;
        }
    }
    values = std::move(read);
    return true;
}

// A missing member, or one that is no list, gives an empty result just as an empty list does; only
// Failed tells them apart.
std::vector<SceneFieldReader> SceneFieldReader::Objects(std::string_view key) {
    std::vector<SceneFieldReader> readers;
    const JsonValue* member = Value(key);
    if (!member)
        return readers;
    if (!member->IsArray()) {
        Fail(key, std::string("should be a list, not ") + KindName(*member));
        return readers;
    }
    const auto& items = member->Items();
    readers.reserve(items.size());
    // Constructing a reader fails the read when its item is no object, which ends the loop, so the
    // result can be shorter than the list. After an earlier failure it stays empty.
    for (std::size_t i = 0; i < items.size() && !Failed(); ++i)
        readers.emplace_back(items[i], PathOf(key) + "[" + std::to_string(i) + "]", Context);
    return readers;
}

SceneFieldReader SceneFieldReader::Child(std::string_view key) {
    // Static because the returned reader keeps a pointer to it. It stands in for a missing member,
    // already reported by Value, so the caller still gets a usable reader.
    static const JsonValue nothing = JsonValue::Object();
    const JsonValue* member = Value(key);
    return SceneFieldReader(member ? *member : nothing, PathOf(key), Context);
}

bool SceneFieldReader::Parameters(ParameterSet& parameters, bool transitionActive) {
    // The object's value arrays must have been created before this call: ParameterCount decides
    // how long every list in the file has to be.
    const std::size_t count = parameters.ParameterCount;
    std::vector<double> current;
    if (!Numbers("values", count, current))
        return false;

    // Presets are gathered here first, so a refusal at any later point leaves the object with no
    // half-read list.
    std::vector<PresetSnapshot> snapshots;
    std::unordered_set<std::int64_t> ids;
    for (SceneFieldReader& preset : Objects("presets")) {
        std::int64_t id = 0;
        std::vector<double> values;
        if (!preset.Whole("id", id, std::numeric_limits<std::int32_t>::min(),
                          std::numeric_limits<std::int32_t>::max()) ||
            !preset.Numbers("values", count, values))
            return false;
        // FindPreset returns the first match, so a second snapshot under the same id could never
        // be reached. The message comes from the preset's own reader and names the entry, such as
        // "presets[1].id".
        if (!ids.insert(id).second) {
            preset.Fail("id", "is " + std::to_string(id) + ", stored twice in one object");
            return false;
        }
        snapshots.push_back(
            PresetSnapshot{static_cast<std::int32_t>(id), nullptr, std::move(values)});
    }
    // Objects may have failed and returned few or no readers, in which case the loop ends without
    // noticing.
    if (Failed())
        return false;

    // Without a running transition the file's "from" and "to" are not read, and both ends rest on
    // the current values.
    std::vector<double> from = current;
    std::vector<double> to = current;
    if (transitionActive && (!Numbers("from", count, from) || !Numbers("to", count, to)))
        return false;

    // Every check is behind this point. All four arrays are replaced together and keep the same
    // length, which StepTransition relies on when it indexes them side by side.
    parameters.CurrentValues = current;
    parameters.FromValues = from;
    parameters.ToValues = to;
    parameters.WorkingValues = current;
    // The object is new and holds no snapshots yet; they go in file order.
    PresetSnapshot** link = &parameters.Presets;
    while (*link)
        link = &(*link)->Next;
    // Each snapshot moves into a node of its own on the heap, which the ParameterSet then owns and
    // frees in DeletePreset or its destructor.
    for (PresetSnapshot& snapshot : snapshots) {
        *link = new PresetSnapshot{snapshot.PresetId, nullptr, std::move(snapshot.Values)};
        link = &(*link)->Next;
    }
    return true;
}
