// A JACK client of the tests' own with one MIDI output port, "out": once
// something is connected to the port it sends the short messages given on
// the command line (hex, packed as status | data1 << 8 | data2 << 16), one
// per process cycle, prints "sent", and ends after the given seconds more.
// "sender NAME SECONDS HEX..." runs it under the client name NAME.
#include <jack/jack.h>
#include <jack/midiport.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

jack_port_t* Port = nullptr;
std::vector<unsigned> Messages;
std::atomic<std::size_t> Sent{0};

unsigned char Length(unsigned status) {
    switch (status >> 4) {
    case 0xC:
    case 0xD:
        return 2;
    default:
        return 3;
    }
}

// JACK's thread.
int Process(jack_nframes_t frames, void*) {
    void* buffer = jack_port_get_buffer(Port, frames);
    jack_midi_clear_buffer(buffer);
    const std::size_t next = Sent.load();
    if (next >= Messages.size() || jack_port_connected(Port) == 0)
        return 0;
    const unsigned message = Messages[next];
    unsigned char bytes[3] = {static_cast<unsigned char>(message & 0xFF),
                              static_cast<unsigned char>((message >> 8) & 0xFF),
                              static_cast<unsigned char>((message >> 16) & 0xFF)};
    if (jack_midi_event_write(buffer, 0, bytes, Length(bytes[0])) == 0)
        Sent = next + 1;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s NAME SECONDS HEX...\n", argv[0]);
        return 2;
    }
    for (int i = 3; i < argc; ++i)
        Messages.push_back(static_cast<unsigned>(std::strtoul(argv[i], nullptr, 16)));
    jack_status_t status{};
    jack_client_t* client = jack_client_open(argv[1], JackNoStartServer, &status);
    if (!client) {
        std::fprintf(stderr, "no JACK server (status %d)\n", static_cast<int>(status));
        return 1;
    }
    Port = jack_port_register(client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    jack_set_process_callback(client, Process, nullptr);
    if (!Port || jack_activate(client) != 0) {
        std::fprintf(stderr, "cannot activate the JACK client\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (Sent.load() < Messages.size() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::printf(Sent.load() == Messages.size() ? "sent\n" : "timed out\n");
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::duration<double>(std::atof(argv[2])));
    jack_deactivate(client);
    jack_client_close(client);
    return 0;
}
