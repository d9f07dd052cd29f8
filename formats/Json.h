// JSON documents: a small value tree of our own, read from and written to text.
// Numbers keep their exact bits: a double written and read back is the same
// double. Objects keep their members in the order they were set.
//
// A value is 16 bytes: its kind and either its scalar or a pointer to the
// text, list or members it owns, so a document read costs a few times its
// text in memory rather than tens of times.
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
    using Member = std::pair<std::string, JsonValue>;

    // Null.
    JsonValue() = default;
    JsonValue(const JsonValue& other);
    JsonValue(JsonValue&& other) noexcept;
    JsonValue& operator=(const JsonValue& other);
    JsonValue& operator=(JsonValue&& other) noexcept;
    ~JsonValue();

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
    bool AsBoolean() const { return Type == Kind::Boolean && Data.Flag; }
    std::int64_t AsInteger() const { return Type == Kind::Integer ? Data.Whole : 0; }
    // An integer as the nearest double.
    double AsReal() const;
    const std::string& AsString() const;
    const std::vector<JsonValue>& Items() const;
    const std::vector<Member>& Members() const;

    // Arrays: appends (a value of another kind becomes an empty array first).
    void Append(JsonValue value);
    // Objects: sets the member, keeping its place when it is there already (a
    // value of another kind becomes an empty object first). An object of more
    // than a few members keeps an index of its keys, so neither this nor Find
    // looks through the members one by one.
    void Set(std::string_view key, JsonValue value);
    // Objects, for a reader that gives the members in turn: appends the member
    // without looking for its key; the object is left as Set would have left
    // it (a key given twice keeps its first place and its last value) once
    // it is complete, at ShrinkToFit, or at the next Set, Find or Members.
    void AppendMember(std::string key, JsonValue value);
    // The member's value, or null when the object has none (or this is no object).
    const JsonValue* Find(std::string_view key) const;
    // Gives back what a list or an object holds beyond its items, once it is
    // complete (the reader calls it as it closes each one).
    void ShrinkToFit();

  private:
    struct ObjectData;

    void Release() noexcept;
    ObjectData& OwnObject();

    // The active member follows Type; an Array or Object without items may
    // hold no storage yet (a null pointer). Each is 8 bytes, so copying the
    // whole union copies whichever is active.
    union Payload {
        bool Flag;
        std::int64_t Whole = 0;
        double Number;
        std::string* Text;
        std::vector<JsonValue>* Elements;
        ObjectData* Fields;
    };

    Kind Type = Kind::Null;
    Payload Data;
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
// none with the error filled in. Strings must be UTF-8. A key given twice in
// one object keeps its first place and its last value.
std::optional<JsonValue> ParseJson(std::string_view text, JsonError* error = nullptr);
// The document as compact text ending in a newline: one space after a colon
// or a comma within a line and none elsewhere; each member of the outermost object, and each item
// of a list that holds lists or objects, starts a line of its own, without indentation. Numbers are
// the shortest text that reads back as the same double (a whole number without ".0", except -0.0),
// and the text of an Integer its digits. Bytes of a string that are not UTF-8 are written as
// U+FFFD.
std::string WriteJson(const JsonValue& value);

} // namespace formats
