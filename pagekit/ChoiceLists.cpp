/*
 * Fills combo boxes and reads the choice back by entry position alone, so the order of the names
 * is what gives an entry its meaning. The parameter list puts one extra entry in front, and its
 * fill and read shift by one in opposite directions.
 */
#include "pagekit/ChoiceLists.h"

#include "platform/Controls.h"
#include "platform/Dialog.h"

using namespace platform;

void FillIndexList(WindowHandle page, int listId, std::span<const char* const> names,
                   int selected) {
    const WindowHandle list = GetDialogItem(page, listId);
    ComboResetContent(list);
    for (const char* name : names)
        ComboAddString(list, name);
    ComboSetCurSel(list, selected);
}

std::optional<int> ChosenIndex(WindowHandle page, int listId) {
    const int index = ComboGetCurSel(GetDialogItem(page, listId));
    if (index < 0)
        return std::nullopt;
    return index;
}

void FillParameterList(WindowHandle page, int listId,
                       std::optional<std::span<const char* const>> parameterNames,
                       std::uint8_t targetParameter) {
    const WindowHandle list = GetDialogItem(page, listId);
    ComboResetContent(list);
    // The list is already emptied, so names from an earlier fill do not linger.
    if (!parameterNames)
        return;
    ComboAddString(list, "Disabled");
    for (const char* name : *parameterNames)
        ComboAddString(list, name);
    // Parameter 0 selects entry 1, and 255 wraps to entry 0.
    ComboSetCurSel(list, (targetParameter + 1) % 256);
}

std::optional<std::uint8_t> ChosenParameter(WindowHandle page, int listId) {
    const std::optional<int> index = ChosenIndex(page, listId);
    if (!index)
        return std::nullopt;
    // Entry 0 becomes -1, which the cast turns into 255.
    return static_cast<std::uint8_t>(*index - 1);
}
