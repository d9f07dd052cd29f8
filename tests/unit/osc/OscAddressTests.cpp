/*
 * Checks how an OSC message becomes a command and how commands pass from one thread to another.
 * DecodeOscMessage takes an address, its type tags and one number, and either fills an OscCommand
 * or answers with the OscError that refuses it. The last part of a parameter's address is spelled
 * the way OscParameterName spells a shown name, so the two have to agree. OscQueue then carries
 * the commands in order and gives up the oldest when it is full. The queue tests number their
 * commands through Value, which makes a loss, a repeat or a swap visible.
 */
#include "osc/OscAddress.h"
#include "osc/OscQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <string>
#include <thread>

namespace {

// What a message should decode to. Positions count from 1, and 0 means the address names no such
// level: a surface's own parameter has Effect and Modifier 0.
struct GoodCase {
    const char* Address;
    const char* Types;
    double Number;
    OscTarget Target;
    int Surface, Effect, Modifier;
    const char* Name;
    bool IsQuery;
};

TEST(OscAddress, ReadsEveryAddressWithItsPositionsAndName) {
    // A preset number may come as a float as long as it is whole. Without an argument a
    // parameter's address is a query, while next, previous and tap take none and are no queries.
    const GoodCase cases[] = {
        {"/vondrel/preset", "i", 2, OscTarget::Preset, 0, 0, 0, "", false},
        {"/vondrel/preset", "f", 3, OscTarget::Preset, 0, 0, 0, "", false},
        {"/vondrel/preset/next", "", 0, OscTarget::NextPreset, 0, 0, 0, "", false},
        {"/vondrel/preset/previous", "", 0, OscTarget::PreviousPreset, 0, 0, 0, "", false},
        {"/vondrel/tap", "", 0, OscTarget::Tap, 0, 0, 0, "", false},
        {"/vondrel/surface/2/a-angle", "f", 45.5, OscTarget::Parameter, 2, 0, 0, "a-angle", false},
        {"/vondrel/surface/1/effect/3/wavelength", "i", 1, OscTarget::Parameter, 1, 3, 0,
         "wavelength", false},
        {"/vondrel/surface/12/effect/4/modifier/7/rate-of-falloff", "d", -0.25,
         OscTarget::Parameter, 12, 4, 7, "rate-of-falloff", false},
        {"/vondrel/surface/1/effect/2/x-position", "", 0, OscTarget::Parameter, 1, 2, 0,
         "x-position", true},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(std::string(c.Address) + " ," + c.Types);
        // A new command for each case, so that no field left by the case before can pass for a
        // decoded one.
        OscCommand command;
        ASSERT_EQ(DecodeOscMessage(c.Address, c.Types, c.Number, command), OscError::None);
        EXPECT_EQ(command.Target, c.Target);
        EXPECT_EQ(command.Surface, c.Surface);
        EXPECT_EQ(command.Effect, c.Effect);
        EXPECT_EQ(command.Modifier, c.Modifier);
        EXPECT_STREQ(command.Name, c.Name);
        EXPECT_EQ(command.IsQuery, c.IsQuery);
        EXPECT_EQ(command.Value, c.IsQuery ? 0 : c.Number);
    }
}

// Only the error is compared; what the command holds after a refusal is left open.
struct BadCase {
    const char* Address;
    const char* Types;
    double Number;
    OscError Error;
};

TEST(OscAddress, RefusesBadAddressesArgumentsAndNumbers) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A position is refused when it is 0, has a leading zero or a sign, or runs to ten digits.
    // Capitals and double hyphens are refused too, being spellings OscParameterName does not
    // produce. NaN for a preset is NonFinite although it is no whole number either, so finiteness
    // has to be judged before wholeness; 1.5 and 0 are finite and give WrongArguments.
    const BadCase cases[] = {
        {"", "", 0, OscError::UnknownAddress},
        {"/vondrel", "", 0, OscError::UnknownAddress},
        {"/vondrel/", "", 0, OscError::UnknownAddress},
        {"/other/preset", "i", 1, OscError::UnknownAddress},
        {"/vondrel/presets", "i", 1, OscError::UnknownAddress},
        {"/vondrel/surface/0/a-angle", "f", 1, OscError::UnknownAddress},
        {"/vondrel/surface/01/a-angle", "f", 1, OscError::UnknownAddress},
        {"/vondrel/surface/-1/a-angle", "f", 1, OscError::UnknownAddress},
        {"/vondrel/surface/1234567890/a-angle", "f", 1, OscError::UnknownAddress},
        {"/vondrel/surface/1", "f", 1, OscError::UnknownAddress},
        {"/vondrel/surface/1/", "f", 1, OscError::UnknownAddress},
        {"/vondrel/surface/1/a-angle/", "f", 1, OscError::UnknownAddress},
        {"/vondrel/surface/1/A-Angle", "f", 1, OscError::UnknownAddress},
        {"/vondrel/surface/1/a--angle", "f", 1, OscError::UnknownAddress},
        {"/vondrel/surface/1/effect/x/rate", "f", 1, OscError::UnknownAddress},
        {"/vondrel/surface/1/effect/1/modifier//rate", "f", 1, OscError::UnknownAddress},
        {"/vondrel/surface/1/effect/1/modifier/1/rate/more", "f", 1, OscError::UnknownAddress},
        {"/vondrel/preset", "", 0, OscError::WrongArguments},
        {"/vondrel/preset", "s", 0, OscError::WrongArguments},
        {"/vondrel/preset", "ii", 1, OscError::WrongArguments},
        {"/vondrel/preset", "f", 1.5, OscError::WrongArguments},
        {"/vondrel/preset", "i", 0, OscError::WrongArguments},
        {"/vondrel/preset", "f", nan, OscError::NonFinite},
        {"/vondrel/preset/next", "i", 1, OscError::WrongArguments},
        {"/vondrel/tap", "f", 1, OscError::WrongArguments},
        {"/vondrel/surface/1/a-angle", "s", 0, OscError::WrongArguments},
        {"/vondrel/surface/1/a-angle", "ff", 1, OscError::WrongArguments},
        {"/vondrel/surface/1/a-angle", "f", inf, OscError::NonFinite},
        {"/vondrel/surface/1/a-angle", "d", nan, OscError::NonFinite},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(std::string(c.Address) + " ," + c.Types);
        OscCommand command;
        EXPECT_EQ(DecodeOscMessage(c.Address, c.Types, c.Number, command), c.Error);
    }
}

TEST(OscAddress, SpellsShownNamesInLowerCaseWithHyphens) {
    // Each run of spaces or slashes between words becomes one hyphen, and at either end it becomes
    // nothing. A slash must not survive, as it would split the address into further parts.
    const std::pair<const char*, const char*> cases[] = {
        {"Rate of Falloff", "rate-of-falloff"},
        {"X Position", "x-position"},
        {"  Z  position ", "z-position"},
        {"Sine/Curve 2", "sine-curve-2"},
    };
    for (const auto& [shown, spelled] : cases) {
        char out[OscNameCapacity];
        ASSERT_TRUE(OscParameterName(shown, out, sizeof out)) << shown;
        EXPECT_STREQ(out, spelled);
    }
    char small[4];
    // "wavelength" needs 11 bytes with its terminator, so 4 are too few, and the name is refused
    // rather than cut short.
    EXPECT_FALSE(OscParameterName("Wavelength", small, sizeof small));
    // This one is refused for another reason than room: without a letter or digit nothing is left
    // to spell.
    EXPECT_FALSE(OscParameterName("--", small, sizeof small));
}

OscCommand Numbered(int n) {
    OscCommand command;
    command.Value = n;
    return command;
}

TEST(OscQueue, DropsTheOldestWhenFullAndKeepsTheOrder) {
    auto queue = std::make_unique<OscQueue>();
    const int extra = 10;
    int dropped = 0;
    // Push answers true when it had to drop a command to make room. The first Capacity pushes fit,
    // and the 10 after them push out numbers 0 to 9.
    for (int i = 0; i < static_cast<int>(OscQueue::Capacity) + extra; ++i)
        dropped += queue->Push(Numbered(i)) ? 1 : 0;
    EXPECT_EQ(dropped, extra);
    OscCommand command;
    // The oldest survivor is therefore number 10, and the newest is the last one pushed.
    for (int i = extra; i < static_cast<int>(OscQueue::Capacity) + extra; ++i) {
        ASSERT_TRUE(queue->Pop(command));
        ASSERT_EQ(command.Value, i);
    }
    EXPECT_FALSE(queue->Pop(command));
}

// A producer far ahead of its consumer: every command is either taken, in
// order, or counted as dropped, and none twice.
TEST(OscQueue, LosesNothingUncountedAcrossThreads) {
    auto queue = std::make_unique<OscQueue>();
    constexpr int Total = 200000;
    std::atomic<int> dropped{0};
    std::atomic<bool> done{false};
    std::thread producer([&] {
        for (int i = 0; i < Total; ++i)
            if (queue->Push(Numbered(i)))
                dropped.fetch_add(1);
        // Set only after the last Push, so a consumer that sees it knows that no more commands
        // will come.
        done = true;
    });
    int taken = 0;
    double last = -1;
    OscCommand command;
    for (;;) {
        // Read before the queue is drained, not after: commands pushed between the last empty Pop
        // and a later read of the flag would stay in the queue, neither taken nor counted.
        const bool finished = done.load();
        while (queue->Pop(command)) {
            // Strictly greater allows the gaps that drops leave but no repeat and no step back.
            // Starting last at -1 lets number 0 through.
            ASSERT_GT(command.Value, last);
            last = command.Value;
            ++taken;
        }
        if (finished)
            break;
    }
    // The thread must be joined before it is destroyed, and after this the count of drops is
    // final.
    producer.join();
    EXPECT_EQ(taken + dropped.load(), Total);
    // Since the oldest go first, the last command pushed is never the one dropped and must arrive.
    EXPECT_EQ(last, Total - 1);
}

} // namespace
