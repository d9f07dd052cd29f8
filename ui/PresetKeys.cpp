/*
 * Gives the preset keys consecutive command ids and turns those ids back into choices in the
 * preset list, so the table and the handler must keep the same numbering.
 */
#include "ui/PresetKeys.h"

#include "platform/Messages.h"
#include "ui/PresetList.h"

using namespace platform;

std::vector<Accelerator> PresetKeyAccelerators() {
    std::vector<Accelerator> table;
    // 1 to 9 first, then 0 for the tenth, as the keys lie on the keyboard.
    for (int position = 1; position <= 10; ++position) {
        // The remainder turns position 10 into key '0' with command 40020; position 3 gives '3'
        // with 40013, which the handler maps back to 3.
        const WParam key = static_cast<WParam>('0' + position % 10);
        table.push_back({key, 0, static_cast<std::uint16_t>(FirstPresetKeyCommand + position - 1)});
    }
    table.push_back({VK_NEXT, 0, NextPresetCommand});
    table.push_back({VK_PRIOR, 0, PreviousPresetCommand});
    return table;
}

bool HandlePresetKeyCommand(std::uint16_t command) {
    if (command >= FirstPresetKeyCommand && command < FirstPresetKeyCommand + 10) {
        ChoosePresetAt(command - FirstPresetKeyCommand + 1);
        return true;
    }
    if (command == NextPresetCommand || command == PreviousPresetCommand) {
        ChooseNeighbourPreset(command == NextPresetCommand);
        return true;
    }
    return false;
}
