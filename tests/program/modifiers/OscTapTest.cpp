// OSC reaching a modifier: /vondrel/tap taps the Beat modifiers as T does,
// and a modifier's own parameter takes its address under its effect.
#include "ModifierProgram.h"

#include "modifiers/BeatModifier.h"
#include "osc/OscServer.h"
#include "osc/OscState.h"

#include <lo/lo.h>

#include <chrono>
#include <thread>

namespace modifiertest {
namespace {

class OscTapTest : public ModifierProgramTest {};

TEST_F(OscTapTest, TapsSetTheBeatsTempoAndTheModifiersParameterTakesItsAddress) {
    const TreeItem sineItem = NewSurfaceWith("Sine Curve");
    BeatModifier* beat = ObjectOf<BeatModifier>(NewModifier(sineItem, "Beat"));
    ASSERT_TRUE(beat);
    ASSERT_TRUE(StartOscServer("127.0.0.1:0"));
    const lo_address target = lo_address_new("127.0.0.1", std::to_string(OscServerPort()).c_str());

    // Four taps half a second apart, each taken up by the frames before the next.
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::chrono::steady_clock::time_point> taps;
    for (int i = 0; i < 4; ++i) {
        std::this_thread::sleep_until(start + std::chrono::milliseconds(500 * i));
        taps.push_back(std::chrono::steady_clock::now());
        const std::uint64_t before = ReadOscCounters().Applied;
        lo_send(target, "/vondrel/tap", "");
        ASSERT_TRUE(
            testsupport::PumpUntilFor([&] { return ReadOscCounters().Applied > before; }, 2.0));
    }
    const double seconds = std::chrono::duration<double>(taps.back() - taps.front()).count();
    EXPECT_NEAR(beat->Tempo, 60.0 * 3 / seconds, 3.0);

    const std::uint64_t before = ReadOscCounters().Applied;
    lo_send(target, "/vondrel/surface/1/effect/1/modifier/1/high-param", "i", 3);
    ASSERT_TRUE(testsupport::PumpUntilFor([&] { return ReadOscCounters().Applied > before; }, 2.0));
    EXPECT_EQ(beat->CurrentValues[BeatHighParam], 3.0);
    EXPECT_EQ(beat->CurrentValues[BeatLowParam], 0.0);
    lo_address_free(target);
}

} // namespace
} // namespace modifiertest
