#include "platform/desktop/MidiPorts.h"

#include "platform/Messages.h"
#include "platform/desktop/DesktopState.h"

#include <RtMidi.h>
#include <jack/jack.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace platform::desktop {
namespace {

constexpr const char* ClientName = "Vondrel";
// How often the open ports are looked for, so a port that went away is told.
constexpr Uint32 PresenceCheckMs = 500;

// JACK's own messages ("cannot connect to server socket", ...) would fill the
// terminal each time a client looks for a server that is not there; whether
// JACK serves is ours to say.
void IgnoreJackMessage(const char*) {}

void SilenceJack() {
    jack_set_error_function(IgnoreJackMessage);
    jack_set_info_function(IgnoreJackMessage);
}

// JACK's thread.
void OnJackShutdown(jack_status_t, const char*, void* watch) {
    static_cast<JackWatch*>(watch)->Gone = true;
}

// JACK's thread: a port came or went. The flag and the wake are lock-free,
// so the UI thread reads the ports again at its next loop step.
void OnJackPortRegistration(jack_port_id_t, int, void* watch) {
    static_cast<JackWatch*>(watch)->PortsChanged = true;
    LastingDesktop().Wake.Raise();
}

using Port = MidiPort;

// The clients of JACK servers that went away, kept for the process.
DeadJackClients& Dead() {
    return LastingDesktop().DeadJack;
}

// UI thread only.
MidiState& State() {
    return Desktop().Midi;
}

// RtMidi reports through this instead of throwing. During an open it runs
// on the UI thread, which then fails the open; later it may run on RtMidi's
// thread and is only written out (RtMidi made the text already).
void OnRtMidiError(RtMidiError::Type type, const std::string& text, void* user) {
    if (auto* port = static_cast<Port*>(user); port && port->Opening.load()) {
        port->Failed = true;
        port->Failure = text;
        return;
    }
    std::fprintf(stderr, "vondrel: MIDI: %s\n", text.c_str());
}

// The ALSA sequencer where the machine has one, else JACK; VONDREL_MIDI=jack
// forces JACK.
std::unique_ptr<RtMidiIn> NewRtMidiIn(RtMidi::Api api) {
    try {
        auto in = std::make_unique<RtMidiIn>(api, ClientName);
        return in;
    } catch (const RtMidiError& error) {
        std::fprintf(stderr, "vondrel: MIDI: %s\n", error.getMessage().c_str());
        return nullptr;
    }
}

void WatchJackServer() {
    MidiState& s = State();
    if (s.Api != RtMidi::UNIX_JACK || s.Watch)
        return;
    SilenceJack();
    auto watch = std::make_unique<JackWatch>();
    jack_status_t status{};
    watch->Client = jack_client_open("Vondrel watch", JackNoStartServer, &status);
    if (!watch->Client)
        return;
    jack_on_info_shutdown(watch->Client, OnJackShutdown, watch.get());
    // Told of ports only once active; a watch that cannot be still tells of
    // the server's end.
    if (jack_set_port_registration_callback(watch->Client, OnJackPortRegistration, watch.get()) ==
        0)
        jack_activate(watch->Client);
    s.Watch = std::move(watch);
}

// The watch looks for the server first: without one, RtMidi's lister would
// say so on the terminal each time, so none is made until a server answers.
void StartJackLister() {
    MidiState& s = State();
    WatchJackServer();
    if (!s.Watch)
        return;
    s.Lister = NewRtMidiIn(RtMidi::UNIX_JACK);
    if (s.Lister)
        s.Lister->setErrorCallback(OnRtMidiError, nullptr);
}

RtMidiIn* Lister() {
    MidiState& s = State();
    if (s.ApiChosen) {
        // A JACK server started after the first look is found at the next.
        if (s.Api == RtMidi::UNIX_JACK && !s.Lister && s.Open.empty())
            StartJackLister();
        return s.Lister.get();
    }
    s.ApiChosen = true;
    const char* setting = std::getenv("VONDREL_MIDI");
    const bool forceJack = setting && std::strcmp(setting, "jack") == 0;
    struct stat sequencer {};
    if (!forceJack && stat("/dev/snd/seq", &sequencer) == 0) {
        s.Lister = NewRtMidiIn(RtMidi::LINUX_ALSA);
        s.Api = RtMidi::LINUX_ALSA;
        if (s.Lister) {
            s.Lister->setErrorCallback(OnRtMidiError, nullptr);
            s.Sequencer = SequencerWatch::Start();
        }
    }
    if (!s.Lister) {
        s.Api = RtMidi::UNIX_JACK;
        StartJackLister();
        // Only one who asked for JACK hears that it is missing.
        if (!s.Watch && forceJack)
            std::fprintf(stderr, "vondrel: MIDI: VONDREL_MIDI=jack, but no JACK server "
                                 "answers; no MIDI inputs until one does\n");
    }
    return s.Lister.get();
}

std::vector<std::string> CurrentNames() {
    std::vector<std::string> names;
    RtMidiIn* lister = Lister();
    if (!lister)
        return names;
    const unsigned count = lister->getPortCount();
    for (unsigned i = 0; i < count; ++i)
        names.push_back(lister->getPortName(i));
    return names;
}

bool JackServerGone() {
    const MidiState& s = State();
    return s.Watch && s.Watch->Gone.load();
}

// Once every port of a JACK server that went away is closed, its lister and
// watch are put aside, and a new lister and watch look for a server started
// again; without one yet, the next open looks once more.
void RenewAfterJackServerLoss() {
    MidiState& s = State();
    if (!s.Open.empty() || s.Api != RtMidi::UNIX_JACK)
        return;
    if (JackServerGone()) {
        Dead().MidiIns.push_back(std::move(s.Lister));
        Dead().Watches.push_back(std::move(s.Watch));
    } else if (s.Lister) {
        return;
    }
    StartJackLister();
}

// RtMidi's thread.
void OnRtMidiMessage(double delta, std::vector<unsigned char>* message, void* user) {
    auto& port = *static_cast<Port*>(user);
    port.Elapsed += delta;
    if (!port.Started.load() || !message || message->empty() || message->size() > 3)
        return;
    std::uint32_t packed = 0;
    for (std::size_t i = 0; i < message->size(); ++i)
        packed |= static_cast<std::uint32_t>((*message)[i]) << (8 * i);
    port.Callbacks.Message(port.User, MIM_DATA, packed,
                           static_cast<std::uint32_t>(port.Elapsed * 1000.0));
}

Port* Find(std::uint32_t handle) {
    for (const std::unique_ptr<Port>& port : State().Open)
        if (port->Handle == handle)
            return port.get();
    return nullptr;
}

} // namespace

std::size_t MidiPortCount() {
    State().Names = CurrentNames();
    return State().Names.size();
}

std::string MidiPortName(std::size_t index) {
    const std::vector<std::string>& names = State().Names;
    return index < names.size() ? names[index] : std::string();
}

MidiInputOpenResult OpenMidiPort(std::size_t index, const MidiInputCallbacks& callbacks,
                                 void* user) {
    MidiState& s = State();
    Lister();
    // The JACK server may have gone and come back since the last port closed.
    RenewAfterJackServerLoss();
    if (index >= s.Names.size() || !s.Lister)
        return {{}, {MMSYSERR_BADDEVICEID, "no such MIDI input"}};
    const std::string& name = s.Names[index];
    // The port is found by its name, as it may have moved since the count.
    const std::vector<std::string> names = CurrentNames();
    const auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end())
        return {{}, {MMSYSERR_BADDEVICEID, "the MIDI input " + name + " is gone"}};
    auto port = std::make_unique<Port>();
    port->Name = name;
    port->Callbacks = callbacks;
    port->User = user;
    port->In = NewRtMidiIn(s.Api);
    if (!port->In)
        return {{}, {MMSYSERR_NODRIVER, "the MIDI system does not start"}};
    port->In->setErrorCallback(OnRtMidiError, port.get());
    // Short messages only, the clock's included (Beat modifiers follow it);
    // system exclusive and active sensing are left out.
    port->In->ignoreTypes(true, false, true);
    port->In->setCallback(OnRtMidiMessage, port.get());
    port->Opening = true;
    port->In->openPort(static_cast<unsigned>(found - names.begin()), "input");
    port->Opening = false;
    if (port->Failed || !port->In->isPortOpen()) {
        std::string why = port->Failure.empty() ? "the port did not open" : port->Failure;
        std::fprintf(stderr, "vondrel: MIDI: %s: %s\n", name.c_str(), why.c_str());
        port->In.reset();
        return {{}, {MMSYSERR_ERROR, why}};
    }
    port->Handle = LastingDesktop().NextMidiPort++;
    const MidiInputHandle handle{port->Handle};
    s.Open.push_back(std::move(port));
    return {handle, {}};
}

MidiInputResult StartMidiPort(MidiInputHandle input) {
    Port* port = Find(input.Id);
    if (!port)
        return {MMSYSERR_ERROR, "the port is not open"};
    port->Started = true;
    return {};
}

void CloseMidiPort(MidiInputHandle input) {
    auto& open = State().Open;
    auto it = std::find_if(open.begin(), open.end(),
                           [&](const auto& port) { return port->Handle == input.Id; });
    if (it == open.end())
        return;
    (*it)->Started = false;
    // Closing stops RtMidi's thread for the port, so no callback follows; a
    // port of a JACK server that went away has no thread left, and is kept.
    if (JackServerGone())
        Dead().MidiIns.push_back(std::move((*it)->In));
    (*it)->In.reset();
    open.erase(it);
    RenewAfterJackServerLoss();
}

bool CheckMidiPortsPresent() {
    MidiState& s = State();
    if (s.Open.empty())
        return false;
    const Uint32 now = SDL_GetTicks();
    if (now - s.LastCheck < PresenceCheckMs)
        return false;
    s.LastCheck = now;
    // A JACK server that went away took every port of it along.
    const bool serverGone = JackServerGone();
    const std::vector<std::string> names = serverGone ? std::vector<std::string>{} : CurrentNames();
    for (const std::unique_ptr<Port>& port : s.Open) {
        if (!port->Started.load() ||
            std::find(names.begin(), names.end(), port->Name) != names.end())
            continue;
        port->Started = false;
        s.LossSeen = true;
        // The owner closes the port from inside, which frees it: one at a
        // time, the rest at the next check.
        const MidiInputCallbacks callbacks = port->Callbacks;
        callbacks.Lost(port->User,
                       serverGone ? "the JACK server stopped" : "the MIDI port went away");
        return true;
    }
    return false;
}

bool TakeMidiPortChanges() {
    MidiState& s = State();
    const bool announced = (s.Watch && s.Watch->PortsChanged.exchange(false)) ||
                           (s.Sequencer && s.Sequencer->TakeChanges());
    const bool lost = std::exchange(s.LossSeen, false);
    return announced || lost;
}

void CloseAllMidiPorts() {
    MidiState& s = State();
    const bool gone = JackServerGone();
    for (const std::unique_ptr<Port>& port : s.Open) {
        port->Started = false;
        if (gone)
            Dead().MidiIns.push_back(std::move(port->In));
        port->In.reset();
    }
    if (gone) {
        Dead().MidiIns.push_back(std::move(s.Lister));
        Dead().Watches.push_back(std::move(s.Watch));
    }
    if (s.Watch)
        jack_client_close(s.Watch->Client);
    s.Lister.reset();
}

} // namespace platform::desktop
