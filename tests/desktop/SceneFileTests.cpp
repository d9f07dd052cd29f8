// Scene files with the real program: Ctrl+S pressed in the view asks for a
// name in the save dialog and writes the scene, and `vondrel FILE` opens it
// at start, the editor's caption naming it.
#include "tests/desktop/DesktopHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace desktop_tests {
namespace {

namespace fs = std::filesystem;
// Runs the built program as a child process, steers it with xdotool and judges it by its window
// titles and the file it leaves on disk. The fixture prepares a folder per test process but
// launches nothing; a test calls Start itself, which fills in View, the window that keys are then
// sent to. The one test does this twice, first to write a scene and then to read it back.
constexpr int StartTimeoutMs = 10000;

class SceneFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!RequireDisplay())
            return;
        Folder = fs::temp_directory_path() / ("vondrel-desktop-scenes-" + std::to_string(getpid()));
        fs::remove_all(Folder);
        fs::create_directories(Folder);
    }
    void TearDown() override {
        Program.Stop();
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        std::error_code error;
        fs::remove_all(Folder, error);
    }
    // A failed ASSERT here returns from Start alone, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void Start(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), VONDREL_BINARY);
        ASSERT_TRUE(
            Program.Start(arguments, (Folder / "log.txt").string(), {"VONDREL_UI_SCALE=1"}));
        ASSERT_TRUE(WaitUntil([&] { return !FindWindows(Program.Pid(), "^Vondrel \\(").empty(); },
                              StartTimeoutMs))
            << "the main window did not appear";
        View = FindWindows(Program.Pid(), "^Vondrel \\(").front();
    }
    std::string EditorTitle() {
        // The pattern has no end anchor, so it finds the editor both as "Hierachy" and as
        // "Hierachy - desk.vondrel".
        const std::vector<std::string> editors = FindWindows(Program.Pid(), "^Hierachy");
        return editors.empty() ? std::string() : WindowTitle(editors.front());
    }

    fs::path Folder;
    ChildProcess Program;
    std::string View;
};

TEST_F(SceneFileTest, CtrlSInTheViewSavesUnderANameAndTheSceneOpensFromTheCommandLine) {
    if (IsSkipped())
        return;
    ASSERT_NO_FATAL_FAILURE(Start({}));
    ASSERT_TRUE(WaitUntil([&] { return EditorTitle() == "Hierachy"; }, 3000));
    ASSERT_TRUE(RunCommand("xdotool windowactivate --sync " + View + " key ctrl+s"));
    ASSERT_TRUE(WaitUntil([&] { return !FindWindows(Program.Pid(), "^Save As$").empty(); }, 5000))
        << "Ctrl+S did not ask for a name";
    const std::string dialog = FindWindows(Program.Pid(), "^Save As$").front();
    usleep(300 * 1000);
    const fs::path scene = Folder / "desk.vondrel";
    // The name is typed without an extension, yet desk.vondrel is awaited: the program has to add
    // it.
    ASSERT_TRUE(RunCommand("xdotool windowfocus --sync " + dialog + " type --delay 20 '" +
                           (Folder / "desk").string() + "'"));
    ASSERT_TRUE(RunCommand("xdotool windowfocus --sync " + dialog + " key Return"));
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(scene); }, 5000)) << "nothing was saved";
    EXPECT_TRUE(WaitUntil([&] { return EditorTitle() == "Hierachy - desk.vondrel"; }, 3000))
        << EditorTitle();
    std::ifstream file(scene);
    std::stringstream text;
    text << file.rdbuf();
    // rfind with position 0 can match only at the start, so this checks the file's opening lines.
    EXPECT_EQ(text.str().rfind("{\"format\": \"Vondrel scene\",\n\"version\": 3,", 0), 0u);
    // With the first process gone, the caption checked below can come only from the file named on
    // the command line.
    Program.Stop();

    ASSERT_NO_FATAL_FAILURE(Start({scene.string()}));
    EXPECT_TRUE(WaitUntil([&] { return EditorTitle() == "Hierachy - desk.vondrel"; }, 5000))
        << EditorTitle();
}

} // namespace
} // namespace desktop_tests
