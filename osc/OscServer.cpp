/*
 * Receives OSC messages over UDP on a reader thread and applies them to the scene from
 * ApplyOscCommands. The reader polls the socket, decodes each packet and pushes a command onto
 * OscCommandQueue; ApplyOscCommands pops them, changes presets, parameters or the beat, and
 * answers queries through the same socket. The reader never touches the scene's lists, so they
 * need no lock here; the counters are atomic and the last bad address has a mutex. The queue must
 * exist before the reader starts. It outlives a stopped server, so commands still waiting are
 * applied later.
 */
#include "osc/OscServer.h"

#include "document/ObjectKinds.h"
#include "modifiers/BeatModifier.h"
#include "osc/OscPrivateState.h"
#include "scene/Effect.h"
#include "scene/Modifier.h"
#include "scene/Presets.h"
#include "scene/Surface.h"
#include "ui/PresetList.h"

#include <lo/lo.h>

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

// The socket and the thread that reads it. liblo decodes each packet; the
// socket is the program's own so that it is bound to exactly the address the
// user gave.
struct OscServerHandle {
    int Socket = -1;
    int Port = 0;
    // Set by StopOscServer and read by the reader between polls.
    std::atomic<bool> Stopping{false};
    std::thread Reader;
};

namespace {

// A surface has no names of its own; these are its page's fields.
constexpr const char* SurfaceNames[SurfaceParameterCount] = {
    "x-position", "y-position", "z-position", "a-angle", "b-angle", "c-angle", "transparency"};

// The largest datagram read whole; a longer one is cut and then malformed.
constexpr std::size_t PacketCapacity = 65536;

double FirstNumber(const char* types, lo_arg** argv, int argc) {
    // This guard keeps argv from being read when there is no argument. The 0 given here or for
    // another tag is never taken as a value, because DecodeOscMessage checks the tags before it
    // uses the number.
    if (argc < 1 || !types || !types[0])
        return 0;
    switch (types[0]) {
    case 'i':
        return argv[0]->i;
    case 'f':
        return argv[0]->f;
    case 'd':
        return argv[0]->d;
    case 'h':
        return static_cast<double>(argv[0]->h);
    default:
        return 0;
    }
}

// Decodes one packet and queues its command, nothing more.
void ReadPacket(unsigned char* data, std::size_t size, const sockaddr_storage& from,
                socklen_t fromLength) {
    OscCounts.Received.fetch_add(1, std::memory_order_relaxed);
    int result = 0;
    const lo_message message = size > 0 ? lo_message_deserialise(data, size, &result) : nullptr;
    if (!message) {
        CountBadOscMessage(OscBadKind::Malformed, "(a packet that is no OSC message)");
        return;
    }
    // The address is the packet's first string, which liblo has checked.
    const char* path = reinterpret_cast<const char*>(data);
    const char* types = lo_message_get_types(message);
    OscCommand command;
    const OscError error = DecodeOscMessage(
        path, types ? types : "",
        FirstNumber(types, lo_message_get_argv(message), lo_message_get_argc(message)), command);
    // The path points into the packet and the command holds copies, so both stay usable after the
    // message is freed.
    lo_message_free(message);
    if (error != OscError::None) {
        const OscBadKind kind = error == OscError::NonFinite        ? OscBadKind::NonFinite
                                : error == OscError::WrongArguments ? OscBadKind::WrongArguments
                                                                    : OscBadKind::UnknownAddress;
        CountBadOscMessage(kind, path);
        return;
    }
    // The 28 bytes hold an IPv4 or an IPv6 socket address. A longer one leaves the length at 0,
    // and Reply then sends nothing.
    if (command.IsQuery && fromLength <= sizeof command.ReplyAddress) {
        std::memcpy(command.ReplyAddress, &from, fromLength);
        command.ReplyAddressLength = static_cast<std::uint8_t>(fromLength);
    }
    if (OscCommandQueue->Push(command))
        OscCounts.Dropped.fetch_add(1, std::memory_order_relaxed);
}

void ReadPackets(OscServerHandle& server) {
    // Made once: the thread allocates nothing of its own per packet.
    std::vector<unsigned char> packet(PacketCapacity + 1);
    while (!server.Stopping.load()) {
        pollfd wait{.fd = server.Socket, .events = POLLIN, .revents = 0};
        // Wakes now and then to see whether it is to stop.
        if (poll(&wait, 1, 50) <= 0)
            continue;
        sockaddr_storage from{};
        socklen_t fromLength = sizeof from;
        // With MSG_TRUNC the result is the datagram's full length even when the buffer took less,
        // which is how the test below recognises a packet that was cut.
        const ssize_t size = recvfrom(server.Socket, packet.data(), PacketCapacity, MSG_TRUNC,
                                      reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (size < 0)
            continue;
        if (static_cast<std::size_t>(size) > PacketCapacity) {
            CountBadOscMessage(OscBadKind::Malformed, "(a packet too long)");
            continue;
        }
        packet[static_cast<std::size_t>(size)] = 0;
        ReadPacket(packet.data(), static_cast<std::size_t>(size), from, fromLength);
    }
}

// Walks the lists by the command's positions, counted from 1: position 3 takes two steps along
// Next. A list that ends early gives null. The object is meant for use only with a result that is
// not null, as a failed search may have set it to an outer level.
ParameterSet* FindParameters(const OscCommand& command, SceneObject*& object) {
    Surface* surface = SurfaceList;
    for (int i = 1; surface && i < command.Surface; ++i)
        surface = surface->Next;
    if (!surface)
        return nullptr;
    object = surface;
    if (command.Effect == 0)
        return surface;
    Effect* effect = surface->Effects;
    for (int i = 1; effect && i < command.Effect; ++i)
        effect = effect->Next;
    if (!effect)
        return nullptr;
    object = effect;
    if (command.Modifier == 0)
        return effect;
    Modifier* modifier = effect->Modifiers;
    for (int i = 1; modifier && i < command.Modifier; ++i)
        modifier = modifier->Next;
    object = modifier;
    return modifier;
}

// The parameter's index, or -1.
int FindParameter(const ParameterSet& parameters, bool isSurface, const char* name) {
    for (int i = 0; i < parameters.ParameterCount; ++i) {
        char spelled[OscNameCapacity];
        // Surface names come from the table in index order. Other objects are asked for theirs,
        // and a parameter without a name is passed over.
        const char* shown = isSurface ? (i < SurfaceParameterCount ? SurfaceNames[i] : nullptr)
                                      : parameters.ParameterName(static_cast<std::uint8_t>(i));
        // Both sides are compared in address spelling, so a shown "Rate of Falloff" matches
        // "rate-of-falloff". Of two names spelled alike, the lower index wins.
        if (shown && OscParameterName(shown, spelled, sizeof spelled) &&
            std::strcmp(spelled, name) == 0)
            return i;
    }
    return -1;
}

// Rebuilds the address from the decoded command: surface 2, effect 1 and "rate" give
// "/vondrel/surface/2/effect/1/rate". A level at 0 is left out, as it was in the message.
std::string PathOf(const OscCommand& command) {
    std::string path = "/vondrel/surface/" + std::to_string(command.Surface);
    if (command.Effect)
        path += "/effect/" + std::to_string(command.Effect);
    if (command.Modifier)
        path += "/modifier/" + std::to_string(command.Modifier);
    return path + "/" + command.Name;
}

// Sends the value back to the query's sender, from the server's socket, as
// one float at the query's own address.
void Reply(const OscCommand& command, const std::string& path, double value) {
    // The server may have been stopped while the query waited in the queue.
    if (!OscServer || command.ReplyAddressLength == 0)
        return;
    const lo_message message = lo_message_new();
    if (!message)
        return;
    lo_message_add_float(message, static_cast<float>(value));
    std::size_t size = 0;
    // Given no buffer, liblo allocates one with malloc, hence the free below.
    void* data = lo_message_serialise(message, path.c_str(), nullptr, &size);
    if (data) {
        sendto(OscServer->Socket, data, size, 0,
               reinterpret_cast<const sockaddr*>(command.ReplyAddress), command.ReplyAddressLength);
        std::free(data);
    }
    lo_message_free(message);
}

void ApplyParameter(const OscCommand& command) {
    SceneObject* object = nullptr;
    ParameterSet* parameters = FindParameters(command, object);
    const int index =
        parameters ? FindParameter(*parameters, command.Effect == 0, command.Name) : -1;
    // A position past its list and a name the object lacks end here alike, for queries as well as
    // for new values.
    if (index < 0) {
        CountBadOscMessage(OscBadKind::PastList, PathOf(command).c_str());
        return;
    }
    if (command.IsQuery) {
        Reply(command, PathOf(command), parameters->CurrentValues[static_cast<std::size_t>(index)]);
        return;
    }
    // As a typed value: the current value, which a running glide's next step
    // replaces as it would a typed one; the open page shows it.
    std::vector<double>& values = parameters->CurrentValues;
    values[static_cast<std::size_t>(index)] = command.Value;
    // The page stores what its fields show, to three digits, as it shows them
    // again; a typed number is kept whole, and so are this one and those
    // sent before it.
    const std::vector<double> sent = values;
    object->RefreshPage();
    values = sent;
}

void Apply(const OscCommand& command) {
    switch (command.Target) {
    case OscTarget::Preset:
        // Asked first so that a position past the list counts as a bad message and the chosen
        // preset stays as it is.
        if (!PresetAtPosition(static_cast<int>(command.Value))) {
            CountBadOscMessage(OscBadKind::PastList, "/vondrel/preset");
            return;
        }
        ChoosePresetAt(static_cast<int>(command.Value));
        break;
    case OscTarget::NextPreset:
        ChooseNeighbourPreset(true);
        break;
    case OscTarget::PreviousPreset:
        ChooseNeighbourPreset(false);
        break;
    // ApplyOscCommands handles taps itself and does not pass them here.
    case OscTarget::Tap:
        break;
    case OscTarget::Parameter:
        ApplyParameter(command);
        return;
    }
}

// The reader may be counting while this adds up. An increment missed now shows in a later total.
std::uint64_t BadTotal() {
    std::uint64_t total = 0;
    for (const auto& bad : OscCounts.Bad)
        total += bad.load(std::memory_order_relaxed);
    return total;
}

void WarnOfBadInput(std::uint32_t now) {
    const std::uint64_t total = BadTotal();
    // Writes at most one line a second, and what is held back is counted in the next one. The
    // unsigned difference survives the clock's wrap: from 4294967000 to 500 is 796 ms.
    // OscHasWarned lets the first warning out whatever the clock reads.
    if (total == OscBadCountWarned || (OscHasWarned && now - OscWarnedAtMilliseconds < 1000))
        return;
    char address[sizeof OscLastBadAddress];
    {
        // Held only for the copy, so writing to stderr does not keep the reader waiting for the
        // lock.
        const std::lock_guard lock(OscBadGuard);
        std::memcpy(address, OscLastBadAddress, sizeof address);
    }
    std::fprintf(stderr, "vondrel: OSC: %llu bad message(s) ignored, the last to %s\n",
                 static_cast<unsigned long long>(total - OscBadCountWarned), address);
    OscBadCountWarned = total;
    OscWarnedAtMilliseconds = now;
    OscHasWarned = true;
}

} // namespace

bool StartOscServer(std::string_view where) {
    std::string host = "127.0.0.1";
    std::string_view port = where;
    // The last colon divides host from port, since an IPv6 address has colons of its own:
    // "[::1]:9000" gives "::1" and 9000. A bare "9000" keeps the loopback host.
    if (const std::size_t colon = where.rfind(':'); colon != std::string_view::npos) {
        host = std::string(where.substr(0, colon));
        port = where.substr(colon + 1);
        // An IPv6 address is written in brackets before its port.
        if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
            host = host.substr(1, host.size() - 2);
    }
    int number = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
    // The whole text must be the number, so "9000x" is refused, and so is the empty host of
    // ":9000". Port 0 passes and lets the system choose one.
    if (host.empty() || error != std::errc{} || end != port.data() + port.size() || number < 0 ||
        number > 65535) {
        std::fprintf(stderr,
                     "vondrel: --osc takes PORT or HOST:PORT, not '%.*s'; running without OSC\n",
                     static_cast<int>(where.size()), where.data());
        return false;
    }
    // The old socket has to be closed before the bind below, or restarting on the same port would
    // find it taken.
    StopOscServer();
    // Made before the reader starts, because ReadPacket uses it without a null check. A later
    // start keeps the same queue.
    if (!OscCommandQueue)
        OscCommandQueue = std::make_unique<OscQueue>();
    const std::string portText = std::to_string(number);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    int socketFd = -1;
    if (getaddrinfo(host.c_str(), portText.c_str(), &hints, &found) == 0) {
        // A host may resolve to several addresses. The first that can be bound is used, and one
        // that fails is closed before the next is tried.
        for (const addrinfo* each = found; each && socketFd < 0; each = each->ai_next) {
            socketFd = socket(each->ai_family, each->ai_socktype | SOCK_CLOEXEC, each->ai_protocol);
            if (socketFd >= 0 && bind(socketFd, each->ai_addr, each->ai_addrlen) != 0) {
                close(socketFd);
                socketFd = -1;
            }
        }
        freeaddrinfo(found);
    }
    if (socketFd < 0) {
        std::fprintf(stderr, "vondrel: cannot listen for OSC on %s:%d; running without OSC\n",
                     host.c_str(), number);
        return false;
    }
    // Room for bursts while the reader is not scheduled; the kernel keeps
    // it within its own limit.
    const int receiveBuffer = 4 << 20;
    setsockopt(socketFd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_storage bound{};
    socklen_t boundLength = sizeof bound;
    // Asks for the address really bound, which is the only way to learn the port when 0 was given.
    getsockname(socketFd, reinterpret_cast<sockaddr*>(&bound), &boundLength);
    auto* server = new OscServerHandle;
    server->Socket = socketFd;
    server->Port =
        ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<const sockaddr_in6&>(bound).sin6_port
                                          : reinterpret_cast<const sockaddr_in&>(bound).sin_port);
    // The handle is on the heap and passed by reference, so it must stay alive until the reader is
    // joined. The reader uses this reference and not OscServer, which is set only afterwards.
    server->Reader = std::thread(ReadPackets, std::ref(*server));
    OscServer = server;
    return true;
}

void StopOscServer() {
    if (!OscServer)
        return;
    OscServer->Stopping = true;
    // Joined before the socket is closed, so the reader never polls a descriptor that is closed or
    // already reused, and before the handle it refers to is deleted.
    OscServer->Reader.join();
    close(OscServer->Socket);
    delete OscServer;
    OscServer = nullptr;
}

int OscServerPort() {
    // The port really bound, so a server started with 0 reports the one it was given.
    return OscServer ? OscServer->Port : 0;
}

void ApplyOscCommands(std::uint32_t nowMilliseconds) {
    if (OscCommandQueue) {
        OscCommand command;
        bool tapped = false;
        // Empties the queue in order of arrival, so of two values sent to one parameter the later
        // one stays.
        while (OscCommandQueue->Pop(command)) {
            OscCounts.Applied.fetch_add(1, std::memory_order_relaxed);
            if (command.Target == OscTarget::Tap) {
                // Taps of one frame are one tap: they carry the same time.
                if (!tapped)
                    TapEveryBeat(nowMilliseconds);
                tapped = true;
                continue;
            }
            Apply(command);
        }
    }
    // Comes after the queue is emptied, so commands just found to be past a list are in the count.
    WarnOfBadInput(nowMilliseconds);
}

std::string OscAddressList() {
    std::string list = "/vondrel/preset i\n/vondrel/preset/next\n/vondrel/preset/previous\n"
                       "/vondrel/tap\n";
    for (const char* name : SurfaceNames)
        list += std::string("/vondrel/surface/N/") + name + " f\n";
    for (const ObjectKind& kind : ObjectKinds()) {
        // Names are only available from an object, so one of each kind is made, asked and
        // destroyed again at the end of its turn.
        std::unique_ptr<Effect> effect = kind.NewEffect ? kind.NewEffect() : nullptr;
        std::unique_ptr<Modifier> modifier = kind.NewModifier ? kind.NewModifier() : nullptr;
        const ParameterSet* parameters =
            effect ? static_cast<const ParameterSet*>(effect.get()) : modifier.get();
        if (!parameters)
            continue;
        const std::string prefix =
            effect ? "/vondrel/surface/N/effect/M/" : "/vondrel/surface/N/effect/M/modifier/K/";
        list += std::string("# ") + kind.MenuText + "\n";
        for (int i = 0; i < parameters->ParameterCount; ++i) {
            char spelled[OscNameCapacity];
            const char* shown = parameters->ParameterName(static_cast<std::uint8_t>(i));
            // Uses the same spelling as FindParameter, so a listed name is one that an incoming
            // address can match. N, M and K stand for positions counted from 1.
            if (shown && OscParameterName(shown, spelled, sizeof spelled))
                list += prefix + spelled + " f\n";
        }
    }
    list += "(each parameter address without an argument replies with the value)\n";
    return list;
}
