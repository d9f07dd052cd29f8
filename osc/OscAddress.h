// The addresses the OSC server answers and the reading of one message into a
// command: a pure function of the address, the type tags and the first
// argument, so the fuzz target and the unit tests reach it without a socket.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

enum class OscTarget : std::uint8_t {
    Preset,
    NextPreset,
    PreviousPreset,
    Tap,
    // A surface's, an effect's or a modifier's parameter (Effect and Modifier
    // 0 when the address stops above them).
    Parameter,
};

enum class OscError : std::uint8_t {
    None,
    UnknownAddress,
    // A wrong type or count of arguments.
    WrongArguments,
    NonFinite,
};

// Longest parameter name an address may carry; longer ones are unknown.
inline constexpr std::size_t OscNameCapacity = 48;

// One decoded message, fixed in size so the queue between the server thread
// and the UI thread holds them without allocating.
struct OscCommand {
    OscTarget Target = OscTarget::Tap;
    // Positions counted from 1 in list order; 0 for none.
    std::int32_t Surface = 0;
    std::int32_t Effect = 0;
    std::int32_t Modifier = 0;
    // The parameter's name in lower case with hyphens, NUL-terminated.
    char Name[OscNameCapacity] = {};
    // A parameter address without an argument asks for the value.
    bool IsQuery = false;
    double Value = 0;
    // Where a query's reply goes: the sender's socket address.
    unsigned char ReplyAddress[28] = {};
    std::uint8_t ReplyAddressLength = 0;
};

// Decodes one message: its address, its type tags (without the leading
// comma) and the first argument as a number when the first tag is numeric.
// On an error the command is left unspecified.
OscError DecodeOscMessage(std::string_view address, std::string_view types, double firstNumber,
                          OscCommand& command);

// Whether the tag is one of the numbers the server accepts.
bool IsOscNumberTag(char tag);

// A parameter's name as an address spells it: lower case, every run of other
// characters than letters and digits one hyphen, none at either end ("Rate of
// Falloff" is "rate-of-falloff"). Written into out (capacity bytes with the
// NUL); false when it does not fit.
bool OscParameterName(std::string_view shown, char* out, std::size_t capacity);
