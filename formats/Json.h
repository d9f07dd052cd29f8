// JSON documents: a small value tree of our own, read from and written to text.
// Numbers keep their exact bits: a double written and read back is the same
// double. Objects keep their members in the order they were set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formats {

class JsonValue {
  public:
    enum class Kind : std::uint8_t { Null, Boolean, Integer, Real, String, Array, Object };

    // Null.
    JsonValue() = default;
    static JsonValue Boolean(bool value);
    static JsonValue Integer(std::int64_t value);
    // Any double; one that is not finite has no JSON number, and writing it
    // is the writer's choice (WriteJson writes null).
    static JsonValue Real(double value);
    static JsonValue String(std::string value);
    static JsonValue Array();
    static JsonValue Object();

    Kind GetKind() const { return Type; }
    bool IsNull() const { return Type == Kind::Null; }
    bool IsBoolean() const { return Type == Kind::Boolean; }
    // Integer or Real.
    bool IsNumber() const { return Type == Kind::Integer || Type == Kind::Real; }
    bool IsInteger() const { return Type == Kind::Integer; }
    bool IsString() const { return Type == Kind::String; }
    bool IsArray() const { return Type == Kind::Array; }
    bool IsObject() const { return Type == Kind::Object; }

    // Each is false, 0 or empty for a value of another kind.
    bool AsBoolean() const { return Type == Kind::Boolean && Flag; }
    std::int64_t AsInteger() const { return Type == Kind::Integer ? Whole : 0; }
    // An integer as the nearest double.
    double AsReal() const;
    const std::string& AsString() const;
    const std::vector<JsonValue>& Items() const;
    const std::vector<std::pair<std::string, JsonValue>>& Members() const;

    // Arrays: appends (a value of another kind becomes an empty array first).
    void Append(JsonValue value);
    // Objects: sets the member, keeping its place when it is there already (a
    // value of another kind becomes an empty object first).
    void Set(std::string_view key, JsonValue value);
    // The member's value, or null when the object has none (or this is no object).
    const JsonValue* Find(std::string_view key) const;

  private:
    Kind Type = Kind::Null;
    bool Flag = false;
    std::int64_t Whole = 0;
    double Number = 0;
    std::string Text;
    std::vector<JsonValue> Elements;
    std::vector<std::pair<std::string, JsonValue>> Fields;
};

// Nesting deeper than this is refused when reading.
inline constexpr int MaxJsonDepth = 64;

struct JsonError {
    // 1-based line and column of the byte where reading stopped.
    int Line = 0;
    int Column = 0;
    // The text ended before the document did.
    bool EndedEarly = false;
    // The text does not start like a JSON document at all.
    bool NotJson = false;
    // What was wrong, in a few words ("invalid literal", "nested too deeply").
    std::string Reason;
};

// The document the whole text holds (nothing but blanks may follow it), or
// none with the error filled in. Strings must be UTF-8.
std::optional<JsonValue> ParseJson(std::string_view text, JsonError* error = nullptr);
// The document as indented text ending in a newline. Bytes of a string that
// are not UTF-8 are written as U+FFFD.
std::string WriteJson(const JsonValue& value);

} // namespace formats
