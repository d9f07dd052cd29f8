// MIDI inputs through the "Midi Sources" page and the pickers, and
// listeners fed from a thread of the test's own.
#include "InputProgram.h"

#include <ostream>

#include "input/MidiInputPickers.h"
#include "input/MidiListener.h"

#include <atomic>
#include <chrono>
#include <memory>

namespace inputtest {
namespace {

// A listener of the test's own: what its owner's drain delivered.
class RecordingListener : public MidiListener {
  public:
    // Runs inside DeliverMidiMessages, on the thread that calls it, so the vectors need no lock
    // even while a device thread feeds the input. One call appends to all three, so equal indexes
    // describe the same message.
    void OnMidiMessage(MidiInputHandle, Message kind, MidiInputDevice* record, std::uint32_t first,
                       std::uint32_t) override {
        Kinds.push_back(kind);
        Firsts.push_back(first);
        Records.push_back(record);
    }
    std::vector<Message> Kinds;
    std::vector<std::uint32_t> Firsts;
    std::vector<MidiInputDevice*> Records;
};

// Ids 0 and 1; the page sorts them by name.
class MidiInputTest : public InputTest {
  protected:
    // The position here is the port index and the device id: "USB Keys" is 0 and "Drum Pads" is 1.
    // Sorting reverses them on the page, so a mix-up of list row and id shows.
    void SetUpInputs() override { headless::SetMidiInputs({"USB Keys", "Drum Pads"}); }

    // The click toggles the box, so calling this for an input that is already enabled closes it.
    // The page comes back for later ticks; it is gone once another tree item is selected.
    WindowHandle Enable(const std::string& name) {
        const WindowHandle page = OpenSourcesPage("Midi Sources");
        ChooseSource(page, name);
        ClickEnabled(page);
        return page;
    }
    // Matches on the id and not on the place in the list. An unknown id gives null, and most
    // callers use the result unchecked, so pass 0 or 1.
    static MidiInputDevice* RecordOf(std::uint32_t id) {
        for (MidiInputDevice* r = MidiInputList; r; r = r->Next)
            if (r->DeviceId == id)
                return r;
        return nullptr;
    }
    // Feeds the messages in order from one device thread and has joined it on return, so they are
    // queued by then, though not delivered. Answers true if the port took every message.
    static bool Send(std::size_t index, const std::vector<std::uint32_t>& messages) {
        bool sent = true;
        OnDeviceThread([&] {
            // The feed stands before the && so that a refused message does not keep the later ones
            // from being sent.
            for (std::uint32_t message : messages)
                sent = headless::FeedMidiMessage(index, message) && sent;
        });
        return sent;
    }
    // Follows the links from the input's head, so the result shows attach order. It is called on
    // the thread that attaches and destroys listeners, so no node can go away during the walk.
    static std::vector<const MidiListener*> Chain(const MidiInputDevice* record) {
        std::vector<const MidiListener*> chain;
        for (const MidiListener* l = record->Listeners.load(); l; l = l->Next.load())
            chain.push_back(l);
        return chain;
    }
};

TEST_F(MidiInputTest, PageListsInputsByNameAndTickingOpensTheChosenOne) {
    const WindowHandle page = OpenSourcesPage("Midi Sources");
    ASSERT_TRUE(page);
    EXPECT_EQ(ListTexts(GetDialogItem(page, SourceList)),
              (std::vector<std::string>{"Drum Pads", "USB Keys"}));
    ChooseSource(page, "Drum Pads");
    ClickEnabled(page);
    EXPECT_TRUE(Ticked(page));
    EXPECT_TRUE(headless::MidiInputStarted(1));
    // "Drum Pads" is row 0 but id 1: a page that took the row for the id would have started port
    // 0.
    EXPECT_FALSE(headless::MidiInputStarted(0));
    // Unticking closes it.
    ClickEnabled(page);
    EXPECT_FALSE(Ticked(page));
    EXPECT_FALSE(headless::MidiInputStarted(1));
    // Closing keeps the record in the list; its flag alone goes back to 0.
    EXPECT_EQ(RecordOf(1)->Enabled, 0);
}

// One way for a tick to fail: the codes the port gives at open and at start, and the message box
// expected for them.
struct MidiFailureCase {
    const char* Name;
    std::uint32_t OpenError;
    std::uint32_t StartError;
    const char* Text;
    const char* Caption;
};
// Test names and messages show the case by its name.
void PrintTo(const MidiFailureCase& c, std::ostream* os) {
    *os << c.Name;
}

class MidiFailure : public MidiInputTest, public ::testing::WithParamInterface<MidiFailureCase> {};

TEST_P(MidiFailure, ShowsItsBoxAndLeavesTheBoxClear) {
    const MidiFailureCase& c = GetParam();
    // The errors must be in place before the tick, since ticking is what opens and starts the
    // port.
    headless::SetMidiInputOpenError(0, c.OpenError);
    headless::SetMidiInputStartError(0, c.StartError);
    const WindowHandle page = Enable("USB Keys");
    EXPECT_FALSE(Ticked(page));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].Text, c.Text);
    EXPECT_EQ(Boxes()[0].Caption, c.Caption);
    EXPECT_FALSE(Boxes()[0].HadOwner);
    EXPECT_EQ(RecordOf(0)->Enabled, 0);
    // A failed start leaves nothing open: once the port works, a tick opens
    // it instead of finding it in use.
    headless::SetMidiInputOpenError(0, MMSYSERR_NOERROR);
    // Both codes are cleared, whichever one the case had set, so the same steps serve open and
    // start failures.
    headless::SetMidiInputStartError(0, MMSYSERR_NOERROR);
    ClickEnabled(page);
    EXPECT_TRUE(Ticked(page));
    // Still the box from the first tick: the one that works adds none.
    EXPECT_EQ(Boxes().size(), 1u);
}

// Three cases fail at open and one at start, where the open has already succeeded and must be
// undone. The name becomes the end of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, MidiFailure,
    ::testing::Values(
        MidiFailureCase{"InUse", MMSYSERR_ALLOCATED, MMSYSERR_NOERROR, "Device in use", ""},
        MidiFailureCase{"BadId", MMSYSERR_BADDEVICEID, MMSYSERR_NOERROR, "Invalid device", ""},
        MidiFailureCase{"NoDriver", MMSYSERR_NODRIVER, MMSYSERR_NOERROR, "Invalid device", ""},
        MidiFailureCase{"Start", MMSYSERR_NOERROR, MMSYSERR_ERROR,
                        "Device failed to start recording", "USB Keys"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The low byte is the status and the two above it are data: 0x7F3C90 is a note on for note 60
// (0x3C) at velocity 127. 0x003C90 is the same at velocity 0, which must arrive as it was sent and
// not rewritten as a note off.
TEST_F(MidiInputTest, ListenersGetEveryMessageByteExactInAttachOrder) {
    Enable("USB Keys");
    auto first = std::make_unique<RecordingListener>();
    auto second = std::make_unique<RecordingListener>();
    AttachListener(first.get(), RecordOf(0));
    AttachListener(second.get(), RecordOf(0));
    EXPECT_EQ(Chain(RecordOf(0)), (std::vector<const MidiListener*>{first.get(), second.get()}));
    EXPECT_EQ(InputOfListener(second.get()), RecordOf(0));
    const std::vector<std::uint32_t> messages = {0x7F3C90, 0x003C90, 0x403C89, 0x0507B0};
    ASSERT_TRUE(Send(0, messages));
    EXPECT_EQ(first->DeliverMidiMessages(), 4);
    // Each listener has a queue of its own: draining the first left these four in place.
    EXPECT_EQ(second->DeliverMidiMessages(), 4);
    EXPECT_EQ(first->Firsts, messages);
    EXPECT_EQ(second->Firsts, messages);
    EXPECT_EQ(first->Kinds, std::vector<Message>(4, MIM_DATA));
    EXPECT_EQ(first->Records, std::vector<MidiInputDevice*>(4, RecordOf(0)));
    EXPECT_EQ(first->DroppedMidiMessages(), 0u);
}

TEST_F(MidiInputTest, AListenerThatMovedHearsNothingMoreFromItsOldInput) {
    Enable("USB Keys");
    Enable("Drum Pads");
    RecordingListener mover, stayer;
    AttachListener(&mover, RecordOf(0));
    AttachListener(&stayer, RecordOf(0));
    // Queued but not yet delivered when it moves: not delivered at all.
    ASSERT_TRUE(Send(0, {0x403C90}));
    // Attaching to another input takes the listener off its old chain and drops what it had
    // queued. The 0x403C90 above is thus lost to the mover, while the stayer still gets it.
    AttachListener(&mover, RecordOf(1));
    EXPECT_EQ(Chain(RecordOf(0)), std::vector<const MidiListener*>{&stayer});
    ASSERT_TRUE(Send(0, {0x403E90}));
    ASSERT_TRUE(Send(1, {0x402490}));
    mover.DeliverMidiMessages();
    stayer.DeliverMidiMessages();
    // Each input got its own note, so the value tells where it came from: 0x402490 was fed to
    // input 1 alone.
    EXPECT_EQ(mover.Firsts, std::vector<std::uint32_t>{0x402490});
    EXPECT_EQ(stayer.Firsts, (std::vector<std::uint32_t>{0x403C90, 0x403E90}));
    // "< none >" detaches.
    AttachListener(&mover, nullptr);
    EXPECT_EQ(InputOfListener(&mover), nullptr);
    // The port is still open and takes the message with nobody attached; the 0 below comes from
    // the detaching, not from a refused feed.
    ASSERT_TRUE(Send(1, {0x402490}));
    EXPECT_EQ(mover.DeliverMidiMessages(), 0);
}

TEST_F(MidiInputTest, AClosedInputDeliversNothingAndItsListenersStay) {
    const WindowHandle page = Enable("USB Keys");
    RecordingListener listener;
    AttachListener(&listener, RecordOf(0));
    // This second click closes the port, so the feed after it is refused, while the listener stays
    // on the record's chain and hears again after the third click without a new attach.
    ClickEnabled(page);
    EXPECT_FALSE(Send(0, {0x403C90}));
    EXPECT_EQ(InputOfListener(&listener), RecordOf(0));
    ClickEnabled(page);
    ASSERT_TRUE(Send(0, {0x403C90}));
    EXPECT_EQ(listener.DeliverMidiMessages(), 1);
}

// Listeners attached, moved and destroyed on the UI thread while the input's
// thread delivers without pause: none is reached after it went.
TEST_F(MidiInputTest, ListenersComeAndGoWhileMessagesArrive) {
    Enable("USB Keys");
    Enable("Drum Pads");
    std::atomic<bool> stop{false};
    std::atomic<int> sent{0};
    // The thread uses stop and sent by reference, and destroying a std::thread that was not joined
    // ends the process. Each way out of this test therefore sets stop and joins first.
    std::thread device([&] {
        while (!stop) {
            headless::FeedMidiMessage(0, 0x403C90);
            headless::FeedMidiMessage(1, 0x403C80);
            // Counts pairs, one message to each input, so a rising count means both have been fed.
            ++sent;
        }
    });
    RecordingListener steady;
    AttachListener(&steady, RecordOf(0));
    // The rounds take a few milliseconds, less than a loaded machine may take
    // to run a new thread: they start once the device delivers, and go on
    // until it has delivered meanwhile too.
    if (!testsupport::PumpUntilFor([&] { return sent.load() > 0; }, 5)) {
        // FAIL returns from the test at once, so the thread has to be stopped and joined before
        // it.
        stop = true;
        device.join();
        FAIL() << "the device thread never delivered";
    }
    const int sentBefore = sent.load();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    bool stalled = false;
    // Goes on until both hold: 300 rounds are done and 100 more pairs were sent. With 40 pairs
    // sent before the loop, it runs at least until the count is 140. The deadline keeps a stalled
    // device from holding it forever.
    for (int round = 0; round < 300 || sent.load() < sentBefore + 100; ++round) {
        if (std::chrono::steady_clock::now() > deadline) {
            stalled = true;
            break;
        }
        auto listener = std::make_unique<RecordingListener>();
        // Even rounds attach to input 0 and move to 1, odd rounds the other way, so both chains
        // see attaching, moving and destruction.
        AttachListener(listener.get(), RecordOf(round % 2));
        // Gives the device thread a chance to deliver between the attach and the move.
        std::this_thread::yield();
        AttachListener(listener.get(), RecordOf((round + 1) % 2));
        listener->DeliverMidiMessages();
        // Draining in each round keeps the steady listener's queue from growing over the whole
        // loop.
        steady.DeliverMidiMessages();
        // Destroyed attached: the destructor detaches it.
    }
    stop = true;
    device.join();
    // After the join nothing more can arrive, so this takes the rest of the queue and the checks
    // below see a final state.
    steady.DeliverMidiMessages();
    EXPECT_FALSE(stalled) << "the device thread stopped delivering";
    EXPECT_EQ(Chain(RecordOf(1)).size(), 0u);
    EXPECT_EQ(Chain(RecordOf(0)), std::vector<const MidiListener*>{&steady});
    // Input 1 was fed 0x403C80, so a message that reached the wrong chain would show here.
    for (std::uint32_t first : steady.Firsts)
        ASSERT_EQ(first, 0x403C90u);
}

TEST_F(MidiInputTest, APortThatGoesAwayIsShownOffAndTold) {
    const WindowHandle page = Enable("Drum Pads");
    // The loss is told through the message loop, so the test pumps until the box is there before
    // it reads the first entry.
    headless::LoseMidiInput(1, "the cable came out");
    ASSERT_TRUE(
        testsupport::PumpUntilFor([] { return !headless::ShownMessageBoxes().empty(); }, 5));
    Settle();
    EXPECT_EQ(Boxes()[0].Caption, "Drum Pads");
    EXPECT_EQ(Boxes()[0].Text, "Device stopped recording: the cable came out");
    EXPECT_FALSE(Ticked(page));
    EXPECT_EQ(RecordOf(1)->Enabled, 0);
    EXPECT_FALSE(Send(1, {0x403C90}));
}

TEST_F(MidiInputTest, TheChosenInputOutlivesThePage) {
    ChooseSource(OpenSourcesPage("Midi Sources"), "USB Keys");
    // Selecting another item closes the page, so the choice must live outside it. The tick on the
    // new page then opens port 0 with nothing chosen in its list.
    Select(RootItem("Wave Sources"));
    EXPECT_EQ(SelectedMidiSource, RecordOf(0));
    ClickEnabled(OpenSourcesPage("Midi Sources"));
    EXPECT_TRUE(headless::MidiInputStarted(0));
}

TEST_F(MidiInputTest, PickerListsHighestIdFirstThenNone) {
    static const DialogTemplate dialog{
        .Id = 901,
        .Caption = "Picker",
        .Style = WS_POPUP | WS_CAPTION | WS_VISIBLE,
        .Width = 120,
        .Height = 40,
        .Controls = {{ComboBoxClass, 1058, "", 5, 5, 110, 70, WS_VSCROLL | CBS_DROPDOWNLIST}},
    };
    // The window has no owner and its procedure answers 0 to everything, so what the combo holds
    // comes from the picker functions alone.
    const WindowHandle picker = CreateDialogFromTemplate(
        dialog, WindowHandle{}, [](WindowHandle, Message, WParam, LParam) -> LResult { return 0; },
        0);
    const WindowHandle combo = GetDialogItem(picker, 1058);
    EXPECT_EQ(FillMidiInputPicker(combo), 1);
    EXPECT_EQ(ComboTexts(combo), (std::vector<std::string>{"Drum Pads", "USB Keys", "< none >"}));
    // Entries run from the highest id down: entry 0 is id 1 and entry 1 is id 0.
    ChooseComboEntry(combo, 1);
    EXPECT_EQ(PickedMidiInput(combo), RecordOf(0));
    EXPECT_EQ(SelectMidiInput(combo, RecordOf(1)), 1);
    EXPECT_EQ(ComboGetCurSel(combo), 0);
    // Null is a valid choice that selects "< none >", and reading that entry gives null again.
    EXPECT_EQ(SelectMidiInput(combo, nullptr), 1);
    EXPECT_EQ(PickedMidiInput(combo), nullptr);
    DestroyWindowObject(picker);
}

} // namespace
} // namespace inputtest
