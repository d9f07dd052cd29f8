// The offline render's live inputs: a sound file fed to a wave input and a
// MIDI file to a MIDI input, each at its own pace against the frame clock.
// Frame n shows the moment n / F, so before it runs it is given everything
// that happened up to then and not yet given: the 64-byte blocks of sound
// completed by n / F (the first floor(n x 256 / F) blocks in all, a block
// being 1/256 s) and the MIDI messages timed at or before n / F.
//
// The render's machine has one input for every name the scene gives. The
// sound goes to the wave input the scene enables first, else to the first
// one its objects name; a scene that names no wave input at all gets one
// named after the sound file, and every Frequency, Level and Beat modifier
// without an input listens to it. MIDI files go the same way to the MIDI
// inputs, Midi modifiers, Controller modifiers, Midi effects and Beat
// modifiers, and to the scene's preset input when the scene names none, so its
// program changes choose presets. The input fed is enabled for the render.
#pragma once

#include "app/OfflineRender.h"
#include "formats/MidiFile.h"
#include "formats/SoundFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct LoadedScene;

// The machine the render runs on: inputs with the names it is given, and
// feeding them as their devices would. UI thread.
class RenderMachine {
  public:
    virtual ~RenderMachine() = default;
    // The machine's inputs, by index; before any input record is made.
    virtual void SetInputs(const std::vector<std::string>& wave,
                           const std::vector<std::string>& midi) = 0;
    // False when the input is not started.
    virtual bool FeedWaveBlock(std::size_t index, const std::uint8_t* samples) = 0;
    // The message's time stamp is its time in the file, in milliseconds.
    virtual bool FeedMidiMessage(std::size_t index, std::uint32_t message,
                                 std::uint32_t milliseconds) = 0;
};

// Which inputs the render's machine has and which ones the files feed.
struct RenderInputPlan {
    std::vector<std::string> WaveNames;
    std::vector<std::string> MidiNames;
    // The inputs fed; empty when there is no such file.
    std::string FedWave;
    std::string FedMidi;
    // The scene names no input of that kind: the objects without one listen
    // to the one fed.
    bool WaveToUnbound = false;
    bool MidiToUnbound = false;
};

// The plan for a scene read on a machine without inputs; a file path is
// empty for no file.
RenderInputPlan PlanRenderInputs(const LoadedScene& scene, const std::string& soundFile,
                                 const std::string& midiFile);
// One record for every input of the machine, MIDI first, as the program
// makes them at start; and their end.
void CreateRenderInputDevices();
void DestroyRenderInputDevices();
// Once the scene is shown: enables the inputs fed and hands them to the
// objects without an input where the plan says so. Answers the indices of
// the two inputs fed (-1 for none), or false with the problem.
bool ConnectRenderInputs(const RenderInputPlan& plan, int& waveIndex, int& midiIndex,
                         std::string& problem);

// The sound, converted to the capture format; after its end, silence.
class SoundFileFeed : public FrameInput {
  public:
    SoundFileFeed(std::unique_ptr<formats::SoundFileReader> sound, double framesPerSecond,
                  RenderMachine& machine, std::size_t input);
    bool BeforeFrame(int frame, double startSeconds, double endSeconds,
                     std::string& problem) override;

  private:
    std::unique_ptr<formats::SoundFileReader> Sound;
    double FramesPerSecond;
    RenderMachine& Machine;
    std::size_t Input;
    std::uint64_t BlocksFed = 0;
    // Whole blocks of silence fed since the sound ended.
    std::uint64_t SilenceFed = 0;
};

class MidiFileFeed : public FrameInput {
  public:
    MidiFileFeed(std::vector<formats::MidiFileEvent> events, double framesPerSecond,
                 RenderMachine& machine, std::size_t input);
    bool BeforeFrame(int frame, double startSeconds, double endSeconds,
                     std::string& problem) override;

  private:
    std::vector<formats::MidiFileEvent> Events;
    double FramesPerSecond;
    RenderMachine& Machine;
    std::size_t Input;
    std::size_t Next = 0;
};
