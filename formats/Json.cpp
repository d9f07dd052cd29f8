// The JSON library reads through its event interface straight into our own
// value tree (so nesting is bounded before anything deep is built), and
// escapes the texts we write that need it; the rest of the writing is ours.
#include "formats/Json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <bit>
#include <charconv>
#include <exception>
#include <functional>
#include <limits>

namespace formats {

namespace {

// Below this many members an object is searched member by member; from it on
// it keeps an index of its keys.
constexpr std::size_t IndexedFrom = 8;

} // namespace

// The members, and an open-addressed index of them by key: each slot is 0
// (empty), or a member's place plus 1 in its low half and the high half of
// the key's hash in its high half; the slots are a power of two in number and
// at most half of them are used.
struct JsonValue::ObjectData {
    std::vector<Member> Members;
    std::vector<std::uint64_t> Slots;
    // Members were appended by a reader without a look for their keys (see
    // AppendMember): neither deduplicated nor indexed until Settle.
    bool Unsettled = false;

    static std::size_t HashOf(std::string_view key) { return std::hash<std::string_view>{}(key); }

    std::size_t Locate(std::string_view key) const {
        if (Slots.empty()) {
            for (std::size_t i = 0; i < Members.size(); ++i)
                if (Members[i].first == key)
                    return i;
            return npos;
        }
        const std::size_t hash = HashOf(key);
        const std::size_t mask = Slots.size() - 1;
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const std::uint64_t entry = Slots[slot];
            if (entry == 0)
                return npos;
            const std::size_t place = (entry & 0xFFFFFFFFu) - 1;
            if ((entry & ~std::uint64_t{0xFFFFFFFFu}) == Tag(hash) && Members[place].first == key)
                return place;
        }
    }

    // A slot's high half: the hash's, compared before the key itself is.
    static std::uint64_t Tag(std::size_t hash) {
        return static_cast<std::uint64_t>(hash) & ~std::uint64_t{0xFFFFFFFFu};
    }

    void Index(std::size_t place) {
        const std::size_t hash = HashOf(Members[place].first);
        const std::size_t mask = Slots.size() - 1;
        std::size_t slot = hash & mask;
        while (Slots[slot] != 0)
            slot = (slot + 1) & mask;
        Slots[slot] = Tag(hash) | static_cast<std::uint64_t>(place + 1);
    }

    void Reindex(std::size_t slots) {
        Slots.assign(slots, 0);
        for (std::size_t i = 0; i < Members.size(); ++i)
            Index(i);
    }

    // After a member was appended.
    void Appended() {
        const std::size_t count = Members.size();
        if (count < IndexedFrom)
            return;
        if (Slots.size() < 2 * count)
            Reindex(std::bit_ceil(4 * count));
        else
            Index(count - 1);
    }

    // Leaves the members as Set would have: a key given twice keeps its first
    // place and takes its last value. A large object is indexed in one pass,
    // so a reader's members cost one probe each, however many there are.
    void Settle() {
        if (!Unsettled)
            return;
        Unsettled = false;
        const std::size_t count = Members.size();
        std::vector<char> repeated;
        auto repeat = [&](std::size_t first, std::size_t again) {
            Members[first].second = std::move(Members[again].second);
            if (repeated.empty())
                repeated.assign(count, 0);
            repeated[again] = 1;
        };
        if (count < IndexedFrom) {
            for (std::size_t i = 1; i < count; ++i)
                for (std::size_t j = 0; j < i; ++j)
                    if ((repeated.empty() || !repeated[j]) &&
                        Members[j].first == Members[i].first) {
                        repeat(j, i);
                        break;
                    }
        } else {
            Slots.assign(std::bit_ceil(2 * count), 0);
            const std::size_t mask = Slots.size() - 1;
            for (std::size_t i = 0; i < count; ++i) {
                const std::size_t hash = HashOf(Members[i].first);
                std::size_t slot = hash & mask;
                bool found = false;
                for (; Slots[slot] != 0; slot = (slot + 1) & mask) {
                    const std::uint64_t entry = Slots[slot];
                    const std::size_t place = (entry & 0xFFFFFFFFu) - 1;
                    if ((entry & ~std::uint64_t{0xFFFFFFFFu}) == Tag(hash) &&
                        Members[place].first == Members[i].first) {
                        repeat(place, i);
                        found = true;
                        break;
                    }
                }
                if (!found)
                    Slots[slot] = Tag(hash) | static_cast<std::uint64_t>(i + 1);
            }
        }
        if (repeated.empty())
            return;
        // Rare: the later copies go, and the places the index holds move.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (repeated[i])
                continue;
            if (kept != i)
                Members[kept] = std::move(Members[i]);
            ++kept;
        }
        Members.resize(kept);
        if (!Slots.empty())
            Reindex(std::bit_ceil(2 * kept));
    }

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
};

JsonValue::JsonValue(const JsonValue& other) : Type(other.Type), Data(other.Data) {
    switch (Type) {
    case Kind::String:
        Data.Text = new std::string(*other.Data.Text);
        break;
    case Kind::Array:
        if (other.Data.Elements)
            Data.Elements = new std::vector<JsonValue>(*other.Data.Elements);
        break;
    case Kind::Object:
        if (other.Data.Fields)
            Data.Fields = new ObjectData(*other.Data.Fields);
        break;
    default:
        break;
    }
}

JsonValue::JsonValue(JsonValue&& other) noexcept : Type(other.Type), Data(other.Data) {
    other.Type = Kind::Null;
    other.Data.Whole = 0;
}

JsonValue& JsonValue::operator=(const JsonValue& other) {
    if (this != &other)
        *this = JsonValue(other);
    return *this;
}

JsonValue& JsonValue::operator=(JsonValue&& other) noexcept {
    if (this != &other) {
        Release();
        Type = other.Type;
        Data = other.Data;
        other.Type = Kind::Null;
        other.Data.Whole = 0;
    }
    return *this;
}

JsonValue::~JsonValue() {
    Release();
}

void JsonValue::Release() noexcept {
    switch (Type) {
    case Kind::String:
        delete Data.Text;
        break;
    case Kind::Array:
        delete Data.Elements;
        break;
    case Kind::Object:
        delete Data.Fields;
        break;
    default:
        break;
    }
    Type = Kind::Null;
    Data.Whole = 0;
}

JsonValue JsonValue::Boolean(bool value) {
    JsonValue v;
    v.Type = Kind::Boolean;
    v.Data.Flag = value;
    return v;
}

JsonValue JsonValue::Integer(std::int64_t value) {
    JsonValue v;
    v.Type = Kind::Integer;
    v.Data.Whole = value;
    return v;
}

JsonValue JsonValue::Real(double value) {
    JsonValue v;
    v.Type = Kind::Real;
    v.Data.Number = value;
    return v;
}

JsonValue JsonValue::String(std::string value) {
    JsonValue v;
    v.Data.Text = new std::string(std::move(value));
    v.Type = Kind::String;
    return v;
}

JsonValue JsonValue::Array() {
    JsonValue v;
    v.Type = Kind::Array;
    v.Data.Elements = nullptr;
    return v;
}

JsonValue JsonValue::Object() {
    JsonValue v;
    v.Type = Kind::Object;
    v.Data.Fields = nullptr;
    return v;
}

double JsonValue::AsReal() const {
    if (Type == Kind::Real)
        return Data.Number;
    if (Type == Kind::Integer)
        return static_cast<double>(Data.Whole);
    return 0;
}

const std::string& JsonValue::AsString() const {
    static const std::string empty;
    return Type == Kind::String ? *Data.Text : empty;
}

const std::vector<JsonValue>& JsonValue::Items() const {
    static const std::vector<JsonValue> empty;
    return Type == Kind::Array && Data.Elements ? *Data.Elements : empty;
}

const std::vector<JsonValue::Member>& JsonValue::Members() const {
    static const std::vector<Member> empty;
    if (Type != Kind::Object || !Data.Fields)
        return empty;
    Data.Fields->Settle();
    return Data.Fields->Members;
}

void JsonValue::Append(JsonValue value) {
    if (Type != Kind::Array)
        *this = Array();
    if (!Data.Elements)
        Data.Elements = new std::vector<JsonValue>;
    Data.Elements->push_back(std::move(value));
}

JsonValue::ObjectData& JsonValue::OwnObject() {
    if (Type != Kind::Object)
        *this = Object();
    if (!Data.Fields)
        Data.Fields = new ObjectData;
    return *Data.Fields;
}

void JsonValue::Set(std::string_view key, JsonValue value) {
    ObjectData& object = OwnObject();
    object.Settle();
    const std::size_t place = object.Locate(key);
    if (place != ObjectData::npos) {
        object.Members[place].second = std::move(value);
        return;
    }
    object.Members.emplace_back(std::string(key), std::move(value));
    object.Appended();
}

void JsonValue::AppendMember(std::string key, JsonValue value) {
    ObjectData& object = OwnObject();
    object.Members.emplace_back(std::move(key), std::move(value));
    object.Unsettled = true;
}

const JsonValue* JsonValue::Find(std::string_view key) const {
    if (Type != Kind::Object || !Data.Fields)
        return nullptr;
    Data.Fields->Settle();
    const std::size_t place = Data.Fields->Locate(key);
    return place == ObjectData::npos ? nullptr : &Data.Fields->Members[place].second;
}

void JsonValue::ShrinkToFit() {
    if (Type == Kind::Array && Data.Elements) {
        Data.Elements->shrink_to_fit();
    } else if (Type == Kind::Object && Data.Fields) {
        ObjectData& object = *Data.Fields;
        object.Settle();
        object.Members.shrink_to_fit();
        if (!object.Slots.empty() && std::bit_ceil(2 * object.Members.size()) < object.Slots.size())
            object.Reindex(std::bit_ceil(2 * object.Members.size()));
    }
}

namespace {

using Library = nlohmann::ordered_json;

// Builds the tree from the reader's events. The open arrays and objects are
// kept on a stack of our own, so depth costs no recursion.
class TreeBuilder final : public nlohmann::json_sax<Library> {
  public:
    bool null() override { return Add(JsonValue()); }
    bool boolean(bool value) override { return Add(JsonValue::Boolean(value)); }
    bool number_integer(number_integer_t value) override { return Add(JsonValue::Integer(value)); }
    bool number_unsigned(number_unsigned_t value) override {
        if (value > static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max()))
            return Add(JsonValue::Real(static_cast<double>(value)));
        return Add(JsonValue::Integer(static_cast<std::int64_t>(value)));
    }
    bool number_float(number_float_t value, const string_t&) override {
        return Add(JsonValue::Real(value));
    }
    bool string(string_t& value) override { return Add(JsonValue::String(std::move(value))); }
    bool binary(binary_t&) override { return Fail("binary data"); }
    bool start_object(std::size_t) override { return Begin(JsonValue::Object()); }
    bool key(string_t& name) override {
        Stack.back().PendingKey = std::move(name);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Begin(JsonValue::Array()); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& problem) override {
        ErrorPosition = position;
        ErrorText = problem.what();
        Failed = true;
        return false;
    }

    std::optional<JsonValue> Root;
    bool Failed = false;
    std::size_t ErrorPosition = 0;
    std::string ErrorText;
    // Set when the builder itself stopped the reading (depth, binary).
    std::string OwnReason;

  private:
    struct Unfinished {
        JsonValue Value;
        std::string PendingKey;
    };

    bool Fail(const char* reason) {
        OwnReason = reason;
        Failed = true;
        return false;
    }
    bool Begin(JsonValue value) {
        if (static_cast<int>(Stack.size()) >= MaxJsonDepth)
            return Fail("nested too deeply");
        Stack.push_back(Unfinished{std::move(value), {}});
        return true;
    }
    bool Close() {
        Unfinished done = std::move(Stack.back());
        Stack.pop_back();
        done.Value.ShrinkToFit();
        return Add(std::move(done.Value));
    }
    bool Add(JsonValue value) {
        if (Stack.empty()) {
            Root = std::move(value);
            return true;
        }
        Unfinished& parent = Stack.back();
        if (parent.Value.IsArray())
            parent.Value.Append(std::move(value));
        else
            parent.Value.AppendMember(std::move(parent.PendingKey), std::move(value));
        return true;
    }

    // The arrays and objects begun and not yet closed, innermost last.
    std::vector<Unfinished> Stack;
};

// The library's message reads "[json.exception...] parse error at line L,
// column C: syntax error while parsing value - REASON; last read: '...'".
// Others read "[json.exception...] REASON".
std::string ShortReason(const std::string& message) {
    std::size_t start = message.find(" - ");
    if (start == std::string::npos) {
        const std::size_t bracket = message.rfind("] ");
        return bracket == std::string::npos ? message : message.substr(bracket + 2);
    }
    start += 3;
    const std::size_t end = message.find("; last read", start);
    return message.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

void Locate(std::string_view text, std::size_t offset, JsonError& error) {
    offset = std::min(offset, text.size());
    error.Line = 1;
    error.Column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++error.Line;
            error.Column = 1;
        } else {
            ++error.Column;
        }
    }
}

bool StartsLikeJson(std::string_view text) {
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            continue;
        return c == '{' || c == '[' || c == '"' || c == '-' || (c >= '0' && c <= '9') || c == 't' ||
               c == 'f' || c == 'n';
    }
    return false;
}

} // namespace

std::optional<JsonValue> ParseJson(std::string_view text, JsonError* error) {
    TreeBuilder builder;
    bool read = false;
    try {
        read = Library::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception& problem) {
        builder.Failed = true;
        builder.ErrorText = problem.what();
        builder.ErrorPosition = text.size();
    }
    if (read && !builder.Failed && builder.Root)
        return std::move(builder.Root);
    if (error) {
        *error = JsonError{};
        error->NotJson = !StartsLikeJson(text);
        if (!builder.OwnReason.empty()) {
            error->Reason = builder.OwnReason;
        } else {
            error->Reason = ShortReason(builder.ErrorText);
            // The position counts the byte that stopped the reading.
            error->EndedEarly = builder.ErrorPosition >= text.size() &&
                                error->Reason.rfind("unexpected end of input", 0) == 0;
        }
        Locate(text, builder.ErrorPosition == 0 ? 0 : builder.ErrorPosition - 1, *error);
    }
    return std::nullopt;
}

namespace {

bool IsContainer(const JsonValue& value) {
    return value.IsArray() || value.IsObject();
}

// Printable ASCII but the quote and the backslash: written as it is.
bool IsPlainText(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c >= 0x20 && c <= 0x7E && c != '"' && c != '\\'; });
}

// Other texts as the library escapes them, bytes that are no UTF-8 replaced.
void WriteString(std::string_view text, std::string& out) {
    if (IsPlainText(text)) {
        out += '"';
        out += text;
        out += '"';
        return;
    }
    out += Library(std::string(text)).dump(-1, ' ', false, Library::error_handler_t::replace);
}

// The shortest digits that read back as the same double. A whole number
// reads back as an integer of the same value, which is the same double, but
// for -0.0, whose sign "-0" would lose.
void WriteReal(double value, std::string& out) {
    constexpr std::uint64_t exponent = 0x7FF0000000000000u;
    const auto bits = std::bit_cast<std::uint64_t>(value);
    if ((bits & exponent) == exponent) {
        out += "null";
        return;
    }
    if (bits == 0x8000000000000000u) {
        out += "-0.0";
        return;
    }
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, written.ptr);
}

void WriteInteger(std::int64_t value, std::string& out) {
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, written.ptr);
}

void WriteValue(const JsonValue& value, bool outermost, std::string& out) {
    switch (value.GetKind()) {
    case JsonValue::Kind::Null:
        out += "null";
        return;
    case JsonValue::Kind::Boolean:
        out += value.AsBoolean() ? "true" : "false";
        return;
    case JsonValue::Kind::Integer:
        WriteInteger(value.AsInteger(), out);
        return;
    case JsonValue::Kind::Real:
        WriteReal(value.AsReal(), out);
        return;
    case JsonValue::Kind::String:
        WriteString(value.AsString(), out);
        return;
    case JsonValue::Kind::Array: {
        const auto& items = value.Items();
        const bool lines = std::any_of(items.begin(), items.end(), IsContainer);
        out += '[';
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i > 0)
                out += lines ? ",\n" : ", ";
            else if (lines)
                out += '\n';
            WriteValue(items[i], false, out);
        }
        out += ']';
        return;
    }
    case JsonValue::Kind::Object: {
        const auto& members = value.Members();
        out += '{';
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (i > 0)
                out += outermost ? ",\n" : ", ";
            WriteString(members[i].first, out);
            out += ": ";
            WriteValue(members[i].second, false, out);
        }
        out += '}';
        return;
    }
    }
}

} // namespace

std::string WriteJson(const JsonValue& value) {
    std::string text;
    WriteValue(value, true, text);
    text.push_back('\n');
    return text;
}

} // namespace formats
