/*
 * Turns an OSC address, its type tags and the first number into an OscCommand, and spells shown
 * parameter names the way addresses do. DecodeOscMessage strips the prefix, settles the preset and
 * tap addresses by comparing them whole, and hands what follows "surface/" to DecodeParameter,
 * which peels segments off the front. The address is judged before the arguments, so a wrong path
 * with wrong arguments is an unknown address.
 */
#include "osc/OscAddress.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

constexpr std::string_view Root = "/vondrel/";

// Takes the next path segment (up to a slash or the end) off the front.
std::string_view TakeSegment(std::string_view& rest) {
    const std::size_t slash = rest.find('/');
    const std::string_view segment = rest.substr(0, slash);
    // The last segment leaves a view with a null pointer, while a trailing slash leaves an empty
    // view that still points into the address. DecodeParameter tells "x-position" from
    // "x-position/" by that difference alone.
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    return segment;
}

// A position from 1: plain decimal digits, no sign, no leading zero.
bool ReadPosition(std::string_view text, std::int32_t& position) {
    // Nine digits reach at most 999999999, which fits an int32, so from_chars below cannot
    // overflow. Refusing a leading zero also keeps 0 free to mean "none" in the command.
    if (text.empty() || text.size() > 9 || text[0] == '0')
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    std::from_chars(text.data(), text.data() + text.size(), position);
    return true;
}

// A name as OscParameterName spells one: lower-case letters, digits and
// single hyphens between them.
bool IsSpelledName(std::string_view name) {
    if (name.empty() || name.size() >= OscNameCapacity || name.front() == '-' || name.back() == '-')
        return false;
    char previous = 0;
    for (const char c : name) {
        const bool word = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!word && (c != '-' || previous == '-'))
            return false;
        // Remembered so that a second hyphen in a row is refused: "a-b" passes, "a--b" does not.
        previous = c;
    }
    return true;
}

OscError DecodeParameter(std::string_view rest, std::string_view types, double number,
                         OscCommand& command) {
    if (!ReadPosition(TakeSegment(rest), command.Surface))
        return OscError::UnknownAddress;
    std::string_view name = TakeSegment(rest);
    if (name == "effect") {
        if (!ReadPosition(TakeSegment(rest), command.Effect))
            return OscError::UnknownAddress;
        // The segment after the effect's number is either the parameter's name or the word
        // "modifier", which opens one more level.
        name = TakeSegment(rest);
        if (name == "modifier") {
            if (!ReadPosition(TakeSegment(rest), command.Modifier))
                return OscError::UnknownAddress;
            name = TakeSegment(rest);
        }
    }
    // Nothing may follow the name, not even a trailing slash.
    if (!rest.empty() || !IsSpelledName(name) || rest.data() != nullptr)
        return OscError::UnknownAddress;
    // IsSpelledName has limited the name to 47 characters, so it and its NUL fit the 48 bytes.
    std::memcpy(command.Name, name.data(), name.size());
    command.Name[name.size()] = '\0';
    command.Target = OscTarget::Parameter;
    // A query returns before the number is looked at, since no argument came with it.
    if (types.empty()) {
        command.IsQuery = true;
        return OscError::None;
    }
    if (types.size() != 1 || !IsOscNumberTag(types[0]))
        return OscError::WrongArguments;
    if (!std::isfinite(number))
        return OscError::NonFinite;
    command.Value = number;
    return OscError::None;
}

} // namespace

bool IsOscNumberTag(char tag) {
    return tag == 'i' || tag == 'f' || tag == 'd' || tag == 'h';
}

OscError DecodeOscMessage(std::string_view address, std::string_view types, double firstNumber,
                          OscCommand& command) {
    command = OscCommand{};
    if (!address.starts_with(Root))
        return OscError::UnknownAddress;
    std::string_view rest = address.substr(Root.size());
    if (rest == "preset") {
        if (types.size() != 1 || !IsOscNumberTag(types[0]))
            return OscError::WrongArguments;
        // Checked ahead of the range so that NaN and infinity are reported as NonFinite, not as
        // WrongArguments.
        if (!std::isfinite(firstNumber))
            return OscError::NonFinite;
        // A position past any list is still a number the list answers with
        // nothing; one beyond the int range cannot be a position at all.
        if (firstNumber != std::floor(firstNumber) || firstNumber < 1 || firstNumber > 1e9)
            return OscError::WrongArguments;
        command.Target = OscTarget::Preset;
        // Whole and between 1 and 1e9 by now, so the receiver can cast it to int without loss.
        command.Value = firstNumber;
        return OscError::None;
    }
    if (rest == "preset/next" || rest == "preset/previous" || rest == "tap") {
        if (!types.empty())
            return OscError::WrongArguments;
        command.Target = rest == "tap"           ? OscTarget::Tap
                         : rest == "preset/next" ? OscTarget::NextPreset
                                                 : OscTarget::PreviousPreset;
        return OscError::None;
    }
    if (rest.starts_with("surface/"))
        return DecodeParameter(rest.substr(8), types, firstNumber, command);
    return OscError::UnknownAddress;
}

bool OscParameterName(std::string_view shown, char* out, std::size_t capacity) {
    std::size_t length = 0;
    bool pendingHyphen = false;
    for (const char c : shown) {
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        const bool word = (lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9');
        if (!word) {
            // The hyphen is only noted here and written once another letter or digit follows. That
            // folds a run into one and leaves none at either end: " Rate (x) " becomes "rate-x".
            pendingHyphen = length > 0;
            continue;
        }
        if (pendingHyphen) {
            // The extra one keeps a byte back for the NUL.
            if (length + 1 >= capacity)
                return false;
            out[length++] = '-';
            pendingHyphen = false;
        }
        if (length + 1 >= capacity)
            return false;
        out[length++] = lower;
    }
    if (capacity == 0)
        return false;
    out[length] = '\0';
    // A shown name without a letter or digit spells nothing and cannot be addressed.
    return length > 0;
}
