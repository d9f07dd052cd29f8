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

#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>

struct OscServerHandle {
    lo_server_thread Thread = nullptr;
};

namespace {

// A surface has no names of its own; these are its page's fields.
constexpr const char* SurfaceNames[SurfaceParameterCount] = {
    "x-position", "y-position", "z-position", "a-angle", "b-angle", "c-angle", "transparency"};

void ServerError(int number, const char* message, const char* where) {
    // A packet liblo could not read: counted, never reported from here.
    CountBadOscMessage(OscBadKind::Malformed, where ? where : "(unreadable packet)");
}

double FirstNumber(const char* types, lo_arg** argv, int argc) {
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

// Every message reaches this one handler; it decodes and queues, nothing more.
int AnyMessage(const char* path, const char* types, lo_arg** argv, int argc, lo_message message,
               void*) {
    OscCounts.Received.fetch_add(1, std::memory_order_relaxed);
    OscCommand command;
    const OscError error = DecodeOscMessage(path ? path : "", types ? types : "",
                                            FirstNumber(types, argv, argc), command);
    if (error != OscError::None) {
        const OscBadKind kind = error == OscError::NonFinite        ? OscBadKind::NonFinite
                                : error == OscError::WrongArguments ? OscBadKind::WrongArguments
                                                                    : OscBadKind::UnknownAddress;
        CountBadOscMessage(kind, path);
        return 0;
    }
    if (command.IsQuery) {
        if (const lo_address source = lo_message_get_source(message)) {
            std::strncpy(command.ReplyHost, lo_address_get_hostname(source),
                         sizeof command.ReplyHost - 1);
            std::strncpy(command.ReplyPort, lo_address_get_port(source),
                         sizeof command.ReplyPort - 1);
        }
    }
    if (OscCommandQueue->Push(command))
        OscCounts.Dropped.fetch_add(1, std::memory_order_relaxed);
    return 0;
}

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
        const char* shown = isSurface ? (i < SurfaceParameterCount ? SurfaceNames[i] : nullptr)
                                      : parameters.ParameterName(static_cast<std::uint8_t>(i));
        if (shown && OscParameterName(shown, spelled, sizeof spelled) &&
            std::strcmp(spelled, name) == 0)
            return i;
    }
    return -1;
}

std::string PathOf(const OscCommand& command) {
    std::string path = "/vondrel/surface/" + std::to_string(command.Surface);
    if (command.Effect)
        path += "/effect/" + std::to_string(command.Effect);
    if (command.Modifier)
        path += "/modifier/" + std::to_string(command.Modifier);
    return path + "/" + command.Name;
}

void ApplyParameter(const OscCommand& command) {
    SceneObject* object = nullptr;
    ParameterSet* parameters = FindParameters(command, object);
    const int index =
        parameters ? FindParameter(*parameters, command.Effect == 0, command.Name) : -1;
    if (index < 0) {
        CountBadOscMessage(OscBadKind::PastList, PathOf(command).c_str());
        return;
    }
    if (command.IsQuery) {
        const lo_address reply = lo_address_new(command.ReplyHost, command.ReplyPort);
        if (reply) {
            lo_send_from(reply, lo_server_thread_get_server(OscServer->Thread), LO_TT_IMMEDIATE,
                         PathOf(command).c_str(), "f",
                         static_cast<float>(parameters->CurrentValues[index]));
            lo_address_free(reply);
        }
        return;
    }
    // As a typed value: the current value, which a running glide's next step
    // replaces as it would a typed one; the open page shows it.
    parameters->CurrentValues[static_cast<std::size_t>(index)] = command.Value;
    object->RefreshPage();
}

void Apply(const OscCommand& command) {
    switch (command.Target) {
    case OscTarget::Preset:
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
    case OscTarget::Tap:
        break;
    case OscTarget::Parameter:
        ApplyParameter(command);
        return;
    }
}

std::uint64_t BadTotal() {
    std::uint64_t total = 0;
    for (const auto& bad : OscCounts.Bad)
        total += bad.load(std::memory_order_relaxed);
    return total;
}

void WarnOfBadInput(std::uint32_t now) {
    const std::uint64_t total = BadTotal();
    if (total == OscBadCountWarned || (OscHasWarned && now - OscWarnedAtMilliseconds < 1000))
        return;
    char address[sizeof OscLastBadAddress];
    {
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
    if (const std::size_t colon = where.rfind(':'); colon != std::string_view::npos) {
        host = std::string(where.substr(0, colon));
        port = where.substr(colon + 1);
    }
    int number = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
    if (host.empty() || error != std::errc{} || end != port.data() + port.size() || number < 1 ||
        number > 65535) {
        std::fprintf(stderr,
                     "vondrel: --osc takes PORT or HOST:PORT, not '%.*s'; running without OSC\n",
                     static_cast<int>(where.size()), where.data());
        return false;
    }
    StopOscServer();
    if (!OscCommandQueue)
        OscCommandQueue = std::make_unique<OscQueue>();
    const std::string portText = std::to_string(number);
    // With no group, the multicast constructor binds the socket to the
    // address given alone.
    const lo_server_thread thread = lo_server_thread_new_multicast_iface(
        nullptr, portText.c_str(), nullptr, host.c_str(), ServerError);
    if (!thread) {
        std::fprintf(stderr, "vondrel: cannot listen for OSC on %s:%d; running without OSC\n",
                     host.c_str(), number);
        return false;
    }
    lo_server_thread_add_method(thread, nullptr, nullptr, AnyMessage, nullptr);
    if (lo_server_thread_start(thread) != 0) {
        lo_server_thread_free(thread);
        std::fprintf(stderr, "vondrel: cannot listen for OSC on %s:%d; running without OSC\n",
                     host.c_str(), number);
        return false;
    }
    OscServer = new OscServerHandle{thread};
    return true;
}

void StopOscServer() {
    if (!OscServer)
        return;
    lo_server_thread_stop(OscServer->Thread);
    lo_server_thread_free(OscServer->Thread);
    delete OscServer;
    OscServer = nullptr;
}

int OscServerPort() {
    return OscServer ? lo_server_thread_get_port(OscServer->Thread) : 0;
}

void ApplyOscCommands(std::uint32_t nowMilliseconds) {
    if (OscCommandQueue) {
        OscCommand command;
        bool tapped = false;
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
    WarnOfBadInput(nowMilliseconds);
}

std::string OscAddressList() {
    std::string list = "/vondrel/preset i\n/vondrel/preset/next\n/vondrel/preset/previous\n"
                       "/vondrel/tap\n";
    for (const char* name : SurfaceNames)
        list += std::string("/vondrel/surface/N/") + name + " f\n";
    for (const ObjectKind& kind : ObjectKinds()) {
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
            if (shown && OscParameterName(shown, spelled, sizeof spelled))
                list += prefix + spelled + " f\n";
        }
    }
    list += "(each parameter address without an argument replies with the value)\n";
    return list;
}
