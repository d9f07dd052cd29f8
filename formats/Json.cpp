// The JSON library reads through its event interface straight into our own
// value tree (so nesting is bounded before anything deep is built), and writes
// from a copy of the tree in its ordered form.
#include "formats/Json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <limits>

namespace formats {

JsonValue JsonValue::Boolean(bool value) {
    JsonValue v;
    v.Type = Kind::Boolean;
    v.Flag = value;
    return v;
}

JsonValue JsonValue::Integer(std::int64_t value) {
    JsonValue v;
    v.Type = Kind::Integer;
    v.Whole = value;
    return v;
}

JsonValue JsonValue::Real(double value) {
    JsonValue v;
    v.Type = Kind::Real;
    v.Number = value;
    return v;
}

JsonValue JsonValue::String(std::string value) {
    JsonValue v;
    v.Type = Kind::String;
    v.Text = std::move(value);
    return v;
}

JsonValue JsonValue::Array() {
    JsonValue v;
    v.Type = Kind::Array;
    return v;
}

JsonValue JsonValue::Object() {
    JsonValue v;
    v.Type = Kind::Object;
    return v;
}

double JsonValue::AsReal() const {
    if (Type == Kind::Real)
        return Number;
    if (Type == Kind::Integer)
        return static_cast<double>(Whole);
    return 0;
}

const std::string& JsonValue::AsString() const {
    static const std::string empty;
    return Type == Kind::String ? Text : empty;
}

const std::vector<JsonValue>& JsonValue::Items() const {
    static const std::vector<JsonValue> empty;
    return Type == Kind::Array ? Elements : empty;
}

const std::vector<std::pair<std::string, JsonValue>>& JsonValue::Members() const {
    static const std::vector<std::pair<std::string, JsonValue>> empty;
    return Type == Kind::Object ? Fields : empty;
}

void JsonValue::Append(JsonValue value) {
    if (Type != Kind::Array)
        *this = Array();
    Elements.push_back(std::move(value));
}

void JsonValue::Set(std::string_view key, JsonValue value) {
    if (Type != Kind::Object)
        *this = Object();
    for (auto& [name, member] : Fields) {
        if (name == key) {
            member = std::move(value);
            return;
        }
    }
    Fields.emplace_back(std::string(key), std::move(value));
}

const JsonValue* JsonValue::Find(std::string_view key) const {
    if (Type != Kind::Object)
        return nullptr;
    for (const auto& [name, member] : Fields)
        if (name == key)
            return &member;
    return nullptr;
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
            parent.Value.Set(parent.PendingKey, std::move(value));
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

Library ToLibrary(const JsonValue& value) {
    switch (value.GetKind()) {
    case JsonValue::Kind::Null:
        return nullptr;
    case JsonValue::Kind::Boolean:
        return value.AsBoolean();
    case JsonValue::Kind::Integer:
        return value.AsInteger();
    case JsonValue::Kind::Real:
        return value.AsReal();
    case JsonValue::Kind::String:
        return value.AsString();
    case JsonValue::Kind::Array: {
        Library array = Library::array();
        for (const JsonValue& item : value.Items())
            array.push_back(ToLibrary(item));
        return array;
    }
    case JsonValue::Kind::Object: {
        Library object = Library::object();
        for (const auto& [name, member] : value.Members())
            object[name] = ToLibrary(member);
        return object;
    }
    }
    return nullptr;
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

bool IsScalar(const JsonValue& value) {
    return !value.IsArray() && !value.IsObject();
}

// Numbers and strings as the library writes them: every double with the
// digits that read back as the same double, strings escaped.
void WriteScalar(const JsonValue& value, std::string& out) {
    out += ToLibrary(value).dump(-1, ' ', false, Library::error_handler_t::replace);
}

// Two spaces a level; a list of numbers or texts on one line.
void WriteIndented(const JsonValue& value, int depth, std::string& out) {
    const std::string pad(2 * static_cast<std::size_t>(depth + 1), ' ');
    if (value.IsArray()) {
        const auto& items = value.Items();
        if (items.empty()) {
            out += "[]";
            return;
        }
        if (std::all_of(items.begin(), items.end(), IsScalar)) {
            out += '[';
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (i > 0)
                    out += ", ";
                WriteScalar(items[i], out);
            }
            out += ']';
            return;
        }
        out += "[\n";
        for (std::size_t i = 0; i < items.size(); ++i) {
            out += pad;
            WriteIndented(items[i], depth + 1, out);
            out += i + 1 < items.size() ? ",\n" : "\n";
        }
        out += std::string(pad.size() - 2, ' ') + "]";
        return;
    }
    if (value.IsObject()) {
        const auto& members = value.Members();
        if (members.empty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        for (std::size_t i = 0; i < members.size(); ++i) {
            out += pad;
            WriteScalar(JsonValue::String(members[i].first), out);
            out += ": ";
            WriteIndented(members[i].second, depth + 1, out);
            out += i + 1 < members.size() ? ",\n" : "\n";
        }
        out += std::string(pad.size() - 2, ' ') + "}";
        return;
    }
    WriteScalar(value, out);
}

} // namespace

std::string WriteJson(const JsonValue& value) {
    std::string text;
    WriteIndented(value, 0, text);
    text.push_back('\n');
    return text;
}

} // namespace formats
