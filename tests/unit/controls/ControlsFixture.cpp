/*
 * Provides the dialog the control tests run against and a record of what its controls report.
 * SetUp creates the dialog from TestTemplate with RecordingProc as its procedure, which turns
 * notifications, scrolls and mouse presses into entries of the one list behind Events(). Tests act
 * on a control and then read that list, whole or filtered through EventsOf and CodesFrom. The list
 * outlives a single test, so SetUp empties it.
 */
#include "ControlsFixture.h"

namespace controls_test {
namespace {

// Answers 1 for the messages it handles and 0 for the rest.
LResult RecordingProc(WindowHandle dialog, Message message, WParam wParam, LParam lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return 1;
    case WM_COMMAND: {
        Event e;
        e.Id = message;
        e.ControlId = LowWord(wParam);
        e.Code = HighWord(wParam);
        e.Control = HandleFromParam(static_cast<std::uintptr_t>(lParam));
        // Text and check state are read while the notification is being handled, so a test can
        // tell what was already true when the parent heard of it.
        if (GetWindowClassName(e.Control) == EditClass)
            e.Text = GetWindowText(e.Control);
        if (GetWindowClassName(e.Control) == ButtonClass)
            e.CheckedSeen = ButtonIsChecked(e.Control);
        Events().push_back(e);
        return 1;
    }
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NotifyHeader*>(lParam);
        Event e;
        e.Id = message;
        e.ControlId = static_cast<int>(header->IdFrom);
        e.Code = header->Code;
        e.Control = header->From;
        if (GetWindowClassName(header->From) == TreeViewClass) {
            // lParam points to the larger TreeNotify only when a tree view sent the message, hence
            // the class check before the cast. The structure is copied into the event.
            e.Tree = *reinterpret_cast<const TreeNotify*>(lParam);
            e.SelectionSeen = TreeGetSelection(header->From);
            e.CountSeen = TreeGetCount(header->From);
        }
        Events().push_back(e);
        return 1;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_LBUTTONDOWN: {
        Event e;
        e.Id = message;
        e.Control = HandleFromParam(static_cast<std::uintptr_t>(lParam));
        // A mouse press has no scroll code or position, so those fields and the id keep their
        // initial values.
        if (message != WM_LBUTTONDOWN) {
            e.ControlId = GetControlId(e.Control);
            e.ScrollCode = LowWord(wParam);
            e.Position = HighWord(wParam);
        }
        Events().push_back(e);
        return 1;
    }
    default:
        return 0;
    }
}

} // namespace

// Returned by reference, so Events().clear() empties the list RecordingProc writes to.
std::vector<Event>& Events() {
    static std::vector<Event> events;
    return events;
}

// A controlId of 0 matches any control. The result is a copy in order of arrival and survives a
// later Events().clear().
std::vector<Event> EventsOf(Message id, int controlId) {
    std::vector<Event> out;
    for (const Event& e : Events())
        if (e.Id == id && (controlId == 0 || e.ControlId == controlId))
            out.push_back(e);
    return out;
}

// Does not look at the message, so codes from WM_COMMAND and WM_NOTIFY end up in one list.
std::vector<std::uint32_t> CodesFrom(int controlId) {
    std::vector<std::uint32_t> out;
    for (const Event& e : Events())
        if (e.ControlId == controlId)
            out.push_back(e.Code);
    return out;
}

const DialogTemplate& TestTemplate() {
    constexpr std::uint32_t Tab = WS_TABSTOP;
    // Built once and kept until the program ends, so the returned reference stays valid. Several
    // controls come in pairs differing in one style, such as lists with and without LBS_NOTIFY or
    // LBS_SORT.
    static const DialogTemplate t{
        .Id = 1,
        .Caption = "Controls",
        .Style = WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT,
        .X = 10,
        .Y = 10,
        .Width = 300,
        .Height = 260,
        .Controls =
            {
                {EditClass, EditId, "", 5, 5, 60, 12, ES_AUTOHSCROLL | WS_BORDER | Tab},
                {EditClass, NumberId, "", 70, 5, 30, 12, ES_NUMBER | WS_BORDER | Tab},
                {EditClass, OtherEditId, "", 105, 5, 60, 12, WS_BORDER | Tab},
                {TrackbarClass, HorizontalId, "", 5, 20, 100, 10, TBS_BOTH | TBS_NOTICKS | Tab},
                {TrackbarClass, VerticalId, "", 110, 20, 10, 60,
                 TBS_VERT | TBS_BOTH | TBS_NOTICKS | Tab},
                {ComboBoxClass, ComboId, "", 5, 35, 80, 60, CBS_DROPDOWNLIST | Tab},
                {ComboBoxClass, SortedComboId, "", 5, 50, 80, 60,
                 CBS_DROPDOWNLIST | CBS_SORT | Tab},
                {ListBoxClass, ListId, "", 130, 20, 60, 50, LBS_NOTIFY | WS_BORDER | Tab},
                {ListBoxClass, SortedListId, "", 195, 20, 60, 50,
                 LBS_NOTIFY | LBS_SORT | WS_BORDER | Tab},
                {ListBoxClass, QuietListId, "", 130, 75, 60, 50, WS_BORDER | Tab},
                {TreeViewClass, TreeId, "", 5, 130, 120, 100,
                 TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | Tab},
                {ButtonClass, PushId, "Push", 200, 130, 50, 15, BS_PUSHBUTTON | Tab},
                {ButtonClass, CheckId, "Check", 200, 150, 50, 10, BS_AUTOCHECKBOX | Tab},
                {StaticClass, NotifyStaticId, "Notify", 200, 165, 40, 10, SS_CENTER | SS_NOTIFY},
                {StaticClass, PlainStaticId, "", 200, 180, 40, 20, SS_BLACKFRAME | SS_SUNKEN},
                {ButtonClass, GroupId, "Group", 130, 200, 60, 40, BS_GROUPBOX},
                // Inside the group box and created after it, as on the Sources pages.
                {ButtonClass, GroupedCheckId, "Enabled", 140, 215, 40, 10, BS_AUTOCHECKBOX | Tab},
            },
    };
    return t;
}

void ControlsTest::SetUp() {
    ASSERT_TRUE(InitializePlatform());
    Events().clear();
    Dialog = CreateDialogFromTemplate(TestTemplate(), WindowHandle{}, RecordingProc, 0);
    ASSERT_TRUE(Dialog);
    // Creating the dialog may itself record events; dropping them lets a test begin with an empty
    // list. If an ASSERT above fails, the test body is skipped but TearDown still runs.
    Events().clear();
}

void ControlsTest::TearDown() {
    // The dialog may be missing after a failed SetUp. It has to go before the platform is shut
    // down.
    if (IsWindow(Dialog))
        DestroyWindowObject(Dialog);
    ShutdownPlatform();
}

Point ControlsTest::CentreOf(int id) const {
    Rect r = GetWindowRect(Item(id));
    // Integer division: edges 10 and 15 give 12, still inside the control.
    return Point{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

} // namespace controls_test
