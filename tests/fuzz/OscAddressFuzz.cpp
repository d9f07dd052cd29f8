// Any bytes read as an OSC message's address, type tags and first number:
// the decoder never fails otherwise than by its answer, and what it accepts
// is a command the UI thread can apply as it stands: positions from 1, a
// name that fits and spells itself, a finite value.
#include "osc/OscAddress.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The address up to the first NUL, the tags up to the second, then the
    // number's eight bytes.
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const std::size_t first = all.find('\0');
    const std::string_view address = all.substr(0, first);
    std::string_view rest =
        first == std::string_view::npos ? std::string_view{} : all.substr(first + 1);
    const std::size_t second = rest.find('\0');
    const std::string_view types = rest.substr(0, second);
    rest = second == std::string_view::npos ? std::string_view{} : rest.substr(second + 1);
    double number = 0;
    if (rest.size() >= sizeof number)
        std::memcpy(&number, rest.data(), sizeof number);

    OscCommand command;
    if (DecodeOscMessage(address, types, number, command) != OscError::None)
        return 0;
    if (!std::isfinite(command.Value) || command.Surface < 0 || command.Effect < 0 ||
        command.Modifier < 0)
        std::abort();
    if (command.Target == OscTarget::Parameter) {
        if (command.Surface < 1 || (command.Modifier && !command.Effect))
            std::abort();
        const std::size_t length = strnlen(command.Name, OscNameCapacity);
        char spelled[OscNameCapacity];
        if (length == OscNameCapacity || !OscParameterName(command.Name, spelled, sizeof spelled) ||
            std::strcmp(spelled, command.Name) != 0)
            std::abort();
    }
    return 0;
}
