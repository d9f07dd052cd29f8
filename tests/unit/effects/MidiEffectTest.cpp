// The Midi effect's rings: their bump, growth, fade and end, the notes that
// start and release them, and the points they start from.
#include "effects/MidiEffect.h"
#include "effects/BulgeEffect.h"

#include "EffectSurface.h"
#include "platform/Messages.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace effecttest {
namespace {

using platform::MIM_DATA;

// Packs a short MIDI message into one word: status in the low byte, note in bits 8 to 15, velocity
// in bits 16 to 23. NoteOn(60) is 0x90 | 0x3C00 | 0x640000 = 0x643C90, on the first channel.
constexpr std::uint32_t NoteOn(int note, int velocity = 100) {
    return static_cast<std::uint32_t>(0x90 | note << 8 | velocity << 16);
}
constexpr std::uint32_t NoteOff(int note) {
    return static_cast<std::uint32_t>(0x80 | note << 8 | 64 << 16);
}

// The raised cosine at distance d from the ring, with the defaults.
double RingHeight(double d, double length = 0.5, double height = 0.25, double amplitude = 1) {
    // Both bounds are strict, so the edge itself gives 0. They also keep Length 0 away from the
    // division below, since no d lies strictly between 0 and 0.
    if (!(-length < d && d < length))
        return 0;
    // At d = 0 the cosine is 1 and the sum 2, which the 0.5 brings back to the full height of
    // 0.25. Half a Length out, at d = 0.25, the cosine is 0 and the height 0.125.
    return (std::cos(d / length * 3.141592) + 1) * amplitude * height * 0.5;
}

class MidiEffectTest : public EffectSurfaceTest {
  protected:
    void SetUp() override {
        EffectSurfaceTest::SetUp();
        midi = Add<MidiEffect>();
    }
    // Notes as the input's queue hands them over: taken at the start of the
    // next frame.
    void Send(MidiEffect* effect, std::initializer_list<std::uint32_t> messages) {
        for (std::uint32_t message : messages)
            effect->Queue.Push(MIM_DATA, message, 0);
    }
    void Send(std::initializer_list<std::uint32_t> messages) { Send(midi, messages); }
    // The first frame of a note: its event, centred where the test wants it.
    MidiEvent* StartAt(int note, double x, double z, double seconds = 0) {
        Send({NoteOn(note)});
        Frame(0); // delivered; the event is drawn at its random point
        MidiEvent* event = Last();
        event->X = x;
        event->Z = z;
        Frame(seconds);
        return event;
    }
    MidiEvent* Last() const {
        MidiEvent* event = midi->EventList;
        while (event && event->Next)
            event = event->Next;
        return event;
    }
    std::vector<MidiEvent*> Events() const {
        std::vector<MidiEvent*> events;
        for (MidiEvent* e = midi->EventList; e; e = e->Next)
            events.push_back(e);
        return events;
    }
    // Every vertex's height against the rings expected there.
    void ExpectRing(double x, double z, double radius, double amplitude, double length = 0.5,
                    double height = 0.25) {
        for (const GridVector& v : surface->Vertices) {
            const double d = std::hypot(v.x - x, v.z - z) - radius;
            ASSERT_NEAR(v.y, RingHeight(d, length, height, amplitude), 1e-6)
                << "at " << v.x << ", " << v.z;
        }
    }

    MidiEffect* midi = nullptr;
};

TEST_F(MidiEffectTest, NamesItsParametersAndStartsAtItsDefaults) {
    const char* names[] = {"Length", "Height", "Rate", "Falloff"};
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(midi->ParameterName(static_cast<std::uint8_t>(i)), names[i]);
    EXPECT_EQ(midi->ParameterName(4), nullptr);
    EXPECT_STREQ(midi->ParameterName(255), "Midi");
    EXPECT_EQ(midi->CurrentValues, (std::vector<double>{0.5, 0.25, 1, 1}));
    EXPECT_EQ(midi->PageTemplateId, 110);
    EXPECT_EQ(midi->MidiEffectType, 0);
    EXPECT_EQ(midi->EventList, nullptr);
}

TEST_F(MidiEffectTest, NoNotesLeaveTheSurfaceUnchanged) {
    // RemoveEffect detaches the effect without deleting it, so the same object can be put back
    // behind the Bulge and run on the heights that one leaves.
    surface->RemoveEffect(midi);
    Add<BulgeEffect>();
    Frame(0.5);
    const std::vector<GridVector> bulge = Vertices();
    surface->AddEffect(midi);
    for (int frame = 0; frame < 3; ++frame) {
        Frame(0.5);
        EXPECT_TRUE(SameVertices(Vertices(), bulge));
    }
}

TEST_F(MidiEffectTest, ANoteOnIsABumpOfPeakHeightReachingLength) {
    MidiEvent* event = StartAt(60, 0.25, -0.5);
    EXPECT_EQ(event->Note, 60);
    EXPECT_EQ(event->Radius, 0);
    EXPECT_EQ(event->Amplitude, 1);
    EXPECT_EQ(event->Held, 1);
    EXPECT_NEAR(HeightAt(0.25, -0.5), 0.25, 1e-7);
    EXPECT_NEAR(HeightAt(0.5, -0.5), 0.125, 1e-6);
    EXPECT_NEAR(HeightAt(0.25, -0.25), 0.125, 1e-6);
    EXPECT_EQ(HeightAt(0.75, -0.5), 0) << "0.5 out is the edge: untouched";
    ExpectRing(0.25, -0.5, 0, 1);
}

TEST_F(MidiEffectTest, TheRingGrowsAtRateWithACalmMiddle) {
    StartAt(60, 0, 0);
    Frame(1.0);
    EXPECT_NEAR(HeightAt(1, 0), 0.25, 1e-7) << "radius 1 after a second";
    EXPECT_NEAR(HeightAt(0, -1), 0.25, 1e-7);
    // The centre lies 1 inside the crest, beyond the Length of 0.5, so it is exactly 0 again.
    EXPECT_EQ(HeightAt(0, 0), 0);
    ExpectRing(0, 0, 1, 1);

    midi->CurrentValues[MidiRate] = 0.25;
    // The new Rate applies to this frame's growth alone: 1 + 0.25 * 1 = 1.25, not a radius
    // recomputed from the note's age.
    Frame(1.0);
    ExpectRing(0, 0, 1.25, 1);
}

TEST_F(MidiEffectTest, ANoteOffFadesTheRingAtFalloffWhileItGrows) {
    MidiEvent* event = StartAt(60, 0, 0, 0.25);
    Send({NoteOff(60)});
    // The note off is taken before the frame's time is applied, so this frame already fades by 1 *
    // 0.25, while the radius goes from 0.25 to 0.5.
    Frame(0.25);
    EXPECT_EQ(event->Held, 0);
    EXPECT_DOUBLE_EQ(event->Amplitude, 0.75);
    ExpectRing(0, 0, 0.5, 0.75);
    midi->CurrentValues[MidiFalloff] = 2;
    Frame(0.25);
    EXPECT_DOUBLE_EQ(event->Amplitude, 0.25);
    ExpectRing(0, 0, 0.75, 0.25);
    // Faded: 0, never below, and gone the next frame.
    Frame(0.25);
    EXPECT_EQ(event->Amplitude, 0);
    EXPECT_EQ(midi->EventCount, 1u);
    Frame(0);
    EXPECT_EQ(midi->EventList, nullptr);
    EXPECT_EQ(midi->EventCount, 0u);
    ExpectRing(0, 0, 0, 0);
}

TEST_F(MidiEffectTest, FalloffZeroDoesNotFadeButTheRingStillLeaves) {
    midi->CurrentValues[MidiFalloff] = 0;
    StartAt(60, 0, 0, 0.5);
    Send({NoteOff(60)});
    // Radius 1.5 spans distances 1 to 2, which still takes in the corners at about 1.41, so the
    // event lives on.
    Frame(1);
    EXPECT_EQ(Last()->Amplitude, 1);
    ExpectRing(0, 0, 1.5, 1);
    // The inner edge is now at 3, past the corners. Leaving the surface sets the amplitude to 0
    // even with no Falloff, and the following frame drops the event.
    Frame(2); // radius 3.5: no vertex is reached
    EXPECT_EQ(Last()->Amplitude, 0);
    Frame(0);
    EXPECT_EQ(midi->EventCount, 0u);
}

// A note never released (a keyboard unplugged mid-note) keeps its event
// only while its ring is on the surface.
TEST_F(MidiEffectTest, AHeldRingThatLeftTheSurfaceIsForgotten) {
    StartAt(60, 0, 0, 1);
    EXPECT_EQ(Last()->Amplitude, 1) << "held: full height while on the surface";
    Frame(2.5); // radius 3.5
    EXPECT_EQ(midi->EventCount, 1u);
    EXPECT_EQ(Last()->Amplitude, 0);
    Frame(0.1);
    EXPECT_EQ(midi->EventCount, 0u);
    // Its late note off finds nothing, and nothing shows.
    Send({NoteOff(60)});
    Frame(0.1);
    ExpectRing(0, 0, 0, 0);
}

TEST_F(MidiEffectTest, OneNoteOffReleasesEveryEventOfItsNote) {
    Send({NoteOn(60), NoteOn(62), NoteOn(60)});
    // Frames of 0 seconds deliver the messages without fading anything, so all three events remain
    // to be inspected.
    Frame(0);
    Send({NoteOff(60)});
    Frame(0);
    std::vector<int> held;
    for (MidiEvent* e : Events())
        held.push_back(e->Held);
    EXPECT_EQ(held, (std::vector<int>{0, 1, 0}));
    std::vector<int> notes;
    for (MidiEvent* e : Events())
        notes.push_back(e->Note);
    EXPECT_EQ(notes, (std::vector<int>{60, 62, 60})) << "in note-on order";
}

TEST_F(MidiEffectTest, ANoteOnWithVelocityZeroIsANoteOff) {
    Send({NoteOn(60)});
    Frame(0);
    Send({NoteOn(60, 0)});
    Frame(0);
    ASSERT_EQ(midi->EventCount, 1u) << "a key release starts no ring";
    EXPECT_EQ(midi->EventList->Held, 0);
}

TEST_F(MidiEffectTest, ANegativeHeightMakesTroughs) {
    midi->CurrentValues[MidiHeight] = -0.5;
    StartAt(60, 0, 0, 0.5);
    EXPECT_NEAR(HeightAt(0.5, 0), -0.5, 1e-7);
    ExpectRing(0, 0, 0.5, 1, 0.5, -0.5);
}

TEST_F(MidiEffectTest, LengthZeroTouchesNothingAndSilencesTheEvent) {
    midi->CurrentValues[MidiLength] = 0;
    // With Length 0 the first of StartAt's two frames reaches no vertex and zeroes the amplitude;
    // the second removes the event. The returned pointer is therefore left unused.
    StartAt(60, 0, 0, 0.1);
    ExpectRing(0, 0, 0, 0);
    EXPECT_EQ(midi->EventCount, 0u) << "spent in its first frame, so gone";
}

// Rings are added to what the effects before left, from the vertices as
// they are now.
TEST_F(MidiEffectTest, RingsAddToTheHeightsBefore) {
    // The Bulge has to run first, so the Midi effect is taken off, the Bulge's heights are
    // recorded alone, and the effect is added back after it.
    surface->RemoveEffect(midi);
    Add<BulgeEffect>();
    Frame(0);
    const std::vector<GridVector> bulge = Vertices();
    surface->AddEffect(midi);
    StartAt(60, 0.5, 0.5);
    for (std::size_t k = 0; k < bulge.size(); ++k) {
        const GridVector& v = surface->Vertices[k];
        const double d = std::hypot(v.x - 0.5, v.z - 0.5);
        ASSERT_NEAR(v.y, bulge[k].y + RingHeight(d), 1e-6) << k;
    }
}

TEST_F(MidiEffectTest, EveryTypeDrawsAlike) {
    std::vector<std::vector<GridVector>> pictures;
    for (std::uint8_t type : {0, 1, 2}) {
        // Once detached, the effect is the test's to delete. Rewinding the sequence before each
        // new one gives all three types the same ring centres, so the pictures can be compared
        // vertex by vertex.
        surface->RemoveEffect(midi);
        delete static_cast<ParameterSet*>(midi);
        ResetMidiEffectRandom();
        midi = Add<MidiEffect>();
        midi->MidiEffectType = type;
        Send({NoteOn(60), NoteOn(64)});
        Frame(0.2);
        Send({NoteOff(60)});
        Frame(0.3);
        pictures.push_back(Vertices());
    }
    EXPECT_TRUE(SameVertices(pictures[0], pictures[1])) << "Bulges";
    EXPECT_TRUE(SameVertices(pictures[0], pictures[2])) << "Pluck";
}

// A flood of note ons keeps the newest MaxMidiEvents.
TEST_F(MidiEffectTest, AFloodOfNotesDropsTheOldest) {
    // At Rate 0 each ring stays at radius 0 over its centre, and no note is released, so nothing
    // but the limit on events can remove one.
    midi->CurrentValues[MidiRate] = 0; // rings that never leave
    const int count = static_cast<int>(MaxMidiEvents) + 44;
    for (int i = 0; i < count; ++i) {
        Send({NoteOn(i % 128)});
        Frame(0.01);
    }
    EXPECT_EQ(midi->EventCount, MaxMidiEvents);
    EXPECT_EQ(Events().size(), MaxMidiEvents);
    // The first 44 notes, 0 to 43, were pushed out, leaving note 44 as the oldest.
    EXPECT_EQ(midi->EventList->Note, 44);
    EXPECT_EQ(Last()->Note, (count - 1) % 128);
}

TEST(MidiEffectRandom, IsUniformFromZeroTo32767) {
    ResetMidiEffectRandom();
    constexpr int Draws = 200000;
    int buckets[8] = {};
    int lowest = 32767, highest = 0;
    for (int i = 0; i < Draws; ++i) {
        const int r = MidiEffectRandom();
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
        // Splits 0 to 32767 into eight equal ranges: 4095 falls in bucket 0, 4096 in bucket 1 and
        // 32767 in bucket 7. A draw outside the range would index past the array.
        ++buckets[r / 4096];
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, 32767);
    for (int bucket : buckets)
        EXPECT_NEAR(bucket, Draws / 8, Draws / 8 * 0.03);
    ResetMidiEffectRandom();
}

// Points drawn X then Z from one sequence for all Midi effects, the same in
// every run.
TEST_F(MidiEffectTest, EveryRunDrawsTheSamePoints) {
    auto run = [&] {
        // Empties the surface, deleting the fixture's own effect on the first run and the previous
        // pair on the second. From here on midi points to a deleted object, so this test must not
        // use it or the helpers that read it.
        while (Effect* e = surface->Effects) {
            surface->RemoveEffect(e);
            delete static_cast<ParameterSet*>(e);
        }
        ResetMidiEffectRandom();
        MidiEffect* first = Add<MidiEffect>();
        MidiEffect* second = Add<MidiEffect>();
        Send(first, {NoteOn(60)});
        Send(second, {NoteOn(61), NoteOn(62)});
        Frame(0.1);
        Send(first, {NoteOn(63), NoteOff(60)});
        Frame(0.2);
        std::vector<std::pair<double, double>> points;
        // Points are gathered by effect, not by time of drawing: notes 60 and 63 of the first,
        // then 61 and 62 of the second. Note 60, though released, has faded just to 0.8 and is
        // still listed.
        for (MidiEffect* effect : {first, second})
            for (MidiEvent* e = effect->EventList; e; e = e->Next)
                points.emplace_back(e->X, e->Z);
        return std::make_pair(points, Vertices());
    };
    const auto [points, picture] = run();
    const auto [again, pictureAgain] = run();
    EXPECT_EQ(points, again);
    EXPECT_TRUE(SameVertices(picture, pictureAgain));

    // The first effect's note took the first two draws, the second's two
    // notes the next four, the first's second note the two after, each
    // point as X = R * 2 / 32767 - 1, then Z.
    ResetMidiEffectRandom();
    std::vector<double> draws;
    for (int i = 0; i < 8; ++i)
        draws.push_back(MidiEffectRandom() * (2.0 / 32767) - 1);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0], std::make_pair(draws[0], draws[1]));
    // Note 63 is second in the list but was drawn last, a frame after the others, so it holds the
    // seventh and eighth draws.
    EXPECT_EQ(points[1], std::make_pair(draws[6], draws[7]));
    EXPECT_EQ(points[2], std::make_pair(draws[2], draws[3]));
    EXPECT_EQ(points[3], std::make_pair(draws[4], draws[5]));
    for (const auto& [x, z] : points) {
        EXPECT_GE(x, -1);
        EXPECT_LE(x, 1);
        EXPECT_GE(z, -1);
        EXPECT_LE(z, 1);
    }
}

} // namespace
} // namespace effecttest
