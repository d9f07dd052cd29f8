// Lets a knob, a fader or the pitch wheel of a MIDI controller drive one
// parameter of its effect. The latest value of the chosen control change (0
// to 127) or of the pitch bend (-8192 to 8191) on the chosen channel maps
// linearly onto Low Param to High Param, and the output moves to it in a
// straight line over the Glide time, on the frame clock; Glide 0 jumps.
// Until a first matching message it adds Low Param. Notes and every other
// message are ignored. Low Param, High Param and Glide are parameters, so
// presets store them and transitions glide them.
//
// Learn: the next control change or pitch bend that arrives on the input,
// on any channel, sets Channel and Source and drives the output at once.
//
// Threads. Messages reach the listener's queue on the MIDI input's thread
// (which only pushes, never waits); they are taken on the UI thread at the
// start of Apply, so no field here is shared with another thread. A flood
// that outruns the frames loses its oldest messages, never the latest value.
#pragma once

#include "input/MidiListener.h"
#include "scene/Modifier.h"
#include "scene/SceneFields.h"

#include <cstdint>
#include <string>

// Parameter indices of a Controller.
enum ControllerParameter : int {
    // The value of control value 0 and of pitch bend -8192.
    ControllerLowParam = 0,
    // The value of control value 127 and of pitch bend 8191.
    ControllerHighParam = 1,
    // Seconds of frame time the output takes to reach a new value.
    ControllerGlide = 2,
};
inline constexpr std::uint8_t ControllerParameterCount = 3;

// Channel 0 listens to every channel; 1 to 16 to that one.
inline constexpr std::uint8_t AnyControllerChannel = 0;
// Source 0 to 127 is that control change; this one the pitch bend.
inline constexpr std::uint8_t PitchBendSource = 128;

class ControllerModifier : public MidiListener, public Modifier {
  public:
    ControllerModifier();
    // Detaches the listener first: no message reaches a modifier that is going.
    ~ControllerModifier() override;

    // Steps a running transition, takes the messages that arrived since the
    // last frame, steps the glide and, unless Disabled, adds the output.
    int Apply(ParameterSet& effectParameters) override;
    // A control change or pitch bend that matches Channel and Source (or any,
    // while learning) sets the target value.
    void OnMidiMessage(platform::MidiInputHandle input, platform::Message kind,
                       MidiInputDevice* record, std::uint32_t first, std::uint32_t second) override;
    const char* ParameterName(std::uint8_t index) const override;
    // A MIDI input that appears under the name the scene file gave is taken.
    void InputAppeared(WaveInputDevice* wave, MidiInputDevice* midi) override;
    platform::LResult PageProc(platform::WindowHandle page, platform::Message message,
                               platform::WParam wParam, platform::LParam lParam) override;

    // Where a message's value lies from Low Param (0) to High Param (1):
    // control values over 127; pitch bends below 0 over 8192 and above over
    // 8191, so both ends and the centre are exact.
    static double ControlShare(std::uint32_t value);
    static double PitchBendShare(int bend);
    // Low Param and High Param weighted by the share, exact at both ends.
    double ValueAt(double share) const;
    // What Apply adds: Low Param until a first message, then the glide.
    double Output() const;

    // Starts or stops waiting for a message to bind (the page's Learn button).
    void SetLearning(bool learning);
    // "Channel 3, CC 21", "Any channel, Pitch Bend".
    std::string BindingText() const;

    // The scene file's fields of its own (ControllerFields.cpp).
    void WriteFields(SceneFieldWriter& fields) const;
    void ReadFields(SceneFieldReader& fields);

    std::uint8_t TargetParameter = NoTargetParameter;
    std::uint8_t Channel = AnyControllerChannel;
    // The modulation wheel, which nearly every keyboard has.
    std::uint8_t Source = 1;
    // Waiting for the next control change or pitch bend to bind. Not saved.
    bool Learning = false;
    // A matching message has arrived; until then the output is Low Param.
    bool Received = false;
    // The latest matching message's share, and the output's share where the
    // current glide started; GlideSeconds of frame time have passed since.
    double TargetShare = 0.0;
    double StartShare = 0.0;
    double GlideSeconds = 0.0;
    // The input the scene file named when this machine has none of that
    // name: nothing is attached, but saving writes the name back, until the
    // page's picker chooses another input or none.
    std::string AbsentInputName;

  private:
    // The output's share of the way from Low Param to High Param.
    double OutputShare() const;
    // Shows Learning and the binding on the page, when one is open.
    void ShowLearning() const;
    void ShowBinding() const;
};
