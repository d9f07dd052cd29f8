// Combo boxes and list boxes: order, item data, selection and what a user's
// choice sends.
#include "ControlsFixture.h"

namespace controls_test {
namespace {

using ListTest = ControlsTest;

// Reads the entries by index from 0 up, so the result shows the order the combo box itself keeps.
std::vector<std::string> ComboTexts(WindowHandle combo) {
    std::vector<std::string> texts;
    for (int i = 0; i < ComboGetCount(combo); ++i)
        texts.push_back(ComboGetText(combo, i));
    return texts;
}

std::vector<std::string> ListTexts(WindowHandle list) {
    std::vector<std::string> texts;
    for (int i = 0; i < ListGetCount(list); ++i)
        texts.push_back(ListGetText(list, i));
    return texts;
}

TEST_F(ListTest, SortedListsKeepCaseInsensitiveOrderAndItemDataMovesWithItsEntry) {
    // The data values are tags that identify each entry after sorting; they follow neither the
    // order of insertion nor the sorted order.
    const std::pair<const char*, LParam> added[] = {{"beta", 2},  {"Alpha", 1},    {"gamma", 3},
                                                    {"alpha", 4}, {"< none >", 0}, {"Beta", 5}};
    WindowHandle combo = Item(SortedComboId);
    WindowHandle list = Item(SortedListId);
    for (auto [text, data] : added) {
        // Adding returns the index at which the entry was placed, and the data must go to that
        // index. "Alpha" lands at 0 although "beta" was added before it; "beta" moves to 1 and
        // keeps its 2.
        ComboSetItemData(combo, ComboAddString(combo, text), data);
        ListSetItemData(list, ListAddString(list, text), data);
    }
    // Entries that differ only in case count as equal and stay in the order they were added:
    // "Alpha" (1) before "alpha" (4), "beta" (2) before "Beta" (5).
    const std::vector<std::string> order = {"< none >", "Alpha", "alpha", "beta", "Beta", "gamma"};
    const LParam data[] = {0, 1, 4, 2, 5, 3};
    EXPECT_EQ(ComboTexts(combo), order);
    EXPECT_EQ(ListTexts(list), order);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(ComboGetItemData(combo, i), data[i]) << i;
        EXPECT_EQ(ListGetItemData(list, i), data[i]) << i;
    }
    EXPECT_TRUE(Events().empty());
}

TEST_F(ListTest, UnsortedComboKeepsInsertionOrderAndTheSelectionFollowsItsEntry) {
    WindowHandle combo = Item(ComboId);
    for (const char* text : {"b", "a", "c"})
        ComboAddString(combo, text);
    // Selects "a". The selection belongs to the entry and not to the index, so inserting at 0
    // below moves it from 1 to 2, and deleting entry 0 moves it back to 1.
    ComboSetCurSel(combo, 1);
    std::string none = "< none >";
    EXPECT_EQ(SendMessage(combo, CB_INSERTSTRING, 0, reinterpret_cast<LParam>(none.c_str())), 0);
    EXPECT_EQ(ComboTexts(combo), (std::vector<std::string>{"< none >", "b", "a", "c"}));
    EXPECT_EQ(ComboGetCurSel(combo), 2);
    EXPECT_EQ(GetWindowText(combo), "a");
    // A successful delete answers the number of entries left, here 3 of 4.
    EXPECT_EQ(SendMessage(combo, CB_DELETESTRING, 0, 0), 3);
    EXPECT_EQ(ComboGetCurSel(combo), 1);
    // Index 1 is now the selected "a" itself. Deleting it leaves no selection; it does not pass to
    // a neighbour.
    SendMessage(combo, CB_DELETESTRING, 1, 0);
    EXPECT_EQ(ComboGetCurSel(combo), -1);
    EXPECT_TRUE(Events().empty());
}

TEST_F(ListTest, InsertingIntoASortedComboDoesNotSort) {
    WindowHandle combo = Item(SortedComboId);
    ComboAddString(combo, "b");
    ComboAddString(combo, "a");
    std::string z = "z";
    // Inserting honours the given index even in a sorted combo box, so "z" stays ahead of "a" and
    // "b", which were sorted as they were added.
    SendMessage(combo, CB_INSERTSTRING, 0, reinterpret_cast<LParam>(z.c_str()));
    EXPECT_EQ(ComboTexts(combo), (std::vector<std::string>{"z", "a", "b"}));
}

TEST_F(ListTest, OutOfRangeIndicesAnswerAnError) {
    WindowHandle combo = Item(ComboId);
    WindowHandle list = Item(ListId);
    ComboAddString(combo, "only");
    ListAddString(list, "only");
    // With one entry only index 0 is valid: -1 lies below the range, 1 is the first index past the
    // end and 7 is well beyond it.
    for (int bad : {-1, 1, 7}) {
        // Going through intptr_t widens -1 with its sign to pointer size before it becomes
        // unsigned, so the control can read it back as -1.
        auto w = static_cast<WParam>(static_cast<std::intptr_t>(bad));
        EXPECT_EQ(SendMessage(combo, CB_GETLBTEXTLEN, w, 0), CB_ERR) << bad;
        EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, w, 0), CB_ERR) << bad;
        EXPECT_EQ(SendMessage(combo, CB_SETITEMDATA, w, 5), CB_ERR) << bad;
        EXPECT_EQ(SendMessage(combo, CB_DELETESTRING, w, 0), CB_ERR) << bad;
        // For -1 the error value is also the answer when the selection is cleared on purpose, so
        // the return value alone does not tell a clear from a bad index.
        EXPECT_EQ(ComboSetCurSel(combo, bad), CB_ERR) << bad;
        EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, w, 0), LB_ERR) << bad;
        EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, w, 0), LB_ERR) << bad;
        EXPECT_EQ(ListSetCurSel(list, bad), LB_ERR) << bad;
        EXPECT_EQ(ComboGetText(combo, bad), "");
    }
    std::string text = "x";
    // With one entry, index 5 leaves a gap and is refused. The count below shows that nothing was
    // appended instead.
    EXPECT_EQ(SendMessage(combo, CB_INSERTSTRING, 5, reinterpret_cast<LParam>(text.c_str())),
              CB_ERR);
    EXPECT_EQ(ComboGetCount(combo), 1);
}

TEST_F(ListTest, ProgramSelectionSendsNothingAndMinusOneClears) {
    WindowHandle combo = Item(ComboId);
    WindowHandle list = Item(ListId);
    for (const char* text : {"a", "b"}) {
        ComboAddString(combo, text);
        ListAddString(list, text);
    }
    // Setting a selection answers the index that was selected, in contrast to the error value for
    // a bad index.
    EXPECT_EQ(ComboSetCurSel(combo, 1), 1);
    EXPECT_EQ(ListSetCurSel(list, 1), 1);
    EXPECT_EQ(ComboGetCurSel(combo), 1);
    EXPECT_EQ(ListGetCurSel(list), 1);
    ComboSetCurSel(combo, -1);
    ListSetCurSel(list, -1);
    EXPECT_EQ(ComboGetCurSel(combo), -1);
    EXPECT_EQ(ListGetCurSel(list), -1);
    EXPECT_TRUE(Events().empty());
}

TEST_F(ListTest, ChoosingAComboEntrySendsSelChangeSelEndOkCloseUp) {
    WindowHandle combo = Item(ComboId);
    for (const char* text : {"Disabled", "Addition", "Multiplication"})
        ComboAddString(combo, text);
    // Acts as the user would: opens the list, picks entry 2 and closes it. The selection change
    // comes before the confirmation, and the list closes last. The combo box takes the focus, but
    // that adds no code to the sequence.
    ChooseComboEntry(combo, 2);
    EXPECT_EQ(CodesFrom(ComboId),
              (std::vector<std::uint32_t>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
    EXPECT_EQ(ComboGetCurSel(combo), 2);
    EXPECT_FALSE(ComboIsDropped(combo));
    EXPECT_EQ(GetFocus(), combo);
    // The same entry again: the choice is still confirmed.
    Events().clear();
    // Entry 2 is already selected, so CBN_SELCHANGE is missing this time. A parent that acts only
    // on that code hears nothing of a repeated choice.
    ChooseComboEntry(combo, 2);
    EXPECT_EQ(CodesFrom(ComboId),
              (std::vector<std::uint32_t>{CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP}));
}

TEST_F(ListTest, OpeningAndClosingAComboWithoutChoosing) {
    WindowHandle combo = Item(ComboId);
    ComboAddString(combo, "a");
    OpenComboList(combo);
    EXPECT_TRUE(ComboIsDropped(combo));
    // Closing without a pick sends CBN_SELENDCANCEL in the place where a choice sends
    // CBN_SELENDOK, and the selection stays at none.
    CloseComboList(combo);
    EXPECT_FALSE(ComboIsDropped(combo));
    EXPECT_EQ(CodesFrom(ComboId),
              (std::vector<std::uint32_t>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
    EXPECT_EQ(ComboGetCurSel(combo), -1);
}

TEST_F(ListTest, FindStringMatchesAPrefixIgnoringCase) {
    WindowHandle combo = Item(ComboId);
    for (const char* text : {"Textures", "Midi Sources", "midi two"})
        ComboAddString(combo, text);
    std::string midi = "MIDI";
    // The lambda holds midi by reference and reads it on each call, so assigning "wave" below
    // changes what it searches for.
    auto find = [&](int start) {
        return SendMessage(combo, CB_FINDSTRING,
                           static_cast<WParam>(static_cast<std::intptr_t>(start)),
                           reinterpret_cast<LParam>(midi.c_str()));
    };
    // The search starts at the entry after the given index and wraps round. From -1 it begins at 0
    // and finds "Midi Sources" at 1; from 1 it finds "midi two" at 2; from 2 it wraps past
    // "Textures" and finds 1 again.
    EXPECT_EQ(find(-1), 1);
    EXPECT_EQ(find(1), 2);
    EXPECT_EQ(find(2), 1);
    midi = "wave";
    EXPECT_EQ(find(-1), CB_ERR);
}

TEST_F(ListTest, UserSelectionNotifiesOnlyWithTheNotifyStyle) {
    for (int id : {ListId, QuietListId}) {
        ListAddString(Item(id), "one");
        ListAddString(Item(id), "two");
    }
    // The same user action runs on both lists. Both selections move, so the missing event from
    // QuietListId comes from its style and not from an ignored click.
    SelectListEntry(Item(ListId), 1);
    SelectListEntry(Item(QuietListId), 1);
    EXPECT_EQ(ListGetCurSel(Item(ListId)), 1);
    EXPECT_EQ(ListGetCurSel(Item(QuietListId)), 1);
    EXPECT_EQ(EventsOf(WM_COMMAND, ListId).size(), 1u);
    EXPECT_EQ(EventsOf(WM_COMMAND, ListId)[0].Code, LBN_SELCHANGE);
    EXPECT_TRUE(EventsOf(WM_COMMAND, QuietListId).empty());
}

TEST_F(ListTest, DoubleClickSelectsThenSendsDoubleClick) {
    ListAddString(Item(ListId), "one");
    // The first click of the pair selects the entry, so a parent handling LBN_DBLCLK can already
    // rely on the current selection.
    DoubleClickListEntry(Item(ListId), 0);
    EXPECT_EQ(CodesFrom(ListId), (std::vector<std::uint32_t>{LBN_SELCHANGE, LBN_DBLCLK}));
}

TEST_F(ListTest, ArrowKeysMoveTheListSelection) {
    WindowHandle list = Item(ListId);
    for (const char* text : {"a", "b", "c"})
        ListAddString(list, text);
    // This also gives the list the focus, which the PressKey calls need, and sends the first of
    // the four events counted below.
    SelectListEntry(list, 0);
    PressKey(VK_DOWN);
    PressKey(VK_DOWN);
    // The selection is already on the last entry, 2, so this press moves nothing and sends
    // nothing. The four events are the initial selection, two moves down and Home.
    PressKey(VK_DOWN);
    EXPECT_EQ(ListGetCurSel(list), 2);
    PressKey(VK_HOME);
    EXPECT_EQ(ListGetCurSel(list), 0);
    EXPECT_EQ(EventsOf(WM_COMMAND, ListId).size(), 4u);
}

TEST_F(ListTest, ResetEmptiesAndClearsTheSelection) {
    WindowHandle list = Item(SortedListId);
    ListAddString(list, "x");
    ListSetCurSel(list, 0);
    // Removes the selection along with the entries. Index 0, valid a moment ago, is therefore
    // refused by the delete below.
    ListResetContent(list);
    EXPECT_EQ(ListGetCount(list), 0);
    EXPECT_EQ(ListGetCurSel(list), -1);
    EXPECT_EQ(ListDeleteString(list, 0), LB_ERR);
}

TEST_F(ListTest, DisabledListsIgnoreTheUser) {
    ComboAddString(Item(ComboId), "a");
    ListAddString(Item(ListId), "a");
    EnableWindow(Item(ComboId), false);
    EnableWindow(Item(ListId), false);
    // These helpers stand for the user, so a disabled control ignores them. The lists were filled
    // before being disabled, so an entry 0 does exist to be chosen.
    ChooseComboEntry(Item(ComboId), 0);
    SelectListEntry(Item(ListId), 0);
    EXPECT_EQ(ComboGetCurSel(Item(ComboId)), -1);
    EXPECT_EQ(ListGetCurSel(Item(ListId)), -1);
    EXPECT_TRUE(Events().empty());
}

} // namespace
} // namespace controls_test
