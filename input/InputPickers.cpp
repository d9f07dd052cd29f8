/*
 * Fills and reads combo boxes whose entries carry a record's address as item data. A caller
 * begins, adds its entries and then ends, which appends the "< none >" entry with a null datum.
 */
#include "input/InputPickers.h"

#include "platform/Controls.h"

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
    // A failed add gives a negative index, and there is then no entry to attach the record to.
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

bool PickedInputDatum(WindowHandle combo, const void*& datum) {
    const int index = ComboGetCurSel(combo);
    if (index < 0)
        return false;
    // Picking "< none >" yields true with a null datum, unlike the false for no selection.
    datum = reinterpret_cast<const void*>(ComboGetItemData(combo, index));
    return true;
}

bool SelectInputDatum(WindowHandle combo, const void* datum) {
    // An empty combo starts at -1 and skips the loop.
    for (int index = ComboGetCount(combo) - 1; index >= 0; --index) {
        if (ComboGetItemData(combo, index) == DatumOf(datum)) {
            ComboSetCurSel(combo, index);
            return true;
        }
    }
    return false;
}
