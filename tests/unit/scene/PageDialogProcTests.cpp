// Every property page reaches its object through the page's user data.
#include "SceneTestObjects.h"

#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "scene/PageDialogProc.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// PageProc's fixed result of 7 is neither 0 nor 1, so reading 7 back shows that the answer came
// from this override.
class RecordingEffect : public ConstantEffect {
  public:
    RecordingEffect() : ConstantEffect(MethodAddition, 0) {}
    platform::LResult PageProc(platform::WindowHandle page, platform::Message message,
                               platform::WParam, platform::LParam lParam) override {
        if (message == platform::WM_INITDIALOG)
            InitParams.push_back(lParam);
        Page = page;
        return 7;
    }
    std::vector<platform::LParam> InitParams;
    platform::WindowHandle Page;
};

class PageDialog : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(platform::InitializePlatform()); }
    void TearDown() override { platform::ShutdownPlatform(); }
    platform::DialogTemplate Template{.Id = 110, .Caption = "Page", .Width = 50, .Height = 40, .Controls = {}};
};

TEST_F(PageDialog, ForwardsToTheObjectAndKeepsItAcrossRefreshes) {
    RecordingEffect effect;
    // The object travels as an integer: this one value is the creation parameter, the page's user
    // data and the first entry of InitParams.
    const platform::LParam object = TreeDatumOf(&effect);
    const platform::WindowHandle page = platform::CreateDialogFromTemplate(
        Template, platform::WindowHandle{}, PageDialogProc, object);
    ASSERT_TRUE(page);
    EXPECT_EQ(effect.Page, page);
    EXPECT_EQ(platform::GetWindowUserData(page), object);

    // This second init message carries 0 instead of the object. The 7 shows that it still reached
    // the effect, so the procedure must take the object from the user data and not overwrite it
    // with the 0.
    EXPECT_EQ(platform::SendMessage(page, platform::WM_INITDIALOG, 0, 0), 7);
    EXPECT_EQ(platform::GetWindowUserData(page), object);
    EXPECT_EQ(effect.InitParams, (std::vector<platform::LParam>{object, 0}));

    // Detached before its object goes: the page stops forwarding.
    platform::SetWindowUserData(page, 0);
    // With user data 0 there is no object to forward to, so the procedure answers 0 rather than
    // the effect's 7.
    EXPECT_EQ(PageDialogProc(page, platform::WM_COMMAND, 1, 0), 0);
    EXPECT_EQ(effect.InitParams.size(), 2u);
    platform::DestroyWindowObject(page);
}

} // namespace
