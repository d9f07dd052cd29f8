/*
 * Runs a dialog page that lists records and shows one tick box for the chosen one, reaching the
 * records only through the function pointers in SourcesPageKind. Opening the page stores its
 * handle in OpenPage, through which RefreshSourcesPage finds it later. List entries and the
 * remembered choice hold bare pointers, so each is passed through Find before the record is used.
 */
#include "input/SourcesPage.h"

#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "platform/Window.h"

using namespace platform;

namespace {

// Both templates use these ids.
constexpr int SourceList = 1042;
constexpr int EnabledBox = 1063;
constexpr const char* AbsentMark = " (absent)";

void FillList(const SourcesPageKind& kind, WindowHandle list) {
    ListResetContent(list);
    std::vector<std::pair<std::string, const void*>> records;
    kind.Records(records);
    for (const auto& [name, record] : records) {
        const int index = ListAddString(list, name);
        // The datum goes to the index the add returned, so name and record stay paired wherever
        // the list puts the entry.
        ListSetItemData(list, index, reinterpret_cast<LParam>(record));
    }
}

void OnBoxClicked(const SourcesPageKind& kind, WindowHandle page) {
    void* record = kind.Find(kind.Selected());
    // Storing the lookup's answer also clears a remembered choice whose record is gone.
    kind.Select(record);
    if (!record)
        return;
    const WindowHandle box = GetDialogItem(page, EnabledBox);
    // The box takes its tick from the answer, not from the click: asked for 1 and answered 0, it
    // is unticked again.
    const int result = kind.SetEnabled(record, ButtonIsChecked(box) ? 1 : 0);
    // A failure's message box may have run the loop, and the page with it.
    if (IsWindow(box))
        ButtonSetCheck(box, result == 1);
}

void OnSelectionChanged(const SourcesPageKind& kind, WindowHandle page) {
    const WindowHandle list = GetDialogItem(page, SourceList);
    const int index = ListGetCurSel(list);
    void* record = index < 0
                       ? nullptr
                       : kind.Find(reinterpret_cast<const void*>(ListGetItemData(list, index)));
    kind.Select(record);
    if (!record)
        return;
    ButtonSetCheck(GetDialogItem(page, EnabledBox), kind.Enabled(record) == 1);
}

} // namespace

std::string ListedName(const std::string& name, bool present) {
    return present ? name : name + AbsentMark;
}

LResult SourcesPageMessage(const SourcesPageKind& kind, WindowHandle page, Message message,
                           WParam wParam, LParam lParam) {
    switch (message) {
    case WM_INITDIALOG:
        *kind.OpenPage = page;
        FillList(kind, GetDialogItem(page, SourceList));
        return 0;
    case WM_DESTROY:
        // If another page has taken the slot since, its handle stays.
        if (*kind.OpenPage == page)
            *kind.OpenPage = WindowHandle{};
        return 0;
    case WM_COMMAND:
        // Comparing the whole wParam also requires a zero high word, which is BN_CLICKED.
        if (wParam == static_cast<WParam>(EnabledBox))
            OnBoxClicked(kind, page);
        else if (LowWord(wParam) == SourceList && HighWord(wParam) == LBN_SELCHANGE)
            OnSelectionChanged(kind, page);
        return 0;
    default:
        return 0;
    }
}

void RefreshSourcesPage(const SourcesPageKind& kind) {
    const WindowHandle page = *kind.OpenPage;
    if (!page || !IsWindow(page))
        return;
    const WindowHandle list = GetDialogItem(page, SourceList);
    FillList(kind, list);
    void* record = kind.Find(kind.Selected());
    if (!record)
        return;
    // The refill dropped the selection, so the record's entry is found again by its datum, not by
    // its old index.
    for (int index = ListGetCount(list) - 1; index >= 0; --index)
        if (reinterpret_cast<const void*>(ListGetItemData(list, index)) == record)
            ListSetCurSel(list, index);
    ButtonSetCheck(GetDialogItem(page, EnabledBox), kind.Enabled(record) == 1);
}
