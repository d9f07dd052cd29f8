// The open-file dialog in a process of its own, used with the mouse and the
// keyboard as a person uses it; the process prints what was chosen.
#include "tests/desktop/DesktopHarness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace desktop_tests {
namespace {

namespace fs = std::filesystem;

// The dialog's layout in dialog units, as its template gives it; at UI scale
// 1 a unit is 1.5 pixels across and 1.625 down.
int Px(double du) {
    return static_cast<int>(du * 6.0 / 4.0 + 0.5);
}
int Py(double du) {
    return static_cast<int>(du * 13.0 / 8.0 + 0.5);
}
struct Spot {
    int X, Y;
};
const Spot NameField{Px(55 + 72), Py(124 + 6)};
const Spot OkButton{Px(210 + 22), Py(123 + 7)};
const Spot CancelButton{Px(210 + 22), Py(140 + 7)};
const Spot FilterBox{Px(55 + 72), Py(141 + 7)};
constexpr int RowHeight = 16;
// The list's rows start inside its two-pixel frame.
Spot Row(int visibleRow) {
    return Spot{Px(5 + 60), Py(18) + 2 + RowHeight * visibleRow + RowHeight / 2};
}
// The open filter list hangs below the one-line box.
Spot FilterRow(int row) {
    return Spot{FilterBox.X, Py(141) + Py(14) + 1 + RowHeight * row + RowHeight / 2};
}
// The list's scroll bar along its right edge.
const int ScrollBarX = Px(5 + 250) - 2 - 8;
const Spot DownArrow{ScrollBarX, Py(18 + 100) - 2 - 8};

class FileDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!RequireDisplay())
            return;
        Folder = fs::temp_directory_path() / ("vondrel-open-" + std::to_string(getpid()));
        fs::remove_all(Folder);
        fs::create_directories(Folder / "sub");
        for (const char* name : {"a.bmp", "B.BMP", "c.png", "sub/d.bmp"})
            std::ofstream(Folder / name) << "BM";
    }
    void TearDown() override {
        Dialog.Stop();
        std::error_code error;
        fs::remove_all(Folder, error);
    }

    std::string LogPath() const { return (Folder / "chosen.log").string(); }
    std::string LogText() const {
        std::ifstream log(LogPath());
        return std::string(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
    }

    // Starts the program with the dialog on the test folder and waits for it.
    void Open() {
        ASSERT_TRUE(Dialog.Start({VONDREL_HELPER_BINARY, "open-file", Folder.string()}, LogPath(),
                                 {"VONDREL_UI_SCALE=1"}));
        ASSERT_TRUE(WaitUntil([&] { return !FindWindows(Dialog.Pid(), "^Open$").empty(); }, 20000))
            << "the dialog did not appear; the program said: " << LogText();
        Window = FindWindows(Dialog.Pid(), "^Open$").front();
        // Let the first frame be drawn before anything is sent to it.
        usleep(300 * 1000);
    }

    // The pointer goes there first, then the buttons, so a click that closes
    // the dialog leaves xdotool nothing to look up.
    void MoveTo(Spot at) {
        ASSERT_TRUE(RunCommand("xdotool mousemove --window " + Window + " " + std::to_string(at.X) +
                               " " + std::to_string(at.Y)));
        usleep(50 * 1000);
    }
    void Click(Spot at, int times = 1) {
        ASSERT_NO_FATAL_FAILURE(MoveTo(at));
        ASSERT_TRUE(
            RunCommand("xdotool click --repeat " + std::to_string(times) + " --delay 80 1"));
        usleep(150 * 1000);
    }
    void Wheel(Spot at, int button, int notches) {
        ASSERT_NO_FATAL_FAILURE(MoveTo(at));
        ASSERT_TRUE(RunCommand("xdotool click --repeat " + std::to_string(notches) +
                               " --delay 80 " + std::to_string(button)));
        usleep(150 * 1000);
    }
    void Type(const std::string& text) {
        ASSERT_TRUE(
            RunCommand("xdotool windowfocus --sync " + Window + " type --delay 20 '" + text + "'"));
    }
    void Key(const std::string& key) {
        ASSERT_TRUE(RunCommand("xdotool windowfocus --sync " + Window + " key " + key));
    }

    // What the program printed once it ended.
    std::string Chosen() {
        std::optional<int> code = Dialog.WaitForExit(5000);
        if (!code)
            return "(the dialog is still open)";
        std::ifstream log(LogPath());
        std::string line;
        std::getline(log, line);
        if (*code != 0)
            return "(exit code " + std::to_string(*code) + "; the program said: " + LogText() + ")";
        return line;
    }
    std::string InFolder(const std::string& name) const { return (Folder / name).string(); }

    fs::path Folder;
    ChildProcess Dialog;
    std::string Window;
};

TEST_F(FileDialogTest, ANameTypedIntoTheFieldAndEnterChoosesThatFile) {
    if (IsSkipped())
        return;
    ASSERT_NO_FATAL_FAILURE(Open());
    Type("B.BMP");
    Key("Return");
    EXPECT_EQ(Chosen(), InFolder("B.BMP"));
}

TEST_F(FileDialogTest, ANameTypedAfterClickingTheFieldAndOkChoosesThatFile) {
    if (IsSkipped())
        return;
    ASSERT_NO_FATAL_FAILURE(Open());
    Click(NameField);
    Type("a.bmp");
    Click(OkButton);
    EXPECT_EQ(Chosen(), InFolder("a.bmp"));
}

// The name field shares the CLIPBOARD selection with other programs: it
// pastes what xclip offers, and xclip reads back what it copies.
TEST_F(FileDialogTest, TheNameFieldPastesFromAndCopiesToOtherPrograms) {
    if (IsSkipped())
        return;
    std::string offered = (Folder / "offered.txt").string();
    std::ofstream(offered) << "c.png";
    ChildProcess owner;
    ASSERT_TRUE(owner.Start({"xclip", "-selection", "clipboard", "-quiet", "-i", offered},
                            (Folder / "xclip.log").string()));
    ASSERT_TRUE(WaitUntil(
        [] {
            auto held = RunCommand("timeout 2 xclip -selection clipboard -o 2>/dev/null");
            return held && *held == "c.png";
        },
        5000));
    ASSERT_NO_FATAL_FAILURE(Open());
    Type("a.bmp");
    Key("ctrl+a");
    Key("ctrl+v");
    Type(" x");
    // Read back by another program: a double click past the end takes the
    // last word, a triple click (after a pause, so it starts a new row of
    // clicks) the whole text.
    auto copiedAfter = [&](int clicks, const std::string& expected) {
        Click(NameField, clicks);
        Key("ctrl+c");
        std::optional<std::string> copied;
        EXPECT_TRUE(WaitUntil(
            [&] {
                copied = RunCommand("timeout 2 xclip -selection clipboard -o 2>/dev/null");
                return copied && *copied == expected;
            },
            5000))
            << clicks << " clicks copied " << (copied ? *copied : "(nothing)");
        usleep(800 * 1000);
    };
    copiedAfter(2, "x");
    copiedAfter(3, "c.png x");
    Key("BackSpace");
    Key("ctrl+v");
    Key("BackSpace");
    Key("BackSpace");
    Key("Return");
    EXPECT_EQ(Chosen(), InFolder("c.png"));
}

TEST_F(FileDialogTest, AFolderTypedIntoTheFieldIsEnteredAndANameThereChosen) {
    if (IsSkipped())
        return;
    ASSERT_NO_FATAL_FAILURE(Open());
    Type(InFolder("sub"));
    Key("Return");
    usleep(200 * 1000);
    Type("d.bmp");
    Key("Return");
    EXPECT_EQ(Chosen(), InFolder("sub/d.bmp"));
}

// The list holds "..", "sub/", then the bitmaps a.bmp and B.BMP; c.png is
// filtered out until "All Files" is chosen.
TEST_F(FileDialogTest, AFileSelectedInTheListAndOkIsChosen) {
    if (IsSkipped())
        return;
    ASSERT_NO_FATAL_FAILURE(Open());
    Click(Row(3));
    Click(OkButton);
    EXPECT_EQ(Chosen(), InFolder("B.BMP"));
}

TEST_F(FileDialogTest, ADoubleClickedFolderIsEnteredAndItsFileChosen) {
    if (IsSkipped())
        return;
    ASSERT_NO_FATAL_FAILURE(Open());
    Click(Row(1), 2);
    usleep(200 * 1000);
    // Now "..", then d.bmp.
    Click(Row(1));
    Click(OkButton);
    EXPECT_EQ(Chosen(), InFolder("sub/d.bmp"));
}

TEST_F(FileDialogTest, AllFilesShowsTheOtherFiles) {
    if (IsSkipped())
        return;
    ASSERT_NO_FATAL_FAILURE(Open());
    Click(FilterBox);
    Click(FilterRow(1));
    // "..", "sub/", a.bmp, B.BMP, c.png
    Click(Row(4));
    Click(OkButton);
    EXPECT_EQ(Chosen(), InFolder("c.png"));
}

TEST_F(FileDialogTest, CancelAndEscapeChooseNothing) {
    if (IsSkipped())
        return;
    ASSERT_NO_FATAL_FAILURE(Open());
    Click(Row(2));
    Click(CancelButton);
    EXPECT_EQ(Chosen(), "cancelled");
    ASSERT_NO_FATAL_FAILURE(Open());
    Key("Escape");
    EXPECT_EQ(Chosen(), "cancelled");
}

// A folder of more files than the list shows: the wheel and the scroll bar
// bring the others into view, and a click then picks what is shown there.
class LongFolderTest : public FileDialogTest {
  protected:
    void SetUp() override {
        FileDialogTest::SetUp();
        if (IsSkipped())
            return;
        for (int i = 0; i < 40; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "f%02d.bmp", i);
            std::ofstream(Folder / name) << "BM";
        }
    }
    // Rows: "..", "sub/", a.bmp, B.BMP, f00.bmp ... f39.bmp.
    std::string File(int row) const {
        char name[16];
        std::snprintf(name, sizeof name, "f%02d.bmp", row - 4);
        return InFolder(name);
    }
};

TEST_F(LongFolderTest, TheWheelScrollsThreeRowsANotch) {
    if (IsSkipped())
        return;
    ASSERT_NO_FATAL_FAILURE(Open());
    Wheel(Row(4), 5, 4); // down 12 rows
    Wheel(Row(4), 4, 1); // up 3
    Click(Row(0));
    Click(OkButton);
    EXPECT_EQ(Chosen(), File(9));
}

TEST_F(LongFolderTest, TheScrollBarsArrowsAndTrackScroll) {
    if (IsSkipped())
        return;
    ASSERT_NO_FATAL_FAILURE(Open());
    Click(DownArrow, 3);
    // Just above the arrow the track lies below the thumb: one page down.
    Click(Spot{DownArrow.X, DownArrow.Y - 16});
    Click(Row(0));
    Click(OkButton);
    int visible = (Py(100) - 4) / RowHeight;
    EXPECT_EQ(Chosen(), File(3 + visible));
}

TEST_F(LongFolderTest, DraggingTheThumbToTheEndShowsTheLastFiles) {
    if (IsSkipped())
        return;
    ASSERT_NO_FATAL_FAILURE(Open());
    Spot thumb{ScrollBarX, Py(18) + 2 + 16 + 4};
    ASSERT_TRUE(RunCommand("xdotool mousemove --window " + Window + " " + std::to_string(thumb.X) +
                           " " + std::to_string(thumb.Y) +
                           " mousedown 1 sleep 0.1 mousemove_relative 0 60 sleep 0.1 "
                           "mousemove_relative 0 400 sleep 0.1 mouseup 1"));
    usleep(150 * 1000);
    int visible = (Py(100) - 4) / RowHeight;
    Click(Row(visible - 1));
    Click(OkButton);
    EXPECT_EQ(Chosen(), File(43));
}

} // namespace
} // namespace desktop_tests
