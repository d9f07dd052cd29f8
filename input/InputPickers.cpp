/*
 * Fills combo boxes whose entries carry a record's address as item data, so a choice is found by
 * pointer, not by text or position. A fill runs begin, one add per record, then end, which adds
 * the null-datum entry. Later additions search the item data first, so repeating them makes no
 * duplicates. No record is dereferenced here; a caller must check a picked pointer before using
 * it.
 */
#include "input/InputPickers.h"

#include "platform/Controls.h"
#include "platform/Messages.h"
#include "platform/Window.h"

#include <algorithm>
#include <string>

using namespace platform;

namespace {

constexpr const char* NoInputText = "< none >";

LParam DatumOf(const void* record) {
    return reinterpret_cast<LParam>(record);
}

// Added as a user's list adds: a sorted picker puts every entry, "< none >"
// too, in its sorted place.
void Add(WindowHandle combo, std::string_view text, const void* record) {
    const int index = ComboAddString(combo, text);
    if (index >= 0)
        ComboSetItemData(combo, index, DatumOf(record));
}

} // namespace

void BeginInputPicker(WindowHandle combo) {
    ComboResetContent(combo);
}

void AddInputPickerEntry(WindowHandle combo, std::string_view name, const void* record) {
    Add(combo, name, record);
}

void EndInputPicker(WindowHandle combo) {
    Add(combo, NoInputText, nullptr);
}

// A true result can still carry a null datum, for "< none >"; on false, datum keeps the caller's
// value.
bool PickedInputDatum(WindowHandle combo, const void*& datum) {
    const int index = ComboGetCurSel(combo);
    if (index < 0)
        return false;
    datum = reinterpret_cast<const void*>(ComboGetItemData(combo, index));
    return true;
}

bool SelectInputDatum(WindowHandle combo, const void* datum) {
    for (int index = ComboGetCount(combo) - 1; index >= 0; --index) {
        if (ComboGetItemData(combo, index) == DatumOf(datum)) {
            ComboSetCurSel(combo, index);
            return true;
        }
    }
    return false;
}

void RememberInputPicker(std::vector<WindowHandle>& pickers, WindowHandle combo) {
    if (std::find(pickers.begin(), pickers.end(), combo) == pickers.end())
        pickers.push_back(combo);
}

void ForgetClosedInputPickers(std::vector<WindowHandle>& pickers) {
    std::erase_if(pickers, [](WindowHandle combo) { return !IsWindow(combo); });
}

void AddInputPickerEntryOnce(WindowHandle combo, std::string_view name, const void* record) {
    for (int index = ComboGetCount(combo) - 1; index >= 0; --index)
        if (ComboGetItemData(combo, index) == DatumOf(record))
            return;
    // The new entry may land before the chosen one.
    const void* chosen = nullptr;
    // Remembered by datum because an insertion can shift the index; hadChoice is separate because
    // null is itself a valid choice.
    const bool hadChoice = PickedInputDatum(combo, chosen);
    const int count = ComboGetCount(combo);
    const bool sorted = (GetWindowStyle(combo) & CBS_SORT) != 0;
    if (!sorted && count > 0 && ComboGetItemData(combo, count - 1) == DatumOf(nullptr)) {
        // An unsorted picker keeps "< none >" last.
        std::string text(name);
        // Inserting at count - 1 pushes "< none >" down: with A, B, "< none >" the count is 3, so
        // the new entry takes index 2. The string copy supplies the terminating zero that a
        // string_view does not promise.
        const auto at = SendMessage(combo, CB_INSERTSTRING, static_cast<WParam>(count - 1),
                                    reinterpret_cast<LParam>(text.c_str()));
        if (at >= 0)
            ComboSetItemData(combo, static_cast<int>(at), DatumOf(record));
    } else {
        Add(combo, name, record);
    }
    // Without this test, a picker with nothing selected would jump to "< none >", whose datum
    // equals the initial null.
    if (hadChoice)
        SelectInputDatum(combo, chosen);
}
