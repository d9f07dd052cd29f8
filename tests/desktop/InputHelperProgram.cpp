// A program of the tests' own on the desktop backend with the real input
// records:
//   list                       prints every capture device and MIDI port;
//   capture TEXT SECONDS [AGAIN-FILE]
//                              enables the wave input whose name holds TEXT,
//                              with a window whose title the capture sets;
//   analyse TEXT SECONDS METHOD
//                              the same with the pitch measured by METHOD
//                              (classic or accurate), printing what the
//                              analysis hears every 20 ms: "heard LEVEL
//                              TEMPO BEATS LAST-BEAT-SAMPLE PITCH SAMPLES";
//   midi TEXT COUNT SECONDS [AGAIN-FILE]
//                              enables the MIDI input whose name holds TEXT
//                              and prints every message that reaches a
//                              listener, drained once per loop step as a
//                              frame drains it, until COUNT arrived;
//   clock TEXT SECONDS         enables that MIDI input with a Beat modifier
//                              following its clock, and prints every 20 ms
//                              "beat MS TEMPO PHASE", MS since its start;
//   controller TEXT SECONDS GLIDE [learn]
//                              enables that MIDI input with a Controller
//                              from 2 to 5 on channel 1, control 7, gliding
//                              GLIDE seconds (learning from the start with
//                              "learn"), runs frames at 60 a second on the
//                              frame clock, and prints each frame's
//                              "controller SECONDS OUTPUT TARGET CHANNEL
//                              SOURCE LEARNING", SECONDS the frame clock's
//                              sum since the start;
//   flood TEXT COUNT SECONDS   enables that MIDI input too and runs frames at
//                              60 a second, each draining a listener that
//                              checks the flood sender's numbered notes,
//                              until COUNT arrived or the time is up, then
//                              prints one line of figures;
//   hotplug wave|midi NAME COUNT SECONDS
//                              watches the machine's devices with the
//                              Sources page of that kind open, printing
//                              "listed A|B|..." whenever its list changes and
//                              "records N", the records named NAME; ticks
//                              the page's box for NAME, as a user does, the
//                              first time it is listed; then prints every
//                              MIDI message (for midi) or the estimate every
//                              100 ms as "estimate HZ" (for wave), until
//                              COUNT messages arrived or the time is up.
//   presets TEXT SECONDS       enables that MIDI input as the preset input of
//                              a surface with presets 1 to 4 gliding for 2 s,
//                              and runs frames; from the frame that takes a
//                              program change it prints "preset ID SECONDS
//                              SHARE" each frame (the frame clock's seconds
//                              since the choice, and how far the surface's
//                              angle has come), then "glided" at the end.
// Each prints its record's state whenever it changes and every message box
// it shows (answered at once), and "done" when it ends on its own. With
// AGAIN-FILE, a record that went off is ticked again once that file exists,
// as a user does after restarting a server.
#include "input/InputDeviceChanges.h"
#include "input/MidiInputDevice.h"
#include "input/MidiListener.h"
#include "input/MidiSourcesPage.h"
#include "input/WaveInputDevice.h"
#include "input/WaveSourcesPage.h"
#include "modifiers/BeatModifier.h"
#include "modifiers/ControllerModifier.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "platform/MidiInput.h"
#include "platform/UserInput.h"
#include "platform/WaveInput.h"
#include "platform/Window.h"
#include "scene/FrameClock.h"
#include "scene/PresetInput.h"
#include "scene/Presets.h"
#include "scene/SceneState.h"
#include "scene/Surface.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Every message box is told and answered as it opens.
void AnswerBoxes() {
    QueueModalStep([] {
        const std::vector<WindowHandle> tops = GetTopLevelWindows();
        std::string text;
        for (WindowHandle child : GetChildren(tops.front()))
            if (GetControlId(child) == 0xFFFF)
                text = GetWindowText(child);
        Say("box [" + GetWindowText(tops.front()) + "]: " + text);
        AnswerMessageBox(IDOK);
        AnswerBoxes();
    });
}

LResult PlainWindowProc(WindowHandle window, Message message, WParam wParam, LParam lParam) {
    return DefaultWindowProc(window, message, wParam, lParam);
}

void CreateRecords() {
    for (std::uint32_t i = 0; i < MidiInputDeviceCount(); ++i)
        new MidiInputDevice(i); // owned by MidiInputList
    for (std::uint32_t i = 0; i < WaveInputDeviceCount(); ++i)
        new WaveInputDevice(i); // owned by WaveInputList
}

template <typename Record> Record* FindByName(Record* list, std::string_view text) {
    for (Record* r = list; r; r = r->Next)
        if (r->Name.find(text) != std::string::npos)
            return r;
    return nullptr;
}

// Where the test tells the helper to tick "Enabled" again once its record
// went off (a file that appears there), or empty.
std::string AgainFile;

bool Exists(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file)
        std::fclose(file);
    return file != nullptr;
}

// Runs the loop until done() or the time is up, telling changes of state.
// With AgainFile, a record that went off is ticked again (enable()) once that
// file appears, one time.
template <typename State, typename Done, typename Enable>
void RunFor(double seconds, State&& state, Done&& done, Enable&& enable) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    int last = state();
    bool again = !AgainFile.empty();
    while (Clock::now() < end && !done()) {
        if (PumpMessage(false) == PumpResult::Idle)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (again && last == 0 && Exists(AgainFile)) {
            again = false;
            Say("ticking again");
            Say("ticked " + std::to_string(enable()));
        }
        if (const int now = state(); now != last) {
            last = now;
            Say("enabled " + std::to_string(now));
        }
    }
}

int List() {
    for (std::size_t i = 0; i < WaveInputDeviceCount(); ++i)
        Say("wave: " + WaveInputDeviceName(i));
    for (std::size_t i = 0; i < MidiInputDeviceCount(); ++i)
        Say("midi: " + MidiInputDeviceName(i));
    return 0;
}

int Capture(std::string_view text, double seconds) {
    RegisterWindowClass(WindowClass{.Name = "InputHelper", .Proc = PlainWindowProc});
    const WindowHandle window = CreateWindowObject(WindowCreateInfo{
        .ClassName = "InputHelper",
        .Text = "Input Helper",
        .Style = WS_OVERLAPPEDWINDOW | WS_VISIBLE,
        .X = 40,
        .Y = 40,
        .Width = 300,
        .Height = 120,
    });
    SetCaptureTitleWindow(window);
    CreateRecords();
    WaveInputDevice* record = FindByName(WaveInputList, text);
    if (!record) {
        Say("no capture device named " + std::string(text));
        return 3;
    }
    Say("enabled " + std::to_string(record->SetEnabled(1)));
    RunFor(
        seconds, [&] { return record->Enabled.load(); }, [] { return false; },
        [&] {
            // As a person ticks it again once the device is listed again: the
            // sound system may learn of a device a moment after it is back.
            const auto listed = [&] {
                for (int i = 0; i < SDL_GetNumAudioDevices(1); ++i)
                    if (const char* name = SDL_GetAudioDeviceName(i, 1); name && name == text)
                        return true;
                return false;
            };
            for (const auto until = Clock::now() + std::chrono::seconds(5);
                 !listed() && Clock::now() < until;)
                if (PumpMessage(false) == PumpResult::Idle)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return record->SetEnabled(1);
        });
    SetCaptureTitleWindow(WindowHandle{});
    DestroyAllWaveInputs();
    DestroyAllMidiInputs();
    Say("done");
    return 0;
}

int Analyse(std::string_view text, double seconds, std::string_view method) {
    RegisterWindowClass(WindowClass{.Name = "InputHelper", .Proc = PlainWindowProc});
    const WindowHandle window = CreateWindowObject(WindowCreateInfo{
        .ClassName = "InputHelper",
        .Text = "Input Helper",
        .Style = WS_OVERLAPPEDWINDOW | WS_VISIBLE,
        .X = 40,
        .Y = 40,
        .Width = 300,
        .Height = 120,
    });
    SetCaptureTitleWindow(window);
    CreateRecords();
    WaveInputDevice* record = FindByName(WaveInputList, text);
    if (!record) {
        Say("no capture device named " + std::string(text));
        return 3;
    }
    record->PitchMethod = method == "accurate" ? WaveInputDevice::PitchMethodKind::Accurate
                                               : WaveInputDevice::PitchMethodKind::Classic;
    Say("enabled " + std::to_string(record->SetEnabled(1)));
    auto next = Clock::now();
    RunFor(
        seconds,
        [&] {
            if (Clock::now() >= next) {
                next += std::chrono::milliseconds(20);
                const WaveAnalysis& heard = record->Analysis;
                char line[160];
                std::snprintf(line, sizeof line, "heard %.3f %.3f %llu %llu %.3f %llu",
                              heard.LevelDb.load(), heard.Tempo.load(),
                              static_cast<unsigned long long>(heard.BeatCount.load()),
                              static_cast<unsigned long long>(heard.LastBeatSample.load()),
                              record->EstimatedFrequency.load(),
                              static_cast<unsigned long long>(heard.SamplesAnalysed.load()));
                Say(line);
            }
            return record->Enabled.load();
        },
        [] { return false; }, [&] { return record->SetEnabled(1); });
    SetCaptureTitleWindow(WindowHandle{});
    DestroyAllWaveInputs();
    DestroyAllMidiInputs();
    Say("done");
    return 0;
}

int FollowClock(std::string_view text, double seconds) {
    CreateRecords();
    MidiInputDevice* record = FindByName(MidiInputList, text);
    if (!record) {
        Say("no MIDI input named " + std::string(text));
        return 3;
    }
    BeatModifier beat;
    beat.Source = BeatSource::Midi;
    AttachListener(&beat, record);
    Say("enabled " + std::to_string(record->SetEnabled(1)));
    const auto start = Clock::now();
    auto next = start;
    RunFor(
        seconds,
        [&] {
            if (Clock::now() >= next) {
                next += std::chrono::milliseconds(20);
                // Drives nothing: the modifier is its own target's set.
                beat.Apply(beat);
                const auto ms =
                    std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start)
                        .count();
                char line[96];
                std::snprintf(line, sizeof line, "beat %lld %.3f %.4f", static_cast<long long>(ms),
                              beat.Tempo, beat.Phase);
                Say(line);
            }
            return record->Enabled;
        },
        [] { return false; }, [&] { return record->SetEnabled(1); });
    AttachListener(&beat, nullptr);
    DestroyAllWaveInputs();
    DestroyAllMidiInputs();
    Say("done");
    return 0;
}

int FollowController(std::string_view text, double seconds, double glide, bool learn) {
    CreateRecords();
    MidiInputDevice* record = FindByName(MidiInputList, text);
    if (!record) {
        Say("no MIDI input named " + std::string(text));
        return 3;
    }
    ControllerModifier controller;
    controller.CurrentValues[ControllerLowParam] = 2;
    controller.CurrentValues[ControllerHighParam] = 5;
    controller.CurrentValues[ControllerGlide] = glide;
    controller.Channel = 1;
    controller.Source = 7;
    controller.SetLearning(learn);
    AttachListener(&controller, record);
    Say("enabled " + std::to_string(record->SetEnabled(1)));
    const auto frame = std::chrono::microseconds(1000000 / 60);
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    auto next = Clock::now();
    double elapsed = 0;
    AdvanceFrameClock();
    while (Clock::now() < end) {
        std::this_thread::sleep_until(next);
        next += frame;
        while (PumpMessage(false) == PumpResult::Handled) {
        }
        AdvanceFrameClock();
        elapsed += FrameSeconds;
        // Drives nothing: the modifier is its own target's set.
        controller.Apply(controller);
        const double target =
            controller.Received ? controller.ValueAt(controller.TargetShare) : 2.0;
        char line[160];
        std::snprintf(line, sizeof line, "controller %.6f %.9f %.9f %d %d %d", elapsed,
                      controller.Output(), target, controller.Channel, controller.Source,
                      controller.Learning ? 1 : 0);
        Say(line);
    }
    AttachListener(&controller, nullptr);
    DestroyAllWaveInputs();
    DestroyAllMidiInputs();
    Say("done");
    return 0;
}

class PrintingListener : public MidiListener {
  public:
    void OnMidiMessage(MidiInputHandle, Message kind, MidiInputDevice*, std::uint32_t first,
                       std::uint32_t) override {
        if (kind != MIM_DATA)
            return;
        char line[32];
        std::snprintf(line, sizeof line, "message %06x", first);
        Say(line);
        ++Count;
    }
    int Count = 0;
};

int Midi(std::string_view text, int count, double seconds) {
    CreateRecords();
    MidiInputDevice* record = FindByName(MidiInputList, text);
    if (!record) {
        Say("no MIDI input named " + std::string(text));
        return 3;
    }
    PrintingListener listener;
    AttachListener(&listener, record);
    Say("enabled " + std::to_string(record->SetEnabled(1)));
    RunFor(
        seconds,
        [&] {
            listener.DeliverMidiMessages();
            return record->Enabled;
        },
        [&] { return count > 0 && listener.Count >= count; },
        [&] { return record->SetEnabled(1); });
    AttachListener(&listener, nullptr);
    DestroyAllWaveInputs();
    DestroyAllMidiInputs();
    Say("done");
    return 0;
}

// Checks the numbers the flood sender puts into its notes (the low 18 bits of
// each message's count, in the channel, note and velocity).
class SequenceListener : public MidiListener {
  public:
    void OnMidiMessage(MidiInputHandle, Message kind, MidiInputDevice*, std::uint32_t first,
                       std::uint32_t) override {
        if (kind != MIM_DATA)
            return;
        const std::uint32_t number =
            ((first & 0x0F) << 14) | (((first >> 16) & 0x7F) << 7) | ((first >> 8) & 0x7F);
        if ((first & 0xF0) != 0x90 || number != (Received & 0x3FFFF))
            ++OutOfOrder;
        ++Received;
        ++InFrame;
    }
    std::uint64_t Received = 0;
    std::uint64_t OutOfOrder = 0;
    int InFrame = 0;
};

int Flood(std::string_view text, std::uint64_t count, double seconds) {
    CreateRecords();
    MidiInputDevice* record = FindByName(MidiInputList, text);
    if (!record) {
        Say("no MIDI input named " + std::string(text));
        return 3;
    }
    SequenceListener listener;
    AttachListener(&listener, record);
    Say("enabled " + std::to_string(record->SetEnabled(1)));
    const auto frame = std::chrono::microseconds(1000000 / 60);
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    auto next = Clock::now();
    auto last = next;
    std::uint64_t frames = 0;
    double longestGapMs = 0;
    int mostInFrame = 0;
    while (Clock::now() < end && listener.Received < count) {
        std::this_thread::sleep_until(next);
        next += frame;
        // What waits is handled, then the frame drains the queue.
        while (PumpMessage(false) == PumpResult::Handled) {
        }
        listener.InFrame = 0;
        listener.DeliverMidiMessages();
        const auto now = Clock::now();
        if (listener.Received > 0) {
            ++frames;
            longestGapMs = std::max(longestGapMs,
                                    std::chrono::duration<double, std::milli>(now - last).count());
            mostInFrame = std::max(mostInFrame, listener.InFrame);
        }
        last = now;
    }
    char line[256];
    std::snprintf(line, sizeof line,
                  "flood received %llu out-of-order %llu dropped %llu frames %llu "
                  "longest-gap-ms %.1f most-in-a-frame %d",
                  static_cast<unsigned long long>(listener.Received),
                  static_cast<unsigned long long>(listener.OutOfOrder),
                  static_cast<unsigned long long>(listener.DroppedMidiMessages()),
                  static_cast<unsigned long long>(frames), longestGapMs, mostInFrame);
    Say(line);
    AttachListener(&listener, nullptr);
    DestroyAllWaveInputs();
    DestroyAllMidiInputs();
    Say("done");
    return 0;
}

template <typename Record> int CountNamed(Record* list, std::string_view name) {
    int count = 0;
    for (Record* r = list; r; r = r->Next)
        count += r->Name == name ? 1 : 0;
    return count;
}

template <typename Record> Record* Named(Record* list, std::string_view name) {
    for (Record* r = list; r; r = r->Next)
        if (r->Name == name)
            return r;
    return nullptr;
}

int Hotplug(std::string_view kind, std::string_view name, int count, double seconds) {
    const bool wave = kind == "wave";
    CreateRecords();
    WatchInputDevices();
    const WindowHandle page =
        wave ? CreateWaveSourcesPage(WindowHandle{}) : CreateMidiSourcesPage(WindowHandle{});
    if (!page) {
        Say("no page");
        return 3;
    }
    // Shown, so that it takes a user's clicks.
    ShowWindow(page, SW_SHOW);
    // The ids both pages' templates give their list and box.
    const WindowHandle list = GetDialogItem(page, 1042);
    const WindowHandle box = GetDialogItem(page, 1063);
    PrintingListener listener;
    MidiInputDevice* attached = nullptr;
    std::string shown = "-";
    int records = -1;
    int enabled = -1;
    bool ticked = false;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    auto nextEstimate = Clock::now();
    while (Clock::now() < end && (count == 0 || listener.Count < count)) {
        if (PumpMessage(false) == PumpResult::Idle)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::string texts;
        int at = -1;
        for (int i = 0; i < ListGetCount(list); ++i) {
            const std::string text = ListGetText(list, i);
            texts += (i ? "|" : "") + text;
            if (text == name)
                at = i;
        }
        if (texts != shown) {
            shown = texts;
            Say("listed " + texts);
        }
        if (const int now =
                wave ? CountNamed(WaveInputList, name) : CountNamed(MidiInputList, name);
            now != records) {
            records = now;
            Say("records " + std::to_string(now));
        }
        if (!ticked && at >= 0) {
            ticked = true;
            SelectListEntry(list, at);
            ClickButton(box);
            Say(std::string("ticked ") + (ButtonIsChecked(box) ? "1" : "0"));
        }
        if (MidiInputDevice* record = wave ? nullptr : Named(MidiInputList, name);
            record && record != attached) {
            attached = record;
            AttachListener(&listener, record);
        }
        listener.DeliverMidiMessages();
        int now = -1;
        if (wave) {
            if (const WaveInputDevice* record = Named(WaveInputList, name)) {
                now = record->Enabled.load();
                if (Clock::now() >= nextEstimate) {
                    nextEstimate += std::chrono::milliseconds(100);
                    Say("estimate " +
                        std::to_string(static_cast<long long>(record->EstimatedFrequency.load())));
                }
            }
        } else if (attached) {
            now = attached->Enabled;
        }
        if (now != enabled && now >= 0) {
            enabled = now;
            Say("enabled " + std::to_string(now));
        }
    }
    AttachListener(&listener, nullptr);
    DestroyWindowObject(page);
    DestroyAllWaveInputs();
    DestroyAllMidiInputs();
    Say("done");
    return 0;
}

// The angle of the surface under each of the four presets.
constexpr double PresetAngles[] = {10, 30, 60, 90};

void ChooseAt(int position) {
    if (const PresetEntry* entry = PresetAtPosition(position))
        StartPresetTransition(entry->Id);
}

int Presets(std::string_view text, double seconds) {
    CreateRecords();
    MidiInputDevice* record = FindByName(MidiInputList, text);
    if (!record) {
        Say("no MIDI input named " + std::string(text));
        return 3;
    }
    SceneStart start;
    for (std::int32_t id = 1; id <= 4; ++id)
        start.Presets.push_back({id, "Position " + std::to_string(id)});
    start.CurrentPresetId = 4;
    start.GlideSeconds = 2;
    start.PresetInput = record;
    ReplaceSceneContent(start, [] {
        auto* surface = new Surface; // owned by SurfaceList
        for (std::int32_t id = 1; id <= 4; ++id) {
            surface->CurrentValues[SurfaceAngleA] = PresetAngles[id - 1];
            surface->StorePreset(id);
        }
    });
    Say("enabled " + std::to_string(record->SetEnabled(1)));
    Surface& surface = *SurfaceList;
    double from = 0, to = 0, since = 0;
    bool chosen = false;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        while (PumpMessage(false) == PumpResult::Handled) {
        }
        // A frame as the main window's: the program changes, the clock, the
        // objects' step.
        const std::int32_t before = CurrentPresetId;
        PresetInputListener.ChooseFromProgramChanges(ChooseAt);
        if (CurrentPresetId != before) {
            chosen = true;
            since = 0;
            from = surface.CurrentValues[SurfaceAngleA];
            to = PresetAngles[CurrentPresetId - 1];
        }
        AdvanceFrameClock();
        if (TransitionActive)
            surface.StepTransition();
        if (chosen) {
            since += FrameSeconds;
            char line[96];
            std::snprintf(line, sizeof line, "preset %d %.6f %.9f", CurrentPresetId, since,
                          (surface.CurrentValues[SurfaceAngleA] - from) / (to - from));
            Say(line);
            if (!TransitionActive) {
                Say("glided");
                break;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ReplaceSceneContent(SceneStart{}, nullptr);
    DestroyAllWaveInputs();
    DestroyAllMidiInputs();
    Say("done");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string_view command = argc > 1 ? argv[1] : "";
    if (!InitializePlatform()) {
        std::fprintf(stderr, "%s\n", PlatformStartError().c_str());
        return 2;
    }
    AnswerBoxes();
    int result = 2;
    // A last argument names the file that asks for "Enabled" to be ticked
    // again.
    if ((command == "capture" && argc > 4) || (command == "midi" && argc > 5))
        AgainFile = argv[argc - 1];
    if (command == "list")
        result = List();
    else if (command == "capture" && argc > 3)
        result = Capture(argv[2], std::atof(argv[3]));
    else if (command == "analyse" && argc > 4)
        result = Analyse(argv[2], std::atof(argv[3]), argv[4]);
    else if (command == "clock" && argc > 3)
        result = FollowClock(argv[2], std::atof(argv[3]));
    else if (command == "midi" && argc > 4)
        result = Midi(argv[2], std::atoi(argv[3]), std::atof(argv[4]));
    else if (command == "hotplug" && argc > 5)
        result = Hotplug(argv[2], argv[3], std::atoi(argv[4]), std::atof(argv[5]));
    else if (command == "presets" && argc > 3)
        result = Presets(argv[2], std::atof(argv[3]));
    else if (command == "controller" && argc > 4)
        result = FollowController(argv[2], std::atof(argv[3]), std::atof(argv[4]),
                                  argc > 5 && std::string_view(argv[5]) == "learn");
    else if (command == "flood" && argc > 4)
        result = Flood(argv[2], std::strtoull(argv[3], nullptr, 10), std::atof(argv[4]));
    else
        std::fprintf(stderr,
                     "usage: %s list | capture TEXT SECONDS | analyse TEXT SECONDS METHOD | "
                     "clock TEXT SECONDS | controller TEXT SECONDS GLIDE [learn] | "
                     "midi TEXT COUNT SECONDS | flood TEXT COUNT SECONDS | "
                     "hotplug wave|midi NAME COUNT SECONDS | presets TEXT SECONDS\n",
                     argv[0]);
    ShutdownPlatform();
    return result;
}
