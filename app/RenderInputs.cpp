#include "app/RenderInputs.h"

#include "document/SceneLoading.h"
#include "effects/MidiEffect.h"
#include "input/MidiInputDevice.h"
#include "input/WaveInputDevice.h"
#include "modifiers/BeatModifier.h"
#include "modifiers/ControllerModifier.h"
#include "modifiers/FrequencyModifier.h"
#include "modifiers/LevelModifier.h"
#include "modifiers/MidiModifier.h"
#include "platform/MidiInput.h"
#include "platform/WaveInput.h"
#include "scene/Effect.h"
#include "scene/Modifier.h"
#include "scene/PresetInput.h"
#include "scene/Surface.h"

#include <array>
#include <cmath>
#include <filesystem>

namespace {

// Blocks of sound a second.
constexpr double BlocksPerSecond = double(platform::WaveSampleRate) / platform::WaveBlockBytes;
// A sound file is fed as the capture it stands in for, block by block.
static_assert(formats::ConvertedSampleRate == platform::WaveSampleRate,
              "sound files are converted to the capture rate");
// The pitch tracker hears the last 16 blocks: once that many blocks of
// silence went in after the sound, more silence changes nothing.
constexpr std::uint64_t SilenceThatCounts = 16;

// The input fed: the first the scene enables, else the first its objects
// name, else one named after the file for the objects without an input.
void Plan(const std::vector<std::string>& enabled, const std::vector<std::string>& named,
          const std::string& file, std::vector<std::string>& names, std::string& fed,
          bool& toUnbound) {
    // The scene's own names are kept even without a file, so the machine still has those inputs;
    // fed then stays empty and toUnbound false.
    names = named;
    if (file.empty())
        return;
    if (!enabled.empty()) {
        fed = enabled.front();
    } else if (!named.empty()) {
        fed = named.front();
    } else {
        // Only the last part of the path is used: "music/song.wav" gives an input called
        // "song.wav". It has to join names as well, or no record of that name would exist when
        // connecting looks for it.
        fed = std::filesystem::path(file).filename().string();
        names.push_back(fed);
        toUnbound = true;
    }
}

// The first record of that name wins when several share it; null when there is none.
template <typename Record> Record* Named(Record* list, const std::string& name) {
    for (Record* record = list; record; record = record->Next)
        if (record->Name == name)
            return record;
    return nullptr;
}

} // namespace

// Sound and MIDI are planned apart, so one may feed a named input while the other gets an input
// named after its file.
RenderInputPlan PlanRenderInputs(const LoadedScene& scene, const std::string& soundFile,
                                 const std::string& midiFile) {
    RenderInputPlan plan;
    Plan(scene.EnabledWaveInputNames, scene.WaveInputNames, soundFile, plan.WaveNames, plan.FedWave,
         plan.WaveToUnbound);
    Plan(scene.EnabledMidiInputNames, scene.MidiInputNames, midiFile, plan.MidiNames, plan.FedMidi,
         plan.MidiToUnbound);
    return plan;
}

// The machine must have its inputs by now, since the device counts decide how many records are
// made.
void CreateRenderInputDevices() {
    for (std::uint32_t i = 0; i < platform::MidiInputDeviceCount(); ++i)
        new MidiInputDevice(i); // owned by MidiInputList
    for (std::uint32_t i = 0; i < platform::WaveInputDeviceCount(); ++i)
        new WaveInputDevice(i); // owned by WaveInputList
}

void DestroyRenderInputDevices() {
    DestroyAllWaveInputs();
    DestroyAllMidiInputs();
}

bool ConnectRenderInputs(const RenderInputPlan& plan, int& waveIndex, int& midiIndex,
                         std::string& problem) {
    waveIndex = -1;
    midiIndex = -1;
    WaveInputDevice* wave = plan.FedWave.empty() ? nullptr : Named(WaveInputList, plan.FedWave);
    MidiInputDevice* midi = plan.FedMidi.empty() ? nullptr : Named(MidiInputList, plan.FedMidi);
    // An input fed that does not open (its box has said why) leaves nothing
    // to feed.
    if (!plan.FedWave.empty() && (!wave || wave->SetEnabled(1) != 1)) {
        problem = "the wave input \"" + plan.FedWave + "\" cannot be opened";
        return false;
    }
    if (!plan.FedMidi.empty() && (!midi || midi->SetEnabled(1) != 1)) {
        problem = "the MIDI input \"" + plan.FedMidi + "\" cannot be opened";
        return false;
    }
    for (Surface* surface = SurfaceList; surface; surface = surface->Next) {
        for (Effect* effect = surface->Effects; effect; effect = effect->Next) {
            if (auto* rings = dynamic_cast<MidiEffect*>(effect);
                rings && plan.MidiToUnbound && !InputOfListener(rings))
                AttachListener(rings, midi);
            for (Modifier* modifier = effect->Modifiers; modifier; modifier = modifier->Next) {
                if (auto* pitch = dynamic_cast<FrequencyModifier*>(modifier);
                    pitch && plan.WaveToUnbound && !FindWaveInput(pitch->Input))
                    pitch->Input = wave;
                if (auto* notes = dynamic_cast<MidiModifier*>(modifier);
                    notes && plan.MidiToUnbound && !InputOfListener(notes))
                    AttachListener(notes, midi);
                if (auto* knob = dynamic_cast<ControllerModifier*>(modifier);
                    knob && plan.MidiToUnbound && !InputOfListener(knob))
                    AttachListener(knob, midi);
                if (auto* level = dynamic_cast<LevelModifier*>(modifier);
                    level && plan.WaveToUnbound && !FindWaveInput(level->Input))
                    level->Input = wave;
                if (auto* beat = dynamic_cast<BeatModifier*>(modifier)) {
                    if (plan.WaveToUnbound && !FindWaveInput(beat->Input))
                        beat->Input = wave;
                    if (plan.MidiToUnbound && !InputOfListener(beat))
                        AttachListener(beat, midi);
                }
            }
        }
    }
    // A scene that names no MIDI input has no preset input either: its
    // program changes come from the file too.
    if (plan.MidiToUnbound && !PresetInput())
        SetPresetInput(midi);
    waveIndex = wave ? static_cast<int>(wave->DeviceId) : -1;
    midiIndex = midi ? static_cast<int>(midi->DeviceId) : -1;
    return true;
}

SoundFileFeed::SoundFileFeed(std::unique_ptr<formats::SoundFileReader> sound,
                             double framesPerSecond, RenderMachine& machine, std::size_t input)
    : Sound(std::move(sound)), FramesPerSecond(framesPerSecond), Machine(machine), Input(input) {}

bool SoundFileFeed::BeforeFrame(int frame, double, double, std::string& problem) {
    // Worked out from the frame number, not added up, so rounding does not build up. With 256
    // blocks a second and 60 frames, frames 0, 1, 2 and 3 have 0, 4, 8 and 12 blocks due.
    const auto due =
        static_cast<std::uint64_t>(std::floor(frame * BlocksPerSecond / FramesPerSecond));
    std::array<std::uint8_t, platform::WaveBlockBytes> block{};
    for (; BlocksFed < due; ++BlocksFed) {
        // With enough silence given, the count jumps to what is due, so a long render after a
        // short sound feeds no more blocks.
        if (!Sound && SilenceFed >= SilenceThatCounts) {
            BlocksFed = due;
            break;
        }
        const std::size_t read = Sound ? Sound->Read(block.data(), block.size()) : 0;
        // The end of the sound: the rest of its last block and all after it
        // is silence.
        std::fill(block.begin() + static_cast<std::ptrdiff_t>(read), block.end(), 128);
        // A short read is taken as the end, and the reader is let go; later blocks then read
        // nothing and come out as silence.
        if (read < block.size())
            Sound.reset();
        // A last block that still holds some sound is not counted, only those that are silent
        // throughout.
        if (read == 0)
            ++SilenceFed;
        if (!Machine.FeedWaveBlock(Input, block.data())) {
            problem = "the wave input stopped taking sound";
            return false;
        }
    }
    return true;
}

MidiFileFeed::MidiFileFeed(std::vector<formats::MidiFileEvent> events, double framesPerSecond,
                           RenderMachine& machine, std::size_t input)
    : Events(std::move(events)), FramesPerSecond(framesPerSecond), Machine(machine), Input(input) {}

bool MidiFileFeed::BeforeFrame(int frame, double, double, std::string& problem) {
    for (; Next < Events.size() && Events[Next].Seconds * FramesPerSecond <= frame; ++Next) {
        // Stamped with the file's own time, so what reads the stamps (a
        // Beat modifier timing a clock) hears the same every render.
        const auto milliseconds =
            static_cast<std::uint32_t>(std::llround(Events[Next].Seconds * 1000));
        if (!Machine.FeedMidiMessage(Input, Events[Next].Message, milliseconds)) {
            problem = "the MIDI input stopped taking notes";
            return false;
        }
    }
    return true;
}
