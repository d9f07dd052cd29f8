#include "effects/MidiEffect.h"

#include "effects/EffectsPrivateState.h"
#include "input/MidiDecoding.h"
#include "resources/MidiEffectPageTemplate.h"
#include "scene/FrameClock.h"
#include "scene/Presets.h"

#include <cmath>

namespace {

// The cross-section's half turn; not the exact pi, so the value at exactly
// the ring's edge is a tiny positive number (no vertex there is touched).
constexpr double HalfTurn = 3.141592;

// Adds the event's ring to every vertex it reaches, from the vertex's x and z
// as the effects before left them. False when it touched none.
bool AddRing(Surface& surface, const MidiEvent& event, double length, double height) {
    bool touched = false;
    const double peak = event.Amplitude * height * 0.5;
    for (GridVector& vertex : surface.Vertices) {
        const double dx = vertex.x - event.X;
        const double dz = vertex.z - event.Z;
        const double d = std::sqrt(dx * dx + dz * dz) - event.Radius;
        // Strict: a Length of 0 or below touches nothing and divides by
        // nothing.
        if (!(-length < d && d < length))
            continue;
        vertex.y = CombineFiniteHeight(MethodAddition, vertex.y,
                                       (std::cos(d / length * HalfTurn) + 1) * peak);
        touched = true;
    }
    return touched;
}

} // namespace

int MidiEffectRandom() {
    // The top 15 of 32 uniform bits.
    return static_cast<int>(EffectsPrivate.MidiEventGenerator() >> 17);
}

void ResetMidiEffectRandom() {
    EffectsPrivate.MidiEventGenerator.seed();
}

MidiEffect::MidiEffect() {
    PageTemplateId = midieffectpage::TemplateId;
    CreateValueArrays(MidiEffectParameterCount);
    CurrentValues[MidiLength] = 0.5;
    CurrentValues[MidiHeight] = 0.25;
    CurrentValues[MidiRate] = 1;
    CurrentValues[MidiFalloff] = 1;
    BeginTransition(CurrentPresetId);
}

MidiEffect::~MidiEffect() {
    AttachListener(this, nullptr);
    while (EventList)
        DropOldestEvent();
}

const char* MidiEffect::ParameterName(std::uint8_t index) const {
    switch (index) {
    case MidiLength:
        return "Length";
    case MidiHeight:
        return "Height";
    case MidiRate:
        return "Rate";
    case MidiFalloff:
        return "Falloff";
    case 255:
        return "Midi";
    default:
        return nullptr;
    }
}

void MidiEffect::DropOldestEvent() {
    MidiEvent* oldest = EventList;
    EventList = oldest->Next;
    delete oldest;
    --EventCount;
}

void MidiEffect::AppendEvent(std::uint8_t note) {
    if (EventCount >= MaxMidiEvents)
        DropOldestEvent();
    auto* event = new MidiEvent; // owned by EventList
    event->Note = note;
    // Drawn in this order: X, then Z.
    event->X = MidiEffectRandom() * (2.0 / 32767) - 1;
    event->Z = MidiEffectRandom() * (2.0 / 32767) - 1;
    MidiEvent** link = &EventList;
    while (*link)
        link = &(*link)->Next;
    *link = event;
    ++EventCount;
}

void MidiEffect::OnMidiMessage(platform::MidiInputHandle, platform::Message kind, MidiInputDevice*,
                               std::uint32_t first, std::uint32_t) {
    const MidiNote note = DecodeMidiNote(kind, first);
    if (note.Kind == MidiNoteKind::NoteOn) {
        AppendEvent(note.Note);
        return;
    }
    if (note.Kind == MidiNoteKind::NoteOff) {
        for (MidiEvent* event = EventList; event; event = event->Next)
            if (event->Note == note.Note)
                event->Held = 0;
    }
}

int MidiEffect::Apply(Surface& surface) {
    DeliverMidiMessages();
    Effect::Apply(surface);

    const double length = WorkingValues[MidiLength];
    const double height = WorkingValues[MidiHeight];
    const double rate = WorkingValues[MidiRate];
    const double falloff = WorkingValues[MidiFalloff];
    const double dt = FrameSeconds;
    MidiEvent** link = &EventList;
    while (MidiEvent* event = *link) {
        // Spent in an earlier frame (faded, or its ring off the surface):
        // it can never show again, held or not, so it goes. A note never
        // released thus keeps its event only while its ring is on the
        // surface.
        if (event->Amplitude == 0) {
            *link = event->Next;
            delete event;
            --EventCount;
            continue;
        }
        event->Radius += rate * dt;
        if (event->Held == 0) {
            if (event->Amplitude > 0)
                event->Amplitude -= falloff * dt;
            if (event->Amplitude < 0)
                event->Amplitude = 0;
        }
        if (!AddRing(surface, *event, length, height))
            event->Amplitude = 0;
        link = &event->Next;
    }
    return 1;
}
