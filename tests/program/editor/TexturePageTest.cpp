// The texture page: loading from files and the clipboard, the sorted list and
// the pickers in library order, renaming and unloading.
#include "EditorProgram.h"
#include "support/MediaFiles.h"

#include "platform/UserInput.h"
#include "platform/headless/Headless.h"
#include "resources/SurfacePageTemplate.h"
#include "resources/TexturePageTemplate.h"
#include "textures/Texture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace editortest {
namespace {

using namespace texturepage;
using formats::DecodedBitmap;

using Strings = std::vector<std::string>;

// A 24-bit bitmap file of one colour.
void WriteBitmapFile(const std::filesystem::path& path, int width, int height, std::uint8_t r,
                     std::uint8_t g, std::uint8_t b) {
    // The callback ignores the pixel's coordinates, which makes the picture one flat colour
    // whatever its size.
    testmedia::WriteBytes(path, testmedia::BitmapFile(width, height, [&](int, int) {
                              return std::array<std::uint8_t, 3>{r, g, b};
                          }));
}

// Fixture that opens the texture page and feeds it bitmap files from a temporary folder. File
// choices are queued ahead of the click that opens the dialog; the results are then read from the
// page's controls and from the global texture list. The helpers look controls up through the
// current page handle, so a test that selects another tree item must call OpenTexturePage before
// using them again.
class TexturePageTest : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        folder = std::filesystem::temp_directory_path() /
                 ("vondrel-texture-page-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        OpenTexturePage();
    }
    void TearDown() override {
        // The overload with an error code does not throw, so a failed removal cannot keep the base
        // TearDown from running.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        EditorTest::TearDown();
    }

    // Also called in mid-test: leaving the "Textures" item destroys the page window, and this
    // replaces the stale handle. It returns void because ASSERT_TRUE needs that.
    void OpenTexturePage() {
        Select(RootItem("Textures"));
        page = Page("Texture Properties");
        ASSERT_TRUE(page);
    }
    WindowHandle Item(int id) const { return GetDialogItem(page, id); }
    WindowHandle List() const { return Item(TextureListBox); }
    WindowHandle NameBox() const { return Item(NameField); }
    // An empty string stands for no selection, which the control reports as a negative index.
    std::string Selected() const {
        const int index = ListGetCurSel(List());
        return index < 0 ? "" : ListGetText(List(), index);
    }
    // The choice is queued before the click because the dialog asks for its answer while the click
    // is still being handled. The file name becomes the texture's name, so tests find their
    // textures by it.
    void LoadFile(const std::string& name, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        const std::filesystem::path path = folder / name;
        WriteBitmapFile(path, 6, 5, r, g, b);
        QueueFileChoice(path.string());
        ClickButton(Item(LoadFromFileButton));
        Settle();
    }
    // Walks the library itself rather than the list box, so a test can tell a texture that is gone
    // from one that is merely not listed.
    static int TextureCount() {
        int n = 0;
        for (Texture* t = TextureList; t; t = t->Next)
            ++n;
        return n;
    }

    std::filesystem::path folder;
    WindowHandle page;
};

TEST_F(TexturePageTest, StartsEmptyWithTheNameBoxDisabled) {
    EXPECT_EQ(ListGetCount(List()), 0);
    EXPECT_EQ(GetWindowText(NameBox()), "");
    EXPECT_FALSE(IsWindowEnabled(NameBox()));
}

TEST_F(TexturePageTest, LoadsFromAFileChosenInTheFileDialog) {
    LoadFile("stripes.bmp", 255, 0, 0);
    EXPECT_EQ(ListTexts(List()), Strings{"stripes.bmp"});
    EXPECT_EQ(Selected(), "stripes.bmp");
    EXPECT_EQ(GetWindowText(NameBox()), "stripes.bmp");
    EXPECT_TRUE(IsWindowEnabled(NameBox()));
    ASSERT_EQ(TextureCount(), 1);
    EXPECT_NE(TextureList->Pixels, nullptr);
    EXPECT_EQ(TextureList->BitmapWidth, 6);
    // The texture may be wider than its bitmap: 6 pixels go into 8 here, and 3 into 4 in the
    // clipboard test.
    EXPECT_EQ(TextureList->TextureWidth, 8);
}

TEST_F(TexturePageTest, CancellingTheFileDialogLeavesAnUnnamedTextureWithoutPixels) {
    QueueFileCancel();
    ClickButton(Item(LoadFromFileButton));
    Settle();
    EXPECT_EQ(ListTexts(List()), Strings{"Unnamed"});
    EXPECT_EQ(Selected(), "Unnamed");
    ASSERT_EQ(TextureCount(), 1);
    // The texture joins the library before the dialog answers, so cancelling leaves it there
    // without pixels.
    EXPECT_EQ(TextureList->Pixels, nullptr);
}

TEST_F(TexturePageTest, LoadsTheClipboardsPicture) {
    // Four bytes for each of the 3 * 2 pixels, 24 in total.
    headless::SetClipboardBitmap(DecodedBitmap{3, 2, std::vector<std::uint8_t>(3 * 2 * 4, 200)});
    ClickButton(Item(LoadFromClipboardButton));
    Settle();
    EXPECT_EQ(Selected(), "Clipboard Data");
    ASSERT_EQ(TextureCount(), 1);
    EXPECT_NE(TextureList->Pixels, nullptr);
    EXPECT_EQ(TextureList->TextureWidth, 4);

    // An empty clipboard leaves an "Unnamed" texture as well.
    headless::SetClipboardBitmap(std::nullopt);
    ClickButton(Item(LoadFromClipboardButton));
    Settle();
    EXPECT_EQ(ListTexts(List()), (Strings{"Clipboard Data", "Unnamed"}));
    EXPECT_EQ(Selected(), "Unnamed");
    EXPECT_EQ(TextureCount(), 2);
}

TEST_F(TexturePageTest, ListSortsByNameWhilePickersKeepLibraryOrder) {
    // Loaded in reverse alphabetical order on purpose, so that sorted order and library order
    // differ. A list box index is therefore no position in the library: "a.bmp" is entry 0 here
    // but the second texture.
    LoadFile("b.bmp", 0, 0, 255);
    LoadFile("a.bmp", 0, 255, 0);
    EXPECT_EQ(ListTexts(List()), (Strings{"a.bmp", "b.bmp"}));
    EXPECT_EQ(Selected(), "a.bmp");

    Select(NewSurface());
    const WindowHandle surfacePage = Page("Surface Properties");
    ASSERT_TRUE(surfacePage);
    for (int picker : {surfacepage::FrontTexturePicker, surfacepage::BackTexturePicker})
        EXPECT_EQ(ComboTexts(GetDialogItem(surfacePage, picker)),
                  (Strings{"< none >", "b.bmp", "a.bmp"}));
}

// Each picker of the Surface page sets its own side.
TEST_F(TexturePageTest, SurfacePickersSetEachSideOnItsOwn) {
    LoadFile("red.bmp", 255, 0, 0);
    LoadFile("blue.bmp", 0, 0, 255);
    Texture* red = TextureList;
    // New textures go to the end of the library, so the second file loaded is the first one's
    // Next.
    Texture* blue = TextureList->Next;
    Select(NewSurface());
    const WindowHandle surfacePage = Page("Surface Properties");
    ASSERT_TRUE(surfacePage);
    const WindowHandle front = GetDialogItem(surfacePage, surfacepage::FrontTexturePicker);
    const WindowHandle back = GetDialogItem(surfacePage, surfacepage::BackTexturePicker);
    ASSERT_EQ(ComboTexts(back), (Strings{"< none >", "red.bmp", "blue.bmp"}));

    // Entry 0 is "< none >", which shifts the textures by one: entry 2 is the second texture,
    // blue. Both sides are checked after each choice, so a picker that wrote to the wrong side
    // would show.
    ChooseComboEntry(back, 2);
    EXPECT_EQ(SurfaceList->BackTexture, blue);
    EXPECT_EQ(SurfaceList->FrontTexture, nullptr);
    ChooseComboEntry(front, 1);
    EXPECT_EQ(SurfaceList->FrontTexture, red);
    EXPECT_EQ(SurfaceList->BackTexture, blue);
    ChooseComboEntry(back, 0);
    EXPECT_EQ(SurfaceList->BackTexture, nullptr);
    EXPECT_EQ(SurfaceList->FrontTexture, red);
}

// The program's end: closing the main window unloads the whole library.
TEST_F(TexturePageTest, ClosingTheMainWindowUnloadsEveryTexture) {
    LoadFile("one.bmp", 255, 0, 0);
    LoadFile("two.bmp", 0, 255, 0);
    ASSERT_EQ(TextureCount(), 2);
    // The textures are changes never saved: the question to save them first
    // is answered No.
    QueueMessageBoxAnswer(IDNO);
    CloseWindowByUser(MainWindow);
    // Counted before the message loop runs again: the unloading belongs to the close itself, not
    // to the quit that follows.
    EXPECT_EQ(TextureCount(), 0);
    EXPECT_EQ(testsupport::RunUntilQuit(), std::optional<int>(0));
}

TEST_F(TexturePageTest, TypingANameThenClickingUnloadRenamesAndUnloadsNothing) {
    LoadFile("first.bmp", 255, 255, 0);
    ReplaceText(NameBox(), "Sunset");
    // The click takes the focus from the name box first.
    ClickAt(CentreOf(Item(UnloadButton)));
    Settle();
    // Losing the focus commits the new name, and the renamed entry comes back unselected. By the
    // time the button acts there is no selection, so Unload has nothing to remove.
    EXPECT_EQ(ListTexts(List()), Strings{"Sunset"});
    EXPECT_EQ(Selected(), "");
    ASSERT_EQ(TextureCount(), 1);
    EXPECT_EQ(TextureList->Name, "Sunset");

    // Selected, it unloads.
    SelectListEntry(List(), 0);
    EXPECT_EQ(GetWindowText(NameBox()), "Sunset");
    ClickAt(CentreOf(Item(UnloadButton)));
    Settle();
    EXPECT_EQ(ListGetCount(List()), 0);
    EXPECT_EQ(TextureCount(), 0);
    EXPECT_EQ(GetWindowText(NameBox()), "");
    EXPECT_FALSE(IsWindowEnabled(NameBox()));
}

// The file dialog has no owner, so the editor would stay usable behind it;
// the new texture must not be unloaded (and freed) while its load waits.
TEST_F(TexturePageTest, TheEditorTakesNoInputWhileTheFileDialogIsOpen) {
    const std::filesystem::path path = folder / "late.bmp";
    WriteBitmapFile(path, 4, 4, 0, 0, 255);
    // The step runs while the dialog is open, inside the ClickButton call below, so capturing the
    // local path by reference is fine.
    QueueModalStep([&] {
        // Another item, then "Textures" again: a fresh page would list the
        // new "Unnamed" texture, ready to be unloaded.
        SelectTreeItem(Tree(), RootItem("Midi Sources"));
        SelectTreeItem(Tree(), RootItem("Textures"));
        // The steps go on without a page too, because ChooseFile must still be reached to answer
        // the dialog.
        if (const WindowHandle fresh = Page("Texture Properties")) {
            SelectListEntry(GetDialogItem(fresh, TextureListBox), 0);
            ClickButton(GetDialogItem(fresh, UnloadButton));
        }
        ChooseFile(path.string());
    });
    ClickButton(Item(LoadFromFileButton));
    Settle();
    // One texture with pixels and the file's name shows that the Unload click in the modal step
    // had no effect.
    ASSERT_EQ(TextureCount(), 1);
    EXPECT_EQ(TextureList->Name, "late.bmp");
    EXPECT_NE(TextureList->Pixels, nullptr);
    // The original page survived, so the two tree selections made behind the dialog were ignored;
    // the same selection at the end of the test does destroy it.
    EXPECT_TRUE(IsWindow(page));
    EXPECT_EQ(ListTexts(List()), Strings{"late.bmp"});
    // Afterwards the editor takes input again.
    EXPECT_TRUE(IsWindowEnabled(Hierarchy()));
    EXPECT_TRUE(IsWindowEnabled(page));
    Select(RootItem("Midi Sources"));
    EXPECT_FALSE(IsWindow(page));
}

// The surface holds a plain reference; the next frame finds it gone and
// draws that face untextured.
TEST_F(TexturePageTest, UnloadingATextureASurfaceUsesDropsItAtTheNextFrame) {
    LoadFile("red.bmp", 255, 0, 0);
    Select(NewSurface());
    const WindowHandle surfacePage = Page("Surface Properties");
    ASSERT_TRUE(surfacePage);
    ChooseComboEntry(GetDialogItem(surfacePage, surfacepage::FrontTexturePicker), 1);
    // Both sides get the texture, so the centre pixel is red whichever face the camera sees.
    ChooseComboEntry(GetDialogItem(surfacePage, surfacepage::BackTexturePicker), 1);
    ASSERT_EQ(SurfaceList->FrontTexture, TextureList);
    ASSERT_TRUE(testsupport::PumpFrames(2));
    DecodedBitmap frame = testsupport::MainFrame();
    auto centre = testsupport::PixelAt(frame, frame.Width / 2, frame.Height / 2);
    EXPECT_GT(centre[0], 40);
    // Lighting changes the brightness, so the test compares channels instead of exact colours:
    // with red at 200, green must stay below 50. The floor of 40 above rules out a black pixel.
    EXPECT_LT(centre[1], centre[0] / 4) << "textured red";

    OpenTexturePage();
    SelectListEntry(List(), 0);
    ClickAt(CentreOf(Item(UnloadButton)));
    // The references are cleared while a frame is made, so they can be checked only after frames
    // have run.
    ASSERT_TRUE(testsupport::PumpFrames(2));
    EXPECT_EQ(SurfaceList->FrontTexture, nullptr);
    EXPECT_EQ(SurfaceList->BackTexture, nullptr);
    frame = testsupport::MainFrame();
    centre = testsupport::PixelAt(frame, frame.Width / 2, frame.Height / 2);
    // Black would also have three equal channels, so the brightness is checked before the
    // equality.
    EXPECT_GT(centre[0], 40);
    EXPECT_EQ(centre[0], centre[1]) << "untextured white, lit";
    EXPECT_EQ(centre[1], centre[2]);
}

} // namespace
} // namespace editortest
