// The OSC server in the running program: messages sent over a real loopback
// socket reach the pages, the presets and the queries' replies as a user's
// own edits would, and bad ones change nothing but their counters.
#include "EditorProgram.h"

#include "effects/SineCurveEffect.h"
#include "osc/OscServer.h"
#include "osc/OscState.h"
#include "resources/SineCurvePageTemplate.h"
#include "resources/SurfacePageTemplate.h"

#include <lo/lo.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

namespace editortest {
namespace {

class OscServerTest : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        ASSERT_TRUE(StartOscServer("127.0.0.1:0"));
        const std::string port = std::to_string(OscServerPort());
        Target = lo_address_new("127.0.0.1", port.c_str());
        // The replies come back to this server's port.
        Replies = lo_server_new_with_proto(nullptr, LO_UDP, nullptr);
        ASSERT_TRUE(Target && Replies);
    }
    void TearDown() override {
        lo_address_free(Target);
        lo_server_free(Replies);
        EditorTest::TearDown();
    }

    static std::uint64_t Handled() {
        const OscCounters counters = ReadOscCounters();
        std::uint64_t handled = counters.Applied;
        for (const std::uint64_t bad : counters.Bad)
            handled += bad;
        return handled;
    }
    // Waits until the frames have taken up every message sent so far.
    void SendAndSettle(lo_message message, const char* path) {
        const std::uint64_t before = Handled();
        ASSERT_GE(lo_send_message_from(Target, Replies, path, message), 0);
        lo_message_free(message);
        ASSERT_TRUE(testsupport::PumpUntilFor([&] { return Handled() > before; }, 5.0))
            << "the program never took up " << path;
        Settle();
    }
    void SendFloat(const char* path, float value) {
        lo_message message = lo_message_new();
        lo_message_add_float(message, value);
        SendAndSettle(message, path);
    }
    void SendInt(const char* path, int value) {
        lo_message message = lo_message_new();
        lo_message_add_int32(message, value);
        SendAndSettle(message, path);
    }
    void SendNothing(const char* path) { SendAndSettle(lo_message_new(), path); }

    // The one float of the reply to a query of path.
    std::optional<float> Query(const char* path) {
        lo_message message = lo_message_new();
        lo_send_message_from(Target, Replies, path, message);
        lo_message_free(message);
        std::optional<float> value;
        lo_server_add_method(Replies, path, "f", ReplyArrived, &value);
        testsupport::PumpUntilFor(
            [&] {
                lo_server_recv_noblock(Replies, 0);
                return value.has_value();
            },
            5.0);
        lo_server_del_method(Replies, path, "f");
        return value;
    }
    static int ReplyArrived(const char*, const char*, lo_arg** argv, int, lo_message, void* data) {
        *static_cast<std::optional<float>*>(data) = argv[0]->f;
        return 0;
    }

    lo_address Target = nullptr;
    lo_server Replies = nullptr;
};

// The A angle by a float and the wavelength by an int, each where typing it
// would put it: the current value, shown by the open page.
TEST_F(OscServerTest, ParametersReachTheCurrentValuesAndTheOpenPages) {
    TreeItem surfaceItem = 0;
    const TreeItem sineItem = NewSurfaceWithSineCurve(&surfaceItem);
    Select(surfaceItem);
    const WindowHandle surfacePage = Page("Surface Properties");
    ASSERT_TRUE(surfacePage);
    SendFloat("/vondrel/surface/1/a-angle", 45.5f);
    EXPECT_DOUBLE_EQ(SurfaceList->CurrentValues[SurfaceAngleA], 45.5);
    EXPECT_EQ(FieldText(surfacePage, surfacepage::AngleAField), "45.5");
    EXPECT_DOUBLE_EQ(SurfaceList->CurrentValues[SurfaceAngleB], 0);

    Select(sineItem);
    const WindowHandle sinePage = Page("Sine Curve Properties");
    ASSERT_TRUE(sinePage);
    SendInt("/vondrel/surface/1/effect/1/wavelength", 2);
    EXPECT_DOUBLE_EQ(SurfaceList->Effects->CurrentValues[SineCurveWavelength], 2);
    EXPECT_EQ(FieldText(sinePage, sinecurvepage::WavelengthField), "2.");
}

TEST_F(OscServerTest, AQueryRepliesWithTheCurrentValue) {
    NewSurfaceWithSineCurve();
    SendFloat("/vondrel/surface/1/effect/1/rate", -0.75f);
    EXPECT_EQ(Query("/vondrel/surface/1/effect/1/rate"), -0.75f);
    SendFloat("/vondrel/surface/1/z-position", 1.5f);
    EXPECT_EQ(Query("/vondrel/surface/1/z-position"), 1.5f);
}

// A preset by its position starts the glide as a click does; next and
// previous step along the list.
TEST_F(OscServerTest, PresetsAreChosenByPositionAndByStep) {
    NewSurface();
    for (int i = 0; i < 3; ++i)
        Click(hw::NewPresetButton);
    ASSERT_EQ(CurrentPresetId, 3);
    SendInt("/vondrel/preset", 2);
    EXPECT_EQ(CurrentPresetId, 2);
    EXPECT_TRUE(TransitionActive);
    SendNothing("/vondrel/preset/next");
    EXPECT_EQ(CurrentPresetId, 3);
    SendNothing("/vondrel/preset/previous");
    SendNothing("/vondrel/preset/previous");
    EXPECT_EQ(CurrentPresetId, 1);
    SendFloat("/vondrel/preset", 3.0f);
    EXPECT_EQ(CurrentPresetId, 3);
}

struct BadMessage {
    const char* Path;
    const char* Types;
    OscBadKind Kind;
};

// Each bad message changes no value and counts once under its kind, and the
// warning line names the last of them.
TEST_F(OscServerTest, BadMessagesChangeNothingAndAreCountedByKind) {
    NewSurfaceWithSineCurve();
    const BadMessage cases[] = {
        {"/vondrel/nothing", "f", OscBadKind::UnknownAddress},
        {"/vondrel/surface/1/no-such-name", "f", OscBadKind::PastList},
        {"/vondrel/surface/2/a-angle", "f", OscBadKind::PastList},
        {"/vondrel/surface/1/effect/2/wavelength", "f", OscBadKind::PastList},
        {"/vondrel/surface/1/effect/1/modifier/1/rate", "f", OscBadKind::PastList},
        {"/vondrel/preset", "i", OscBadKind::PastList},
        {"/vondrel/surface/1/a-angle", "s", OscBadKind::WrongArguments},
        {"/vondrel/surface/1/a-angle", "ff", OscBadKind::WrongArguments},
        {"/vondrel/surface/1/a-angle", "n", OscBadKind::NonFinite},
    };
    const std::vector<double> surfaceBefore = SurfaceList->CurrentValues;
    const std::vector<double> sineBefore = SurfaceList->Effects->CurrentValues;
    testing::internal::CaptureStderr();
    for (const BadMessage& c : cases) {
        SCOPED_TRACE(std::string(c.Path) + " ," + c.Types);
        const OscCounters before = ReadOscCounters();
        lo_message message = lo_message_new();
        for (const char* type = c.Types; *type; ++type) {
            if (*type == 's')
                lo_message_add_string(message, "1");
            else if (*type == 'n')
                lo_message_add_float(message, std::numeric_limits<float>::quiet_NaN());
            else if (*type == 'i')
                lo_message_add_int32(message, 7); // past the single preset
            else
                lo_message_add_float(message, 1);
        }
        SendAndSettle(message, c.Path);
        const OscCounters after = ReadOscCounters();
        for (int kind = 0; kind < OscBadKindCount; ++kind)
            EXPECT_EQ(after.Bad[kind] - before.Bad[kind],
                      kind == static_cast<int>(c.Kind) ? 1u : 0u)
                << "kind " << kind;
        EXPECT_EQ(SurfaceList->CurrentValues, surfaceBefore);
        EXPECT_EQ(SurfaceList->Effects->CurrentValues, sineBefore);
    }

    // A datagram that is no OSC message at all, from a plain socket.
    const std::uint64_t malformed = ReadOscCounters().Bad[static_cast<int>(OscBadKind::Malformed)];
    const int raw = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(OscServerPort()));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const char junk[] = "/vondrel/tap\0\0\0,f\0\0\x01";
    sendto(raw, junk, sizeof junk - 1, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    close(raw);
    EXPECT_TRUE(testsupport::PumpUntilFor(
        [&] { return ReadOscCounters().Bad[static_cast<int>(OscBadKind::Malformed)] > malformed; },
        5.0));
    const std::string lines = testing::internal::GetCapturedStderr();
    EXPECT_NE(lines.find("/vondrel/nothing"), std::string::npos) << lines;
    // At most one line a second: the test sent ten bad messages in far less.
    EXPECT_LE(std::count(lines.begin(), lines.end(), '\n'), 3) << lines;
}

// 10,000 messages a second for 30 seconds over a handful of addresses while
// the frames run: every message is taken up, none dropped or refused, the
// frames keep coming through it all, and each address ends at the last value
// sent to it.
TEST_F(OscServerTest, AFloodOfMessagesLeavesTheLastValueOfEachAddress) {
    NewSurfaceWithSineCurve();
    struct Address {
        const char* Path;
        const std::vector<double>* Values;
        int Index;
    };
    const std::vector<double>& surface = SurfaceList->CurrentValues;
    const std::vector<double>& sine = SurfaceList->Effects->CurrentValues;
    const Address addresses[] = {
        {"/vondrel/surface/1/a-angle", &surface, SurfaceAngleA},
        {"/vondrel/surface/1/b-angle", &surface, SurfaceAngleB},
        {"/vondrel/surface/1/x-position", &surface, SurfaceX},
        {"/vondrel/surface/1/transparency", &surface, SurfaceTransparency},
        {"/vondrel/surface/1/effect/1/wavelength", &sine, SineCurveWavelength},
        {"/vondrel/surface/1/effect/1/rate", &sine, SineCurveRate},
        {"/vondrel/surface/1/effect/1/angle", &sine, SineCurveAngle},
    };
    constexpr int Count = std::size(addresses);
    constexpr int PerSecond = 10000;
    constexpr int Seconds = 30;
    constexpr int Total = PerSecond * Seconds;
    const std::uint64_t receivedBefore = ReadOscCounters().Received;

    // Ten messages every millisecond, each address in turn, the value the
    // message's own number, exact in a float.
    std::atomic<bool> sent{false};
    std::thread sender([&] {
        const lo_address target =
            lo_address_new("127.0.0.1", std::to_string(OscServerPort()).c_str());
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < Total; ++i) {
            if (i % 10 == 0)
                std::this_thread::sleep_until(start + std::chrono::microseconds(i * 100));
            lo_send(target, addresses[i % Count].Path, "f", static_cast<float>(i));
        }
        lo_address_free(target);
        sent = true;
    });
    // The fewest frames of any whole second while the messages came.
    int fewestFrames = std::numeric_limits<int>::max();
    int frames = 0;
    auto secondStart = std::chrono::steady_clock::now();
    while (!sent) {
        ASSERT_TRUE(testsupport::PumpFrames(1));
        ++frames;
        const auto now = std::chrono::steady_clock::now();
        if (now - secondStart >= std::chrono::seconds(1)) {
            fewestFrames = std::min(fewestFrames, frames);
            frames = 0;
            secondStart = now;
        }
    }
    sender.join();
    EXPECT_TRUE(testsupport::PumpUntilFor(
        [&] {
            const OscCounters counters = ReadOscCounters();
            return counters.Received - receivedBefore >= static_cast<std::uint64_t>(Total) &&
                   counters.Applied >= static_cast<std::uint64_t>(Total);
        },
        10.0));
    Settle();

    const OscCounters counters = ReadOscCounters();
    EXPECT_EQ(counters.Received - receivedBefore, static_cast<std::uint64_t>(Total));
    EXPECT_EQ(counters.Dropped, 0u);
    for (const std::uint64_t bad : counters.Bad)
        EXPECT_EQ(bad, 0u);
    EXPECT_GE(fewestFrames, 10) << "the frames stalled under the flood";
    for (int a = 0; a < Count; ++a) {
        const int last = Total - 1 - (Total - 1 - a) % Count;
        EXPECT_EQ((*addresses[a].Values)[addresses[a].Index], last) << addresses[a].Path;
    }
}

} // namespace
} // namespace editortest
