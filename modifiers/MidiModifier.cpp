#include "modifiers/MidiModifier.h"

#include "input/MidiDecoding.h"
#include "modifiers/ModifierTarget.h"
#include "resources/MidiModifierPageTemplate.h"
#include "scene/FrameClock.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The glide's constants: a half turn of 3.141592 run four times a second.
constexpr double GlideEnd = 3.141592;
constexpr double GlideSpeed = 12.566368;
constexpr long double Largest = std::numeric_limits<double>::max();

} // namespace

MidiModifier::MidiModifier() {
    PageTemplateId = midimodifierpage::TemplateId;
}

MidiModifier::~MidiModifier() {
    AttachListener(this, nullptr);
}

const char* MidiModifier::ParameterName(std::uint8_t index) const {
    return index == 255 ? "Midi" : nullptr;
}

double MidiModifier::NoteValue(std::uint8_t note) const {
    // One note wide: the range has no slope, and the note counts as its low
    // end rather than as a division by zero.
    if (HighNote == LowNote)
        return LowParam;
    const double width = static_cast<double>(HighNote - LowNote);
    const int steps = static_cast<int>(note) - static_cast<int>(LowNote);
    const double value = LowParam + (HighParam - LowParam) / width * steps;
    if (std::isfinite(value) || !std::isfinite(LowParam) || !std::isfinite(HighParam))
        return value;
    // Ends so far apart that their difference overflows: each end weighted by
    // its share of the way is no larger than the end itself, so nothing
    // overflows, and the value is kept between the ends, which rounding could
    // step past. Ordinary ranges never come here and keep their values to the
    // bit.
    const double share = steps / width;
    const double mixed = (1 - share) * LowParam + share * HighParam;
    return std::clamp(mixed, std::min(LowParam, HighParam), std::max(LowParam, HighParam));
}

double MidiModifier::Output() const {
    return (1 - GlideMix) * StartValue + GlideMix * TargetValue;
}

void MidiModifier::AddToTarget(double value) {
    const double sum = TargetValue + value;
    if (TargetBeyond == 0 && std::isfinite(sum)) {
        TargetValue = sum;
        return;
    }
    // Held notes whose values add up past the largest double: the target
    // stops at the edge and the rest is kept aside, so that their note offs
    // bring it back to the very values it had on the way up.
    const long double whole = static_cast<long double>(TargetValue) + TargetBeyond + value;
    TargetValue = static_cast<double>(std::clamp<long double>(whole, -Largest, Largest));
    TargetBeyond = whole > Largest || whole < -Largest ? whole - TargetValue : 0;
}

void MidiModifier::OnMidiMessage(platform::MidiInputHandle, platform::Message kind,
                                 MidiInputDevice*, std::uint32_t first, std::uint32_t) {
    const MidiNote note = DecodeMidiNote(kind, first);
    if (note.Kind == MidiNoteKind::None || note.Note < LowNote || note.Note > HighNote)
        return;
    // From the output as of the last frame; GlideMix is 0 again at the next
    // frame, so the output goes on from here without a jump.
    StartValue = Output();
    GlidePhase = 0;
    AddToTarget(note.Kind == MidiNoteKind::NoteOn ? NoteValue(note.Note) : -NoteValue(note.Note));
}

int MidiModifier::Apply(ParameterSet& effectParameters) {
    DeliverMidiMessages();
    // The glide runs whether or not a parameter is chosen.
    if (GlidePhase < GlideEnd)
        GlidePhase += FrameSeconds * GlideSpeed;
    if (GlidePhase > GlideEnd)
        GlidePhase = GlideEnd;
    GlideMix = (1 - std::cos(GlidePhase)) * 0.5;
    AddToTargetParameter(effectParameters, TargetParameter, Output());
    return 1;
}
