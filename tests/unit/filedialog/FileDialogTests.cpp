// The open-file dialog, driven inside its modal loop the way a user drives it,
// in a temporary folder of its own.
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/FileDialog.h"
#include "platform/Messages.h"
#include "platform/UserInput.h"
#include "platform/Window.h"
#include "platform/WindowSystem.h"
#include "platform/headless/Headless.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace platform;
namespace fs = std::filesystem;

// What a person sees of the open dialog.
WindowHandle OpenDialog() {
    // Only the modal that TopModal reports counts: if it is of another kind, such as a message
    // box, the handle is empty even with a file dialog open below it.
    detail::ModalInfo top = detail::TopModal();
    return top.Kind == ModalKind::FileDialog ? top.Window : WindowHandle{};
}

// Counts matches from 0 in the order of GetChildren. The && lowers nth only on a child whose class
// matches, so nth = 1 passes over the first match and returns the second. With too few matches the
// handle is empty.
WindowHandle ChildOfClass(WindowHandle dialog, std::string_view className, int nth = 0) {
    for (WindowHandle child : GetChildren(dialog))
        if (GetWindowClassName(child) == className && nth-- == 0)
            return child;
    return WindowHandle{};
}

// The label must equal the button's whole text; an empty handle means that no button has it.
WindowHandle ButtonLabelled(WindowHandle dialog, std::string_view label) {
    for (WindowHandle child : GetChildren(dialog))
        if (GetWindowClassName(child) == ButtonClass && GetWindowText(child) == label)
            return child;
    return WindowHandle{};
}

// Copies the rows in the order shown, so a result stays as it was when the dialog later enters
// another folder.
std::vector<std::string> ListedEntries(WindowHandle dialog) {
    WindowHandle list = ChildOfClass(dialog, ListBoxClass);
    std::vector<std::string> entries;
    for (int i = 0; i < ListGetCount(list); ++i)
        entries.push_back(ListGetText(list, i));
    return entries;
}

// Compares the whole row, so a folder is found only with its trailing slash, as in "sub/". Gives
// -1 where no row matches.
int EntryIndex(WindowHandle dialog, std::string_view text) {
    std::vector<std::string> entries = ListedEntries(dialog);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == text)
            return static_cast<int>(i);
    return -1;
}

// The static above the list names the folder shown.
std::string FolderShown(WindowHandle dialog) {
    // Takes the first static among the children, so the folder's static must come before any
    // other.
    return GetWindowText(ChildOfClass(dialog, StaticClass));
}

std::string NameField(WindowHandle dialog) {
    return GetWindowText(ChildOfClass(dialog, EditClass));
}

// Gives each test a filled folder of its own and a Request that starts there. A test first queues
// what is to happen, with WhileOpen or one of the Queue functions, and then calls Run, which
// returns once that has ended the dialog.
class FileDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(InitializePlatform());
        // mkdtemp writes the folder's real name over the X's, so the pattern must be a writable
        // array and is read only after the call.
        char pattern[] = "/tmp/vondrel-filedialog-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        Folder = pattern;
        // The names tell the listing rules apart: both cases of the extension, a hidden file, one
        // in a subfolder, one with shell characters and one without an extension.
        for (const char* name :
             {"a.bmp", "B.BMP", "c.png", ".hidden.bmp", "sub/inner.bmp", "$(echo x).bmp", "noext"})
            Touch(name);
        fs::create_directory(Folder / "empty");
        Request.Filters = {{"Bitmap Files", "*.BMP"}, {"All Files", "*.*"}};
        Request.InitialDirectory = Folder.string();
    }
    void TearDown() override {
        ShutdownPlatform();
        // Given an error code, remove_all reports a failure there instead of throwing, so a folder
        // that cannot be removed does not fail the test.
        std::error_code error;
        fs::remove_all(Folder, error);
    }
    // The parent folders are made first, since an ofstream creates a file but not the folder it
    // lies in.
    void Touch(const fs::path& relative) {
        fs::create_directories((Folder / relative).parent_path());
        std::ofstream(Folder / relative) << "x";
    }
    std::string In(const std::string& relative) const { return (Folder / relative).string(); }
    // Blocks until the dialog ends, so every step has to be queued before. No value means that
    // nothing was chosen.
    std::optional<std::string> Run() { return ShowOpenFileDialog(Request); }
    // Queues an interaction that runs inside the dialog's loop; it must end
    // the dialog, or the test's time-out does.
    void WhileOpen(std::function<void(WindowHandle)> step) {
        // The step is copied, because WhileOpen returns before the lambda runs. What the step
        // captures by reference must live until Run has returned, as the tests' locals do.
        QueueModalStep([step] {
            WindowHandle dialog = OpenDialog();
            // A failed ASSERT leaves only this lambda: the step is skipped, and the test itself
            // goes on after Run.
            ASSERT_TRUE(dialog) << "no file dialog is open";
            step(dialog);
            // A step that leaves the dialog open has it cancelled here, so Run returns without a
            // value. After a step that ended the dialog, the window is gone, hidden or no longer
            // on top, and there is no second cancel.
            if (IsWindow(dialog) && IsWindowVisible(dialog) && OpenDialog() == dialog)
                CancelFileDialog();
        });
    }

    fs::path Folder;
    OpenFileRequest Request;
};

// Relative paths count from the folder shown and come back absolute with ".." resolved, so
// sub/../B.BMP gives B.BMP in Folder. c.png can be chosen by its path although the first filter
// does not list it.
TEST_F(FileDialogTest, TypedNamesAndPathsChooseTheirFile) {
    struct Case {
        std::string Typed;
        std::string Expected;
    };
    const Case cases[] = {
        {"a.bmp", In("a.bmp")},
        {"sub/inner.bmp", In("sub/inner.bmp")},
        {"sub/../B.BMP", In("B.BMP")},
        {In("c.png"), In("c.png")},
        // Only ever a path: nothing in it is run or expanded.
        {"$(echo x).bmp", In("$(echo x).bmp")},
    };
    for (const Case& c : cases) {
        QueueFileChoice(c.Typed);
        EXPECT_EQ(Run(), std::optional<std::string>(c.Expected)) << c.Typed;
        EXPECT_FALSE(IsModalOpen());
    }
}

// The listing leaves out .hidden.bmp although its ending matches, and c.png and noext because
// theirs do not. Files are ordered without regard to case: a.bmp comes before B.BMP.
TEST_F(FileDialogTest, OpensWithCaptionFiltersAndTheFirstFilterListing) {
    WhileOpen([&](WindowHandle dialog) {
        EXPECT_EQ(GetWindowText(dialog), "Open");
        EXPECT_EQ(FolderShown(dialog), Folder.string());
        WindowHandle filters = ChildOfClass(dialog, ComboBoxClass);
        // The entries are read by index next, so a wrong count ends the step here.
        ASSERT_EQ(ComboGetCount(filters), 2);
        EXPECT_EQ(ComboGetText(filters, 0), "Bitmap Files");
        EXPECT_EQ(ComboGetText(filters, 1), "All Files");
        EXPECT_EQ(ComboGetCurSel(filters), 0);
        // Folders first, then the files that match *.BMP in any case.
        EXPECT_EQ(
            ListedEntries(dialog),
            (std::vector<std::string>{"..", "empty/", "sub/", "$(echo x).bmp", "a.bmp", "B.BMP"}));
        EXPECT_EQ(GetFocus(), ChildOfClass(dialog, EditClass));
    });
    // The step chose nothing, so WhileOpen cancelled the dialog.
    EXPECT_EQ(Run(), std::nullopt);
}

// Here *.* also takes a name without a dot, so noext appears, while .hidden.bmp stays out. The
// folders are listed under either filter.
TEST_F(FileDialogTest, ChoosingAllFilesListsEveryFile) {
    WhileOpen([&](WindowHandle dialog) {
        ChooseComboEntry(ChildOfClass(dialog, ComboBoxClass), 1);
        EXPECT_EQ(ListedEntries(dialog),
                  (std::vector<std::string>{"..", "empty/", "sub/", "$(echo x).bmp", "a.bmp",
                                            "B.BMP", "c.png", "noext"}));
    });
    EXPECT_EQ(Run(), std::nullopt);
}

TEST_F(FileDialogTest, SelectingAFileInTheListPutsItsNameInTheField) {
    WhileOpen([&](WindowHandle dialog) {
        SelectListEntry(ChildOfClass(dialog, ListBoxClass), EntryIndex(dialog, "B.BMP"));
        EXPECT_EQ(NameField(dialog), "B.BMP");
        // A folder's entry leaves the field alone.
        SelectListEntry(ChildOfClass(dialog, ListBoxClass), EntryIndex(dialog, "sub/"));
        EXPECT_EQ(NameField(dialog), "B.BMP");
        // The file is selected again so that OK is pressed with a file's row current, since OK on
        // a folder's row can enter the folder.
        SelectListEntry(ChildOfClass(dialog, ListBoxClass), EntryIndex(dialog, "B.BMP"));
        ClickButton(ButtonLabelled(dialog, "OK"));
    });
    EXPECT_EQ(Run(), std::optional<std::string>(In("B.BMP")));
}

// One dialog serves the whole walk. Entering a folder refills the same list box, so its handle
// stays good while each index is looked up anew. The last double-click is on a file and ends the
// dialog.
TEST_F(FileDialogTest, DoubleClicksEnterFoldersAndChooseFiles) {
    WhileOpen([&](WindowHandle dialog) {
        WindowHandle list = ChildOfClass(dialog, ListBoxClass);
        DoubleClickListEntry(list, EntryIndex(dialog, "sub/"));
        EXPECT_EQ(FolderShown(dialog), In("sub"));
        EXPECT_EQ(ListedEntries(dialog), (std::vector<std::string>{"..", "inner.bmp"}));
        DoubleClickListEntry(list, EntryIndex(dialog, ".."));
        EXPECT_EQ(FolderShown(dialog), Folder.string());
        DoubleClickListEntry(list, EntryIndex(dialog, "sub/"));
        DoubleClickListEntry(list, EntryIndex(dialog, "inner.bmp"));
    });
    EXPECT_EQ(Run(), std::optional<std::string>(In("sub/inner.bmp")));
}

TEST_F(FileDialogTest, TypingAFolderOrPressingOkOnOneEntersIt) {
    WhileOpen([&](WindowHandle dialog) {
        ChooseFile("sub");
        // The steps that follow need this dialog still open, so the step stops here if it is not.
        ASSERT_EQ(OpenDialog(), dialog) << "a folder is entered, not chosen";
        EXPECT_EQ(FolderShown(dialog), In("sub"));
        EXPECT_EQ(NameField(dialog), "");
        ChooseFile(Folder.string() + "/");
        EXPECT_EQ(FolderShown(dialog), Folder.string());
        SelectListEntry(ChildOfClass(dialog, ListBoxClass), EntryIndex(dialog, "empty/"));
        ClickButton(ButtonLabelled(dialog, "OK"));
        EXPECT_EQ(FolderShown(dialog), In("empty"));
        EXPECT_EQ(ListedEntries(dialog), std::vector<std::string>{".."});
        // Counts from the folder now shown, empty, so the parent's a.bmp is the one chosen.
        ChooseFile("../a.bmp");
    });
    EXPECT_EQ(Run(), std::optional<std::string>(In("a.bmp")));
}

TEST_F(FileDialogTest, CancelAndCloseChooseNothing) {
    QueueFileCancel();
    EXPECT_EQ(Run(), std::nullopt);
    WhileOpen([](WindowHandle dialog) {
        // The field holds a name that could be chosen, so the result shows that closing the window
        // drops it.
        TypeText(ChildOfClass(dialog, EditClass), "a.bmp");
        CloseWindowByUser(dialog);
    });
    EXPECT_EQ(Run(), std::nullopt);
    // Escape presses Cancel.
    WhileOpen([](WindowHandle) { PressKey(VK_ESCAPE); });
    EXPECT_EQ(Run(), std::nullopt);
}

TEST_F(FileDialogTest, EnterInTheFieldPressesOk) {
    WhileOpen([](WindowHandle dialog) {
        TypeText(ChildOfClass(dialog, EditClass), "a.bmp");
        PressKey(VK_RETURN);
    });
    EXPECT_EQ(Run(), std::optional<std::string>(In("a.bmp")));
}

TEST_F(FileDialogTest, MissingFilesAndFoldersAreToldAndTheDialogStaysOpen) {
    struct Case {
        std::string Typed;
        std::string Mentioned;
    };
    // For nowhere/x.bmp the message names the missing folder, not the file. The text with the
    // semicolon is one file name, although a.bmp exists, and /dev/null is refused although it
    // exists.
    const Case cases[] = {
        {"missing.bmp", In("missing.bmp")},
        {"nowhere/x.bmp", In("nowhere")},
        {"a.bmp; rm -rf x", In("a.bmp; rm -rf x")},
        {"/dev/null", "/dev/null"},
    };
    for (const Case& c : cases) {
        // The record grows over the whole test, so each case is judged by what it adds to this
        // count.
        std::size_t shownBefore = headless::ShownMessageBoxes().size();
        bool stayedOpen = false;
        WhileOpen([&](WindowHandle dialog) {
            ChooseFile(c.Typed);
            // Read inside the step, before WhileOpen cancels the dialog.
            stayedOpen = OpenDialog() == dialog && IsWindowVisible(dialog);
        });
        // Queued after the step because the box it answers opens while that step is running, from
        // within ChooseFile.
        QueueMessageBoxAnswer(IDOK);
        EXPECT_EQ(Run(), std::nullopt) << c.Typed;
        EXPECT_TRUE(stayedOpen) << c.Typed;
        std::vector<headless::ShownMessageBox> shown = headless::ShownMessageBoxes();
        ASSERT_EQ(shown.size(), shownBefore + 1) << c.Typed;
        EXPECT_EQ(shown.back().Caption, "Open");
        EXPECT_NE(shown.back().Text.find(c.Mentioned), std::string::npos) << shown.back().Text;
        EXPECT_TRUE(shown.back().HadOwner);
    }
}

// The first name lies in a folder that exists, so only the file's check has to be off. The second
// names a missing folder too, so the folder's check is turned off as well.
TEST_F(FileDialogTest, WithoutMustExistAMissingFileIsChosen) {
    Request.FileMustExist = false;
    QueueFileChoice("new.bmp");
    EXPECT_EQ(Run(), std::optional<std::string>(In("new.bmp")));
    Request.PathMustExist = false;
    QueueFileChoice("nowhere/new.bmp");
    EXPECT_EQ(Run(), std::optional<std::string>(In("nowhere/new.bmp")));
}

TEST_F(FileDialogTest, StartsInTheFolderChosenLastUnlessOneIsGiven) {
    QueueFileChoice("sub/inner.bmp");
    // This choice is what makes sub the folder chosen last, so without it the rest would test
    // nothing.
    ASSERT_TRUE(Run());
    Request.InitialDirectory.clear();
    std::string started;
    WhileOpen([&](WindowHandle dialog) { started = FolderShown(dialog); });
    Run();
    EXPECT_EQ(started, In("sub"));
    // sub is still the folder chosen last, so empty shows that a folder given in the request comes
    // first.
    Request.InitialDirectory = In("empty");
    WhileOpen([&](WindowHandle dialog) { started = FolderShown(dialog); });
    Run();
    EXPECT_EQ(started, In("empty"));
}

TEST_F(FileDialogTest, AStartFolderThatIsGoneFallsBackToHome) {
    // HOME is neither Folder nor the folder asked for, so a start in sub can only come from HOME.
    setenv("HOME", In("sub").c_str(), 1);
    Request.InitialDirectory = In("gone");
    std::string started;
    WhileOpen([&](WindowHandle dialog) { started = FolderShown(dialog); });
    Run();
    EXPECT_EQ(started, In("sub"));
}

// HOME counts only while it names an existing folder: both an unset HOME and one that points to a
// missing folder give the current folder.
TEST_F(FileDialogTest, DefaultStartIsHomeElseTheCurrentFolder) {
    setenv("HOME", Folder.c_str(), 1);
    EXPECT_EQ(DefaultStartDirectory(), Folder.string());
    unsetenv("HOME");
    EXPECT_EQ(DefaultStartDirectory(), fs::current_path().string());
    setenv("HOME", In("gone").c_str(), 1);
    EXPECT_EQ(DefaultStartDirectory(), fs::current_path().string());
}

TEST_F(FileDialogTest, TheTopFolderHasNoParentEntry) {
    Request.InitialDirectory = "/";
    std::vector<std::string> entries;
    WhileOpen([&](WindowHandle dialog) { entries = ListedEntries(dialog); });
    Run();
    // front() needs at least one row. The other listings put ".." first, so looking at the first
    // row is enough.
    ASSERT_FALSE(entries.empty());
    EXPECT_NE(entries.front(), "..");
}

// A trailing slash does not make the last component empty: /home/user/folder/ gives folder.
TEST(FileTitle, IsTheLastPathComponent) {
    const std::pair<const char*, const char*> cases[] = {
        {"/home/user/pictures/Sky.BMP", "Sky.BMP"},
        {"Sky.bmp", "Sky.bmp"},
        {"/home/user/folder/", "folder"},
        {"", ""},
    };
    for (auto [path, title] : cases)
        EXPECT_EQ(FileTitle(path), title) << path;
}

// Typing over the proposed name replaces the name and keeps its extension.
TEST_F(FileDialogTest, SaveAsTypingReplacesTheProposedNameButItsExtension) {
    struct Case {
        std::string Proposed;
        std::string Typed;
        std::string Chosen;
    };
    // Only the part before the last dot is replaced, so archive.tar.gz with x typed gives x.gz. A
    // dot at the very start begins no extension, so .hidden goes whole.
    const Case cases[] = {
        {"show.vondrel", "reopen", "reopen.vondrel"},
        {"archive.tar.gz", "x", "x.gz"},
        // Without an extension the whole name goes.
        {"noext", "new", "new"},
        {".hidden", "seen", "seen"},
    };
    // Most of the chosen names are not on the disk, so the check for a missing file is off.
    Request.FileMustExist = false;
    for (const Case& c : cases) {
        Request.InitialFileName = c.Proposed;
        WhileOpen([&](WindowHandle dialog) {
            // No control is named here: the dialog itself must open with the focus in the name
            // field and the replaceable part selected.
            TypeIntoFocus(c.Typed);
            ClickButton(ButtonLabelled(dialog, "Save"));
        });
        EXPECT_EQ(ShowSaveFileDialog(Request), std::optional<std::string>(In(c.Chosen)))
            << c.Proposed;
    }
}

} // namespace
