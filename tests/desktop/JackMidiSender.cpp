// A JACK client of the tests' own with one MIDI output port, "out", in two
// modes. Once something is connected to the port:
//   sender NAME SECONDS HEX...     sends the short messages given (hex,
//                                  packed as status | data1 << 8 | data2 << 16),
//                                  one per process cycle, prints "sent", and
//                                  ends after the given seconds more;
//   sender --flood NAME RATE SECONDS
//                                  sends RATE note-on messages a second for
//                                  SECONDS, spread evenly over each cycle,
//                                  message n carrying n in its bits (see
//                                  FloodMessage), prints "sent N", and ends a
//                                  second later.
//   sender --clock NAME BPM        sends a MIDI clock at that tempo as a
//                                  sequencer does: start, 24 clocks a beat
//                                  for 2.7 s, stop, and after 0.5 s start
//                                  and clocks again for 1 s; prints "sent N"
//                                  and ends a second later.
// Either way it gives up 30 seconds after the start when nothing connects.
// Stopped with SIGTERM it leaves the server at once and cleanly, so the
// server does not hold up the clients that come next while it waits for a
// dead one.
#include <jack/jack.h>
#include <jack/midiport.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

jack_port_t* Port = nullptr;
std::vector<unsigned> Messages;
std::atomic<std::size_t> Sent{0};

// The flood: how many messages a second and for how long; the frame of the
// cycle in which the port was first found connected.
bool Flood = false;
// The clock: each message with its time from the first connected cycle.
bool ClockMode = false;
std::vector<std::pair<double, unsigned>> ClockEvents;
double FloodRate = 0;
std::size_t FloodTotal = 0;
std::atomic<bool> FloodStarted{false};
jack_nframes_t FloodStart = 0;
// Cycles in which the port's buffer could not take every message due.
std::atomic<std::size_t> Overflows{0};
volatile std::sig_atomic_t Stopping = 0;

void OnTerminate(int) {
    Stopping = 1;
}

// Sleeps for the seconds given, or less when told to stop.
void SleepFor(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!Stopping && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

unsigned char Length(unsigned status) {
    // Real-time messages are one byte.
    if (status >= 0xF8)
        return 1;
    switch (status >> 4) {
    case 0xC:
    case 0xD:
        return 2;
    default:
        return 3;
    }
}

// Message n of a flood: a note on whose channel, note and velocity carry the
// low 18 bits of n, so a receiver can tell a lost or reordered one. Packed as
// the program packs a short message.
unsigned FloodMessage(std::size_t n) {
    const unsigned bits = static_cast<unsigned>(n & 0x3FFFF);
    return (0x90u | (bits >> 14)) | ((bits & 0x7F) << 8) | (((bits >> 7) & 0x7F) << 16);
}

bool Write(void* buffer, jack_nframes_t offset, unsigned message) {
    unsigned char bytes[3] = {static_cast<unsigned char>(message & 0xFF),
                              static_cast<unsigned char>((message >> 8) & 0xFF),
                              static_cast<unsigned char>((message >> 16) & 0xFF)};
    return jack_midi_event_write(buffer, offset, bytes, Length(bytes[0])) == 0;
}

// JACK's thread. A flood writes every message whose time has come by the end
// of each frame of the cycle at that frame.
int Process(jack_nframes_t frames, void* client) {
    void* buffer = jack_port_get_buffer(Port, frames);
    jack_midi_clear_buffer(buffer);
    if (jack_port_connected(Port) == 0)
        return 0;
    if (Flood) {
        const jack_nframes_t now = jack_last_frame_time(static_cast<jack_client_t*>(client));
        if (!FloodStarted.load()) {
            FloodStart = now;
            FloodStarted = true;
        }
        const double rate = jack_get_sample_rate(static_cast<jack_client_t*>(client));
        std::size_t next = Sent.load();
        for (jack_nframes_t offset = 0; offset < frames && next < FloodTotal; ++offset) {
            // Messages due by the end of this frame.
            const double elapsed = (now - FloodStart + offset + 1) / rate;
            const auto due = std::min(FloodTotal, static_cast<std::size_t>(elapsed * FloodRate));
            for (; next < due; ++next) {
                if (!Write(buffer, offset, FloodMessage(next))) {
                    ++Overflows;
                    Sent = next;
                    return 0;
                }
            }
        }
        Sent = next;
        return 0;
    }
    if (ClockMode) {
        const jack_nframes_t now = jack_last_frame_time(static_cast<jack_client_t*>(client));
        if (!FloodStarted.load()) {
            FloodStart = now;
            FloodStarted = true;
        }
        const double rate = jack_get_sample_rate(static_cast<jack_client_t*>(client));
        std::size_t next = Sent.load();
        for (; next < ClockEvents.size(); ++next) {
            const double frame = ClockEvents[next].first * rate - (now - FloodStart);
            if (frame >= frames)
                break;
            const auto offset = static_cast<jack_nframes_t>(frame < 0 ? 0 : frame);
            if (!Write(buffer, offset, ClockEvents[next].second))
                break;
        }
        Sent = next;
        return 0;
    }
    const std::size_t next = Sent.load();
    if (next >= Messages.size())
        return 0;
    if (Write(buffer, 0, Messages[next]))
        Sent = next + 1;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Flood = argc > 1 && std::strcmp(argv[1], "--flood") == 0;
    ClockMode = argc > 1 && std::strcmp(argv[1], "--clock") == 0;
    if (ClockMode) {
        const double clock = 60.0 / std::atof(argc > 3 ? argv[3] : "100") / 24;
        ClockEvents.push_back({0.0, 0xFA});
        for (double t = 0; t < 2.7; t += clock)
            ClockEvents.push_back({t, 0xF8});
        ClockEvents.push_back({2.7, 0xFC});
        ClockEvents.push_back({3.2, 0xFA});
        for (double t = 3.2; t < 4.2; t += clock)
            ClockEvents.push_back({t, 0xF8});
    }
    if (ClockMode ? argc != 4 : Flood ? argc != 5 : argc < 4) {
        std::fprintf(stderr,
                     "usage: %s NAME SECONDS HEX... | --flood NAME RATE SECONDS | "
                     "--clock NAME BPM\n",
                     argv[0]);
        return 2;
    }
    const char* name = Flood || ClockMode ? argv[2] : argv[1];
    double linger = 1.0;
    if (Flood) {
        FloodRate = std::atof(argv[3]);
        FloodTotal = static_cast<std::size_t>(FloodRate * std::atof(argv[4]));
    } else if (!ClockMode) {
        linger = std::atof(argv[2]);
        for (int i = 3; i < argc; ++i)
            Messages.push_back(static_cast<unsigned>(std::strtoul(argv[i], nullptr, 16)));
    }
    const std::size_t total = Flood ? FloodTotal : ClockMode ? ClockEvents.size() : Messages.size();
    std::signal(SIGTERM, OnTerminate);
    jack_status_t status{};
    // Under exactly the name asked for: a test finds the port by it.
    jack_client_t* client =
        jack_client_open(name, JackOptions(JackNoStartServer | JackUseExactName), &status);
    if (!client) {
        std::fprintf(stderr, "cannot open the JACK client %s (status %d)\n", name,
                     static_cast<int>(status));
        return 1;
    }
    Port = jack_port_register(client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    jack_set_process_callback(client, Process, client);
    if (!Port || jack_activate(client) != 0) {
        std::fprintf(stderr, "cannot activate the JACK client\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    // Nothing connecting within 30 seconds ends it; once a flood runs, its
    // own length and 30 seconds more.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool extended = false;
    while (!Stopping && Sent.load() < total && std::chrono::steady_clock::now() < deadline) {
        if ((Flood || ClockMode) && FloodStarted.load() && !extended) {
            deadline += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(Flood ? FloodTotal / FloodRate : 5.0));
            extended = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (Flood)
        std::printf("sent %zu overflows %zu\n", Sent.load(), Overflows.load());
    else if (ClockMode)
        std::printf("sent %zu\n", Sent.load());
    else
        std::printf(Sent.load() == Messages.size() ? "sent\n" : "timed out\n");
    std::fflush(stdout);
    SleepFor(linger);
    jack_deactivate(client);
    jack_client_close(client);
    return 0;
}
