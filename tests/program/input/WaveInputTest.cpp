// Wave inputs through the "Wave Sources" page and the pickers, with blocks
// of samples fed from a thread of the test's own.
#include "InputProgram.h"

#include <ostream>

#include "input/WaveInputPickers.h"

#include <array>
#include <atomic>
#include <cmath>

namespace inputtest {
namespace {

using Block = std::array<std::uint8_t, WaveBlockBytes>;

// Even samples are low and odd ones high, so each neighbouring pair within a block differs by high
// - low. With 120 and 136, every sample lies 8 from the silent level of 128 and every step is 16.
Block Alternating(std::uint8_t low, std::uint8_t high) {
    Block block{};
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = i % 2 ? high : low;
    return block;
}

// Ids 0, 1, 2 in that order; the page sorts them by name.
class WaveInputTest : public InputTest {
  protected:
    void SetUpInputs() override {
        // A name's position here is both its device id and the index the headless calls take:
        // "Zeta Mic" is 0, "Alpha Line" 1 and "Mid Capture" 2. The sorted page puts them in
        // another order, so a mix-up of list position and id shows.
        headless::SetWaveInputs({"Zeta Mic", "Alpha Line", "Mid Capture"});
    }

    // Enables the named input through the page; answers the page.
    WindowHandle Enable(const std::string& name) {
        // The click toggles the box, so this enables only an input that is off. Whether the
        // capture really started is left for the caller to check, which the failure cases rely on.
        const WindowHandle page = OpenSourcesPage("Wave Sources");
        ChooseSource(page, name);
        ClickEnabled(page);
        return page;
    }
    // Answers null for an id without a record. The tests use the result directly, so they may only
    // ask for ids set in SetUpInputs.
    static WaveInputDevice* RecordOf(std::uint32_t id) {
        for (WaveInputDevice* r = WaveInputList; r; r = r->Next)
            if (r->DeviceId == id)
                return r;
        return nullptr;
    }
    // Answers true only if every block was taken. The feeding call stands before "&& fed", so the
    // remaining blocks are still offered after one is refused. Writing to the local from the other
    // thread works because OnDeviceThread joins before it returns.
    static bool Feed(std::size_t index, const Block& block, int times = 1) {
        bool fed = true;
        OnDeviceThread([&] {
            for (int i = 0; i < times; ++i)
                fed = headless::FeedWaveBlock(index, block.data()) && fed;
        });
        return fed;
    }
    // Pairs of frequency and duration, which unlike the tones themselves can be compared with a
    // list written out in a test.
    static std::vector<std::pair<int, int>> Tones() {
        std::vector<std::pair<int, int>> tones;
        for (const headless::Tone& tone : headless::PlayedTones())
            tones.emplace_back(tone.FrequencyHz, tone.DurationMs);
        return tones;
    }
};

TEST_F(WaveInputTest, PageListsInputsByNameAndTickingCapturesTheChosenOne) {
    const WindowHandle page = OpenSourcesPage("Wave Sources");
    ASSERT_TRUE(page);
    EXPECT_EQ(ListTexts(GetDialogItem(page, SourceList)),
              (std::vector<std::string>{"Alpha Line", "Mid Capture", "Zeta Mic"}));
    EXPECT_FALSE(Ticked(page));
    ChooseSource(page, "Alpha Line");
    ClickEnabled(page);
    EXPECT_TRUE(Ticked(page));
    // The record's own device, not the first one.
    EXPECT_TRUE(headless::WaveInputStarted(1));
    EXPECT_FALSE(headless::WaveInputStarted(0));
    // Not started could also mean opened and stopped again; the count of 0 shows the first device
    // was never touched.
    EXPECT_EQ(headless::WaveInputOpenCount(0), 0);
    EXPECT_EQ(RecordOf(1)->Enabled.load(), 1);
    // Choosing another entry shows its state.
    ChooseSource(page, "Zeta Mic");
    EXPECT_FALSE(Ticked(page));
    ChooseSource(page, "Alpha Line");
    EXPECT_TRUE(Ticked(page));
}

TEST_F(WaveInputTest, FedSoundReachesTheEstimateAndTheTitle) {
    Enable("Mid Capture");
    // Sixteen blocks fill the whole measured history, so the estimate comes from this sound alone.
    ASSERT_TRUE(Feed(2, Alternating(120, 136), 16));
    // The blocks arrive on another thread while the title belongs to the main window, so the test
    // runs the loop until it changes, for up to 5 seconds.
    EXPECT_TRUE(testsupport::PumpUntilFor([] { return GetWindowText(MainWindow) == "6333"; }, 5))
        << GetWindowText(MainWindow);
    // Each block has 63 steps of 16 over 64 samples lying 8 from silence: 1008 / 512 = 1.96875,
    // times 3216.990208 gives 6333.449472. Steps between one block and the next are not counted.
    EXPECT_NEAR(RecordOf(2)->EstimatedFrequency.load(), 6333.449472, 1e-6);
    // The next size change writes the size title again.
    ResizeClientByUser(MainWindow, 200, 150);
    Settle();
    EXPECT_EQ(GetWindowText(MainWindow), "Vondrel (201, 151)");
}

TEST_F(WaveInputTest, UntickingStopsAtTheNextBufferWithALowAndAHighBeepForEach) {
    const WindowHandle page = Enable("Alpha Line");
    ASSERT_TRUE(Feed(1, Alternating(120, 136), 16));
    // Unticking clears the box at once but only asks for the stop; the capture itself ends when a
    // buffer comes back.
    ClickEnabled(page);
    EXPECT_FALSE(Ticked(page));
    Settle();
    EXPECT_TRUE(Tones().empty()) << "no buffer came back yet";
    // The buffer that comes back is measured once more, then the stop runs.
    ASSERT_TRUE(Feed(1, Alternating(127, 129)));
    // Waits for the eighth tone, then settles, so that the exact comparison below would also catch
    // a ninth.
    ASSERT_TRUE(testsupport::PumpUntilFor([] { return headless::PlayedTones().size() >= 8; }, 5));
    Settle();
    const std::vector<std::pair<int, int>> expected = {{100, 100},  {1000, 100}, {100, 100},
                                                       {1000, 100}, {100, 100},  {1000, 100},
                                                       {100, 100},  {1000, 100}};
    EXPECT_EQ(Tones(), expected);
    EXPECT_FALSE(headless::WaveInputStarted(1));
    // A stopped input refuses blocks, and that refusal is what Feed reports here.
    EXPECT_FALSE(Feed(1, Alternating(0, 255)));
    // The extra block of 127 and 129 does not move the estimate: its steps of 2 over distances of
    // 1 give the same ratio as steps of 16 over distances of 8.
    EXPECT_NEAR(RecordOf(1)->EstimatedFrequency.load(), 6333.449472, 1e-6);
    // Ticking again opens the input anew, from the kept history.
    ClickEnabled(page);
    EXPECT_TRUE(Ticked(page));
    // The count runs over the whole test: one open from the first tick and one from this one.
    EXPECT_EQ(headless::WaveInputOpenCount(1), 2);
    EXPECT_TRUE(Feed(1, Alternating(120, 136)));
}

// The buffer that comes back after unticking still counts: its sound moves
// the estimate and the title before the capture stops.
TEST_F(WaveInputTest, TheBufferAfterUntickingIsMeasuredOnceMore) {
    const WindowHandle page = Enable("Alpha Line");
    ASSERT_TRUE(Feed(1, Alternating(120, 136), 16));
    ClickEnabled(page);
    Block halves{};
    for (std::size_t i = 0; i < halves.size(); ++i)
        halves[i] = i < 32 ? 144 : 112;
    // The history holds sixteen blocks, so this one pushes out the oldest block of the alternation
    // and fifteen remain.
    ASSERT_TRUE(Feed(1, halves));
    // Fifteen blocks of the alternation and this one: one jump of 32, every
    // sample 16 from silence.
    const double amplitude = 15 * 64 * 8 + 64 * 16;
    const double slope = 15 * 63 * 16 + 32;
    // The amplitude is 7680 + 1024 = 8704 and the slope 15120 + 32 = 15152. Their ratio, about
    // 1.7408, times the factor gives about 5600.17, which the title shows as 5600.
    EXPECT_NEAR(RecordOf(1)->EstimatedFrequency.load(), slope / amplitude * 3216.990208, 1e-6);
    EXPECT_TRUE(testsupport::PumpUntilFor([] { return GetWindowText(MainWindow) == "5600"; }, 5))
        << GetWindowText(MainWindow);
    ASSERT_TRUE(testsupport::PumpUntilFor([] { return headless::PlayedTones().size() >= 8; }, 5));
    EXPECT_FALSE(headless::WaveInputStarted(1));
}

// Ticked and unticked again before any buffer came back: the capture still
// stops, with its beeps, and a new tick opens a fresh one.
TEST_F(WaveInputTest, TickingWhileStoppingReopensAfterTheBeeps) {
    const WindowHandle page = Enable("Alpha Line");
    // This click asks for the stop and the next one ticks again. No block is fed between them, so
    // the second tick cannot count on a returning buffer to finish the stop.
    ClickEnabled(page);
    ClickEnabled(page);
    EXPECT_TRUE(Ticked(page));
    // All eight beeps have sounded by the time the second click settles, so the old capture was
    // stopped in full before the new one opened.
    EXPECT_EQ(Tones().size(), 8u);
    EXPECT_EQ(headless::WaveInputOpenCount(1), 2);
    EXPECT_TRUE(headless::WaveInputStarted(1));
    EXPECT_TRUE(Feed(1, Alternating(120, 136)));
}

// A device can fail when it is opened or later when it is started. The user must see the same
// result from both, so one test body runs for each.
struct FailureCase {
    const char* Name;
    bool AtOpen;
};
// Test names and messages show the case by its name.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.Name;
}

class WaveFailure : public WaveInputTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(WaveFailure, ShowsTheReasonUnderTheInputsNameAndLeavesTheBoxClear) {
    // The program is already running here, so the error meets the tick and not the start-up. Index
    // 0 is "Zeta Mic".
    if (GetParam().AtOpen)
        headless::SetWaveInputOpenError(0, "the device is busy");
    else
        headless::SetWaveInputStartError(0, "the device is busy");
    const WindowHandle page = Enable("Zeta Mic");
    EXPECT_FALSE(Ticked(page));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].Caption, "Zeta Mic");
    EXPECT_EQ(Boxes()[0].Text, "Device failed to start recording: the device is busy");
    EXPECT_FALSE(Boxes()[0].HadOwner);
    EXPECT_EQ(RecordOf(0)->Enabled.load(), 0);
    EXPECT_FALSE(headless::WaveInputStarted(0));
    // Nothing was left open: once the device works, a tick captures.
    headless::SetWaveInputOpenError(0, "");
    headless::SetWaveInputStartError(0, "");
    // One click is enough to tick the box, so the failed attempt left the input off and not half
    // enabled.
    ClickEnabled(page);
    EXPECT_TRUE(Ticked(page));
    EXPECT_TRUE(headless::WaveInputStarted(0));
    EXPECT_EQ(Boxes().size(), 1u);
}

// The name becomes part of the test's name, so it must be unique among the cases and made of
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(Cases, WaveFailure,
                         ::testing::Values(FailureCase{"Open", true}, FailureCase{"Start", false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(WaveInputTest, TheChosenInputOutlivesThePage) {
    const WindowHandle page = OpenSourcesPage("Wave Sources");
    ChooseSource(page, "Mid Capture");
    // Selecting another tree item takes the "Wave Sources" page away; the choice survives in
    // SelectedWaveSource, outside the page.
    Select(RootItem("Textures"));
    EXPECT_FALSE(Page("Wave Sources"));
    EXPECT_EQ(SelectedWaveSource, RecordOf(2));
    const WindowHandle again = OpenSourcesPage("Wave Sources");
    // The new page's list shows no selection although an input is still chosen. The box acts on
    // the remembered record, so the click below starts "Mid Capture".
    EXPECT_EQ(ListGetCurSel(GetDialogItem(again, SourceList)), -1);
    ClickEnabled(again);
    EXPECT_TRUE(Ticked(again));
    EXPECT_TRUE(headless::WaveInputStarted(2));
}

TEST_F(WaveInputTest, WithNothingChosenTheBoxDoesNothing) {
    const WindowHandle page = OpenSourcesPage("Wave Sources");
    ClickEnabled(page);
    // Every input is checked, since a fallback to the first entry or to any other would open one
    // of them.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(headless::WaveInputOpenCount(i), 0);
}

TEST_F(WaveInputTest, AnInputThatGoesAwayIsShownOffAndTold) {
    const WindowHandle page = Enable("Alpha Line");
    ASSERT_TRUE(Feed(1, Alternating(120, 136), 4));
    headless::LoseWaveInput(1, "it was unplugged");
    // The loss is reported through the program's loop, so frames must run before the message box
    // appears.
    ASSERT_TRUE(
        testsupport::PumpUntilFor([] { return !headless::ShownMessageBoxes().empty(); }, 5));
    Settle();
    EXPECT_EQ(Boxes()[0].Caption, "Alpha Line");
    EXPECT_EQ(Boxes()[0].Text, "Device stopped recording: it was unplugged");
    EXPECT_FALSE(Ticked(page));
    // Record and box must both be off, or the click further down would untick instead of starting
    // the input again.
    EXPECT_EQ(RecordOf(1)->Enabled.load(), 0);
    EXPECT_FALSE(Feed(1, Alternating(120, 136)));
    // The user may start it again.
    ClickEnabled(page);
    EXPECT_TRUE(headless::WaveInputStarted(1));
}

// Closing the main window destroys every record while a device thread still
// delivers: the capture stops before its record goes.
TEST_F(WaveInputTest, ClosingTheProgramWhileBlocksArriveStopsTheCapture) {
    Enable("Alpha Line");
    std::atomic<bool> stopped{false};
    std::atomic<int> fed{0};
    // The loop ends only when a block is refused, so the join further down also depends on the
    // capture really stopping. The captured locals must outlive the thread, which the join
    // ensures.
    std::thread device([&] {
        const Block block = Alternating(100, 150);
        while (headless::FeedWaveBlock(1, block.data()))
            ++fed;
        stopped = true;
    });
    // Waits until blocks are really flowing, so that the close falls in the middle of delivery.
    ASSERT_TRUE(testsupport::PumpUntilFor([&] { return fed.load() > 50; }, 5));
    CloseWindowByUser(MainWindow);
    EXPECT_TRUE(testsupport::RunUntilQuit().has_value());
    device.join();
    EXPECT_TRUE(stopped);
    EXPECT_EQ(WaveInputList, nullptr);
    EXPECT_TRUE(Tones().empty()) << "a program that ends does not beep";
}

class PickerTest : public WaveInputTest {
  protected:
    void SetUp() override {
        WaveInputTest::SetUp();
        static const DialogTemplate dialog{
            .Id = 900,
            .Caption = "Picker",
            .Style = WS_POPUP | WS_CAPTION | WS_VISIBLE,
            .Width = 120,
            .Height = 40,
            .Controls = {{ComboBoxClass, 1058, "", 5, 5, 110, 70, WS_VSCROLL | CBS_DROPDOWNLIST}},
        };
        // The dialog's procedure answers 0 to every message and does nothing else, so what the
        // combo holds comes only from the picker functions the tests call.
        Dialog = CreateDialogFromTemplate(
            dialog, WindowHandle{},
            [](WindowHandle, Message, WParam, LParam) -> LResult { return 0; }, 0);
        Combo = GetDialogItem(Dialog, 1058);
    }
    void TearDown() override {
        // The dialog was made after the program started, so it goes before the base class ends the
        // program.
        DestroyWindowObject(Dialog);
        WaveInputTest::TearDown();
    }
    WindowHandle Dialog;
    WindowHandle Combo;
};

TEST_F(PickerTest, ListsHighestIdFirstThenNone) {
    EXPECT_EQ(FillWaveInputPicker(Combo), 1);
    EXPECT_EQ(ComboTexts(Combo),
              (std::vector<std::string>{"Mid Capture", "Alpha Line", "Zeta Mic", "< none >"}));
    // Entry 1 is id 1 in this order, and entry 3 is "< none >", which is answered as null.
    ChooseComboEntry(Combo, 1);
    EXPECT_EQ(PickedWaveInput(Combo), RecordOf(1));
    ChooseComboEntry(Combo, 3);
    EXPECT_EQ(PickedWaveInput(Combo), nullptr);
}

TEST_F(PickerTest, SelectsTheRecordOrLeavesTheSelection) {
    FillWaveInputPicker(Combo);
    EXPECT_EQ(SelectWaveInput(Combo, RecordOf(0)), 1);
    EXPECT_EQ(ComboGetCurSel(Combo), 2);
    // The address of a plain int stands for a record that is not in the list. It may only be
    // compared, since reading it as a WaveInputDevice would run past the int. The call answers 0
    // and the selection stays at entry 2.
    int notARecord = 0;
    EXPECT_EQ(SelectWaveInput(Combo, reinterpret_cast<WaveInputDevice*>(&notARecord)), 0);
    EXPECT_EQ(ComboGetCurSel(Combo), 2);
    // Null is a valid choice and not a failed search: it selects "< none >" and answers 1.
    EXPECT_EQ(SelectWaveInput(Combo, nullptr), 1);
    EXPECT_EQ(ComboGetCurSel(Combo), 3);
    EXPECT_EQ(PickedWaveInput(Combo), nullptr);
}

} // namespace
} // namespace inputtest
