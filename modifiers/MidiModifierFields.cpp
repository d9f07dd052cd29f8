// What a Midi modifier keeps in a scene file: the parameter it drives, its
// note and value ranges, its MIDI input by name, and where its glide is (the
// sum of the notes held and the glide towards it move with the notes and the
// frames, not with the user's edits).
#include "modifiers/MidiModifier.h"

#include <cstdint>
#include <string>

namespace {

// A number of the glide, which the frames keep from 0 to its end; one outside
// (not a number among them) would stop the glide for good.
void ReadGlideNumber(SceneFieldReader& fields, const char* key, double maximum,
                     const char* maximumText, double& value) {
    double read = value;
    if (!fields.AnimationNumber(key, read))
        return;
    if (!(read >= 0 && read <= maximum)) {
        fields.Fail(key, std::string("should be a number from 0 to ") + maximumText);
        return;
    }
    value = read;
}

} // namespace

void MidiModifier::WriteFields(SceneFieldWriter& fields) const {
    fields.Whole("parameter", TargetParameter);
    fields.Whole("lowNote", LowNote);
    fields.Whole("highNote", HighNote);
    fields.Number("lowParam", LowParam);
    fields.Number("highParam", HighParam);
    fields.MidiInput("input", InputOfListener(this), AbsentInputName);
    fields.AnimationNumber("targetValue", TargetValue);
    fields.AnimationNumber("startValue", StartValue);
    fields.AnimationNumber("glidePhase", GlidePhase);
    fields.AnimationNumber("glideMix", GlideMix);
}

void MidiModifier::ReadFields(SceneFieldReader& fields) {
    fields.ParameterIndex("parameter", TargetParameter);
    for (auto [key, note] : {std::pair{"lowNote", &LowNote}, std::pair{"highNote", &HighNote}}) {
        std::int64_t read = *note;
        if (fields.Whole(key, read, 0, 255))
            *note = static_cast<std::uint8_t>(read);
    }
    fields.Number("lowParam", LowParam);
    fields.Number("highParam", HighParam);
    MidiInputDevice* input = nullptr;
    if (fields.MidiInput("input", input, AbsentInputName))
        AttachListener(this, input);
    if (fields.AnimationNumber("targetValue", TargetValue))
        TargetBeyond = 0;
    fields.AnimationNumber("startValue", StartValue);
    ReadGlideNumber(fields, "glidePhase", 3.141592, "3.141592", GlidePhase);
    ReadGlideNumber(fields, "glideMix", 1.0, "1", GlideMix);
}
