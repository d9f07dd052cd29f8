/*
 * Renders a scene file to numbered PNG frames, a video or both, without the live program's message
 * loop. The command line is read into a request, and the render then reads its input files before
 * it makes anything on disk. A fixed step per frame drives the sound and MIDI feeds, the preset
 * choices and the frame clock, in that order; then the picture is drawn, read back and written.
 * Output collects under temporary names that one object's destructor removes, so the moves to the
 * final names come last.
 */
#include "app/OfflineRender.h"

#include "app/DrawScene.h"
#include "app/GlSetup.h"
#include "app/RenderInputs.h"
#include "document/SceneLoading.h"
#include "effects/MidiEffect.h"
#include "formats/MidiFile.h"
#include "formats/Png.h"
#include "formats/SoundFile.h"
#include "platform/Files.h"
#include "platform/Gl.h"
#include "platform/Messages.h"
#include "platform/Process.h"
#include "platform/Window.h"
#include "scene/FrameClock.h"
#include "scene/PresetInput.h"
#include "scene/Presets.h"

#include <GL/gl.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <new>
#include <optional>
#include <string_view>
#include <system_error>

namespace {

// A program change in the render: the preset at that place starts its glide,
// as a click in the editor's list would.
void ChoosePresetForRender(int position) {
    if (const PresetEntry* entry = PresetAtPosition(position))
        StartPresetTransition(entry->Id);
}

namespace fs = std::filesystem;

constexpr const char* RenderWindowClass = "VondrelRender";

// The limits are spelled out here and again in the command line's messages, so a changed limit has
// to be changed in both places.
const char* const HelpText =
    "Usage: vondrel-render SCENE --frames N --fps F --size WxH --out DIR [--video FILE.mp4]\n"
    "                      [--audio FILE.wav] [--midi FILE.mid]\n"
    "Renders a scene file saved by Vondrel offline, frame by frame, the same every\n"
    "time: the frame clock advances exactly 1/F seconds a frame.\n"
    "\n"
    "  --frames N        how many frames, 1 to 999999\n"
    "  --fps F           frames a second, above 0 and at most 1000\n"
    "  --size WxH        the frame's width and height in pixels, 1 to 8192 each\n"
    "  --out DIR         writes DIR/frame-000001.png, frame-000002.png, ...\n"
    "  --video FILE.mp4  also (or only) makes a video of the frames with ffmpeg\n"
    "  --audio FILE      plays a sound file (WAV, FLAC, Ogg, ...) into the scene's\n"
    "                    wave input: the first it enables, else the first one it\n"
    "                    names; a scene without any gives it to every Frequency,\n"
    "                    Level and Beat modifier that has no input\n"
    "  --midi FILE.mid   plays a standard MIDI file into the scene's MIDI input,\n"
    "                    chosen the same way (for Midi modifiers, Midi effects,\n"
    "                    Controller modifiers' control changes and pitch bends\n"
    "                    and Beat modifiers' clocks)\n"
    "  --help            show this help and exit\n"
    "  --version         show the version and exit\n"
    "\n"
    "Frame n shows the moment n/F: the sound up to then and the MIDI messages\n"
    "timed at or before it have arrived.\n"
    "\n"
    "A problem is said in one line on standard error and the exit code is 2;\n"
    "frames and video appear only once all of them are done.\n";

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// The text has to be used up to its end: "12a", " 12" and "+12" are refused, because from_chars
// stops at the a and takes neither leading blanks nor a plus sign. A number too large for int
// comes back as an error. out is written only on success.
bool ReadWhole(std::string_view text, int minimum, int maximum, int& out) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < minimum ||
        value > maximum)
        return false;
    out = value;
    return true;
}

// from_chars also reads "inf" and "nan", so the value has to be finite as well as in range.
// "29.97" passes; "30000/1001" does not, since text is left over after the number.
bool ReadRate(std::string_view text, double& out) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        !(value > 0) || value > MaxRenderFramesPerSecond)
        return false;
    out = value;
    return true;
}

// Splits at the first x or X: "640x480" gives 640 and 480, while "640x480x2" fails because "480x2"
// is not a whole number. width may already be stored when the height is refused, so check the
// result before using either.
bool ReadSize(std::string_view text, int& width, int& height) {
    const std::size_t cross = text.find_first_of("xX");
    return cross != std::string_view::npos &&
           ReadWhole(text.substr(0, cross), 1, MaxRenderSide, width) &&
           ReadWhole(text.substr(cross + 1), 1, MaxRenderSide, height);
}

void Say(const std::string& text) {
    std::fprintf(stderr, "vondrel-render: %s\n", text.c_str());
    std::fflush(stderr);
}

// Painting is left to the default handling, because the render loop draws its frames itself and
// not in answer to WM_PAINT.
platform::LResult RenderWindowProc(platform::WindowHandle window, platform::Message message,
                                   platform::WParam wParam, platform::LParam lParam) {
    switch (message) {
    case platform::WM_SIZE: {
        const platform::Rect client = platform::GetClientRect(window);
        glViewport(0, 0, client.Right, client.Bottom);
        return 0;
    }
    default:
        return platform::DefaultWindowProc(window, message, wParam, lParam);
    }
}

// A window of exactly the frame's size with the program's GL state; none
// when OpenGL cannot be had.
platform::WindowHandle CreateRenderWindow(int width, int height) {
    platform::RegisterWindowClass({.Name = RenderWindowClass, .Proc = RenderWindowProc});
    const platform::WindowHandle window = platform::CreateWindowObject({
        .ClassName = RenderWindowClass,
        .Text = "vondrel-render",
        .Style = platform::WS_POPUP | platform::WS_VISIBLE,
        .Width = width,
        .Height = height,
    });
    if (!window)
        return window;
    SetupPixelFormat(window);
    const platform::GlContextHandle context = platform::CreateGlContext(window);
    if (!context || !platform::MakeGlContextCurrent(window, context)) {
        platform::DestroyWindowObject(window);
        return platform::WindowHandle{};
    }
    InitGlState();
    glViewport(0, 0, width, height);
    return window;
}

std::string FrameName(int frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06d.png", frame);
    return name;
}

// frame-NNNNNN.png with six digits.
std::optional<int> FrameNumberOf(const std::string& name) {
    // Sixteen characters are 6 for "frame-", 6 for the number and 4 for ".png". The size test
    // comes first and keeps the fixed positions inside the name.
    if (name.size() != 16 || name.compare(0, 6, "frame-") != 0 || name.compare(12, 4, ".png") != 0)
        return std::nullopt;
    int number = 0;
    if (!ReadWhole(std::string_view(name).substr(6, 6), 0, 999999, number))
        return std::nullopt;
    return number;
}

// Frames of an earlier render beyond this one's would make a mixed sequence.
void RemoveOtherFrames(const fs::path& folder, int frames) {
    std::error_code error;
    // Collected first and removed after the walk, since it is unspecified whether a directory
    // iterator sees changes made while it runs. With 100 frames, frame-000101.png goes and
    // frame-000100.png stays.
    std::vector<fs::path> others;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::optional<int> number = FrameNumberOf(it->path().filename().string());
        if (number && (*number < 1 || *number > frames))
            others.push_back(it->path());
    }
    for (const fs::path& path : others)
        fs::remove(path, error);
}

// Rewrites one line on standard error, and only when that is a terminal, so a log file gets no
// progress text. End has to come before another message, which would otherwise continue on the
// progress line; a second End prints nothing.
class ProgressLine {
  public:
    ProgressLine(int frames) : Frames(frames), Shown(platform::StandardErrorIsTerminal()) {}

    void Done(int frame) {
        if (!Shown)
            return;
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
        // The average since the start, not the latest frame's speed: 50 of 200 frames after 10 s
        // make 5 a second and leave 150 / 5 = 30 s. If no time has passed, both values are 0
        // instead of a division by zero.
        const double rate = elapsed > 0 ? frame / elapsed : 0;
        const double left = rate > 0 ? (Frames - frame) / rate : 0;
        std::fprintf(stderr, "\rframe %d of %d, %.1f frames a second, %.0f s left   ", frame,
                     Frames, rate, std::ceil(left));
        std::fflush(stderr);
    }
    void End() {
        if (Shown)
            std::fputc('\n', stderr);
        Shown = false;
    }

  private:
    int Frames;
    bool Shown;
    std::chrono::steady_clock::time_point Start = std::chrono::steady_clock::now();
};

// What the render has made so far, taken away unless it is finished.
struct PartialOutput {
    fs::path Staging;
    fs::path VideoPart;
    std::optional<platform::ProcessPipe> Encoder;

    // The encoder is dropped before its file is removed, as it may still be writing there. An
    // empty path means nothing to take away: the video's is cleared once the file has its final
    // name, while the staging folder's stays set, so the emptied folder goes after a successful
    // render too.
    ~PartialOutput() {
        std::error_code error;
        Encoder.reset();
        if (!Staging.empty())
            fs::remove_all(Staging, error);
        if (!VideoPart.empty())
            fs::remove(VideoPart, error);
    }
};

constexpr std::string_view StagingPrefix = ".vondrel-render-";
constexpr std::string_view VideoPartMark = ".part-";
constexpr std::string_view VideoPartEnd = ".mp4";

// What renders killed before their clean-up left in a folder: staging
// folders ".vondrel-render-<pid>" and video parts ".<name>.part-<pid>.mp4",
// taken away once their render no longer runs. A running render's, and
// anything else, stay.
void RemoveLeftoversOfEndedRenders(const fs::path& folder) {
    std::error_code error;
    std::vector<fs::path> leftovers;
    // A video given as a bare file name has an empty parent path, which stands for the current
    // folder.
    const fs::path where = folder.empty() ? fs::path(".") : folder;
    for (fs::directory_iterator it(where, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Links are not followed, so a link with a matching name counts as neither a folder nor a
        // regular file and stays.
        const fs::file_status status = it->symlink_status(error);
        if (error)
            break;
        std::optional<std::int64_t> writer;
        if (fs::is_directory(status) && name.starts_with(StagingPrefix)) {
            writer = platform::ProcessIdIn(std::string_view(name).substr(StagingPrefix.size()));
        } else if (fs::is_regular_file(status) && name.starts_with('.') &&
                   name.ends_with(VideoPartEnd)) {
            // The last mark counts, since the video's own name may contain ".part-" too. In
            // ".clip.mp4.part-77.mp4", 21 characters long, the mark is at 9, so the id starts at
            // 15 and has 21 - 4 - 9 - 6 = 2 characters: 77.
            const std::size_t mark = name.rfind(VideoPartMark);
            if (mark != std::string::npos && mark > 0)
                writer = platform::ProcessIdIn(std::string_view(name).substr(
                    mark + VideoPartMark.size(),
                    name.size() - VideoPartEnd.size() - mark - VideoPartMark.size()));
        }
        if (writer && *writer != platform::CurrentProcessId() &&
            !platform::ProcessIsRunning(*writer))
            leftovers.push_back(it->path());
    }
    for (const fs::path& path : leftovers)
        fs::remove_all(path, error);
}

// Seventeen significant digits are enough to read back the same double: 29.97 becomes
// 29.969999999999999.
std::string Number(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

} // namespace

const char* const RenderHelpText = HelpText;

// Walks the arguments once and stops at the first that is wrong, with problem set. An option given
// twice keeps its last value, whereas a second scene is refused. The three flags record that a
// required number was given, so the check at the end does not depend on the request's defaults.
// request is filled in along the way and is complete only when Render is returned.
RenderCommand ReadRenderCommandLine(int argc, char** argv, RenderRequest& request,
                                    std::string& problem) {
    request = RenderRequest{};
    bool frames = false, fps = false, size = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument == "--help" || argument == "--version") {
            if (argc != 2) {
                problem = std::string(argument) + " takes no arguments";
                return RenderCommand::Wrong;
            }
            return argument == "--help" ? RenderCommand::Help : RenderCommand::Version;
        }
        if (argument.size() < 2 || argument.substr(0, 2) != "--") {
            if (!request.Scene.empty()) {
                problem = "unexpected argument " + Quoted(argument) + " (one scene at a time)";
                return RenderCommand::Wrong;
            }
            request.Scene = std::string(argument);
            continue;
        }
        // --name value, or --name=value.
        std::string_view name = argument;
        std::optional<std::string_view> value;
        // Split at the first equals sign, so "--out=a=b" names the folder "a=b".
        if (const std::size_t equals = argument.find('='); equals != std::string_view::npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
        }
        const bool known = name == "--frames" || name == "--fps" || name == "--size" ||
                           name == "--out" || name == "--video" || name == "--audio" ||
                           name == "--midi";
        if (!known) {
            problem = "unknown option " + Quoted(name);
            return RenderCommand::Wrong;
        }
        if (!value) {
            if (i + 1 >= argc) {
                problem = std::string(name) + " needs a value";
                return RenderCommand::Wrong;
            }
            // The next argument is taken whatever it looks like, and the increment keeps the loop
            // from reading it again as an option.
            value = argv[++i];
        }
        if (name == "--frames") {
            if (!ReadWhole(*value, 1, MaxRenderFrames, request.Frames)) {
                problem = "--frames wants a whole number from 1 to 999999, not " + Quoted(*value);
                return RenderCommand::Wrong;
            }
            frames = true;
        } else if (name == "--fps") {
            if (!ReadRate(*value, request.FramesPerSecond)) {
                problem = "--fps wants a number above 0 and at most 1000, not " + Quoted(*value);
                return RenderCommand::Wrong;
            }
            fps = true;
        } else if (name == "--size") {
            if (!ReadSize(*value, request.Width, request.Height)) {
                problem = "--size wants WIDTHxHEIGHT, each from 1 to 8192, not " + Quoted(*value);
                return RenderCommand::Wrong;
            }
            size = true;
        } else if (value->empty()) {
            // Reached for the path options alone, as with "--out="; the numeric readers above
            // refuse an empty text themselves.
            problem = std::string(name) + " needs a value";
            return RenderCommand::Wrong;
        } else if (name == "--out") {
            request.OutputFolder = std::string(*value);
        } else if (name == "--audio") {
            request.Audio = std::string(*value);
        } else if (name == "--midi") {
            request.Midi = std::string(*value);
        } else {
            request.Video = std::string(*value);
        }
    }
    if (request.Scene.empty())
        problem = "no scene file given";
    else if (!frames)
        problem = "--frames is missing";
    else if (!fps)
        problem = "--fps is missing";
    else if (!size)
        problem = "--size is missing";
    else if (request.OutputFolder.empty() && request.Video.empty())
        problem = "--out is missing (or --video, for a video alone)";
    else
        return RenderCommand::Render;
    return RenderCommand::Wrong;
}

// The clock moves before the surfaces are drawn, so the first frame shows the moment one step in,
// not zero. DrawScene would not do here, because it calls AdvanceFrameClock itself.
void DrawFrameOf(double seconds) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    AdvanceFrameClockBy(seconds);
    DrawSceneSurfaces();
    glFinish();
}

// OpenGL hands back the bottom row first, while the PNG and the raw video start at the top, so the
// rows are copied in reverse: with height 3, row 0 comes from row 2. The result has 3 * width
// bytes a row without padding, which the PNG stride and the encoder's rgb24 input rely on.
std::vector<std::uint8_t> ReadFramePixels(int width, int height) {
    const std::size_t row = 3 * static_cast<std::size_t>(width);
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
    // The default alignment of 4 would pad the rows: at width 5 a row of 15 bytes would take 16,
    // and a picture of several rows would run past the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> pixels(bottomUp.size());
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.data() + row * static_cast<std::size_t>(height - 1 - y), row,
                    pixels.data() + row * static_cast<std::size_t>(y));
    return pixels;
}

// The order of declaration matters, since locals are destroyed in reverse: the feeds go before the
// input devices, and partial, made first, cleans up after both. Failures return through fail,
// which says the problem and gives exit code 2.
int RunOfflineRender(const RenderRequest& request, RenderMachine& machine) {
    // A file-size limit fails the frame's write, which is said, in place of
    // ending the render with its staging folder left behind.
    platform::IgnoreFileSizeLimitSignal();
    PartialOutput partial;
    auto fail = [](const std::string& problem) {
        Say(problem);
        return 2;
    };

    std::optional<std::string> ffmpeg;
    if (!request.Video.empty()) {
        ffmpeg = platform::FindExecutable("ffmpeg");
        if (!ffmpeg)
            return fail("--video needs ffmpeg, which is not installed (on Debian: apt install "
                        "ffmpeg)");
    }

    std::string problem;
    std::unique_ptr<formats::SoundFileReader> sound;
    if (!request.Audio.empty()) {
        sound = formats::SoundFileReader::Open(request.Audio, problem);
        if (!sound)
            return fail("cannot read the sound file \"" + request.Audio + "\": " + problem);
    }
    std::vector<formats::MidiFileEvent> notes;
    if (!request.Midi.empty()) {
        std::vector<std::uint8_t> bytes;
        if (!platform::ReadFileBytes(request.Midi, formats::MaxMidiFileBytes, bytes, problem) ||
            !formats::ReadMidiFileBytes(bytes, notes, problem))
            return fail("cannot read the MIDI file \"" + request.Midi + "\": " + problem);
    }

    // Read once for the inputs it names, which the machine then has, and
    // again with them there.
    LoadedScene scene;
    // Memory that runs out all the same, beyond the budget's checks, is one
    // more reason the scene does not open.
    const auto read = [&] {
        try {
            return ReadSceneFile(request.Scene, scene, problem);
        } catch (const std::bad_alloc&) {
            scene = LoadedScene{};
            problem = "Memory allocation failed";
            return false;
        }
    };
    if (!read())
        return fail("could not open \"" + request.Scene + "\": " + problem);
    const RenderInputPlan plan = PlanRenderInputs(scene, request.Audio, request.Midi);
    machine.SetInputs(plan.WaveNames, plan.MidiNames);
    CreateRenderInputDevices();
    // The guard stands directly after the creation, so the returns below take the devices down
    // again, beginning with a failed second read.
    struct InputDevices {
        ~InputDevices() { DestroyRenderInputDevices(); }
    } devices;
    if (!read())
        return fail("could not open \"" + request.Scene + "\": " + problem);
    for (const std::string& note : scene.Notes)
        Say("warning: " + note);

    // From before anything is made on the disk, so that an interrupt, a
    // termination request or a hang-up ends the render through its clean-up.
    platform::CatchInterrupts();
    std::error_code error;
    fs::path output;
    if (!request.OutputFolder.empty()) {
        output = fs::path(request.OutputFolder);
        fs::create_directories(output, error);
        if (error || !fs::is_directory(output, error))
            return fail("cannot make the folder \"" + request.OutputFolder + "\"");
        RemoveLeftoversOfEndedRenders(output);
        // The frames are made out of sight and moved in once all are done.
        partial.Staging =
            output / (std::string(StagingPrefix) + std::to_string(platform::CurrentProcessId()));
        // The sweep above passes over this process's own id, so a folder left by an ended render
        // that had the same id may still be here. create_directory answers false for a folder that
        // exists, which would fail the render.
        fs::remove_all(partial.Staging, error);
        if (!fs::create_directory(partial.Staging, error))
            return fail("cannot write in the folder \"" + request.OutputFolder + "\"");
    }

    const platform::WindowHandle window = CreateRenderWindow(request.Width, request.Height);
    if (!window)
        return fail("OpenGL is not available for rendering");
    ShowLoadedScene(scene);
    int waveInput = -1, midiInput = -1;
    if (!ConnectRenderInputs(plan, waveInput, midiInput, problem))
        return fail(problem);
    std::vector<std::unique_ptr<FrameInput>> inputs;
    if (sound)
        inputs.push_back(std::make_unique<SoundFileFeed>(std::move(sound), request.FramesPerSecond,
                                                         machine, std::size_t(waveInput)));
    if (!request.Midi.empty())
        inputs.push_back(std::make_unique<MidiFileFeed>(std::move(notes), request.FramesPerSecond,
                                                        machine, std::size_t(midiInput)));
    // Every render draws the Midi effects' points from the generator's start.
    ResetMidiEffectRandom();

    fs::path video;
    if (ffmpeg) {
        // The part lies beside the final file, so the last rename stays within one folder. In
        // process 77, "out/clip.mp4" is made as "out/.clip.mp4.part-77.mp4", the pattern the sweep
        // recognises.
        video = fs::path(request.Video);
        RemoveLeftoversOfEndedRenders(video.parent_path());
        partial.VideoPart =
            video.parent_path() / ("." + video.filename().string() + ".part-" +
                                   std::to_string(platform::CurrentProcessId()) + ".mp4");
        // The encoder gets bare pixels without a header, so format, size and rate have to match
        // what is written per frame: 921600 bytes for 640x480. -nostdin keeps ffmpeg from taking
        // commands from that same input. The pad filter rounds odd sides up, 641x481 to 642x482,
        // as yuv420p halves the colour planes in both directions.
        const std::vector<std::string> command = {
            *ffmpeg, "-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f", "rawvideo",
            "-pixel_format", "rgb24", "-video_size",
            std::to_string(request.Width) + "x" + std::to_string(request.Height), "-framerate",
            Number(request.FramesPerSecond), "-i", "pipe:0",
            // Most players want even sides.
            "-vf", "pad=ceil(iw/2)*2:ceil(ih/2)*2", "-pix_fmt", "yuv420p", "-f", "mp4",
            partial.VideoPart.string()};
        std::optional<platform::ProcessPipe> encoder =
            platform::ProcessPipe::Start(command, problem);
        if (!encoder)
            return fail("ffmpeg could not be started (" + problem + ")");
        partial.Encoder.emplace(std::move(*encoder));
    }

    ProgressLine progress(request.Frames);
    const double step = 1.0 / request.FramesPerSecond;
    for (int frame = 1; frame <= request.Frames; ++frame) {
        // Asked between frames, so a frame already begun is finished before the render returns
        // through its clean-up.
        if (platform::InterruptRequested()) {
            progress.End();
            return fail("interrupted; nothing was written");
        }
        // Computed from the frame number and not summed up, so rounding does not pile up over a
        // long render. At 25 frames a second the step is 0.04, and frame 3 is fed from 0.08 to
        // 0.12.
        const double start = (frame - 1) * step;
        for (const std::unique_ptr<FrameInput>& input : inputs) {
            if (!input->BeforeFrame(frame, start, frame * step, problem)) {
                progress.End();
                return fail(problem);
            }
        }
        // The program changes fed for this frame choose their presets before
        // it is drawn, as the program takes them at the start of a frame.
        PresetInputListener.ChooseFromProgramChanges(ChoosePresetForRender);
        DrawFrameOf(step);
        const std::vector<std::uint8_t> pixels = ReadFramePixels(request.Width, request.Height);
        if (!partial.Staging.empty()) {
            const std::vector<std::uint8_t> png = formats::EncodePng(
                request.Width, request.Height, pixels.data(), 3 * std::size_t(request.Width));
            std::string why;
            // The staging folder is this render's own: nothing to sweep.
            if (png.empty() ||
                !platform::WriteFileAtomically((partial.Staging / FrameName(frame)).string(), png,
                                               why, platform::FolderSweep::None)) {
                progress.End();
                return fail("cannot write frame " + std::to_string(frame) + " (" + why + ")");
            }
        }
        if (partial.Encoder && !partial.Encoder->Write(pixels)) {
            progress.End();
            return fail("ffmpeg stopped taking frames");
        }
        progress.Done(frame);
    }
    progress.End();

    if (partial.Encoder) {
        // The exit code is asked before the rename, so a video that ffmpeg failed on never gets
        // the final name; VideoPart is then still set and the file is removed.
        const int code = partial.Encoder->Finish();
        partial.Encoder.reset();
        if (code != 0)
            return fail("ffmpeg failed (exit code " + std::to_string(code) + ")");
        fs::rename(partial.VideoPart, video, error);
        if (error)
            return fail("cannot put the video at \"" + request.Video + "\" (" + error.message() +
                        ")");
        partial.VideoPart.clear();
    }
    if (!partial.Staging.empty()) {
        for (int frame = 1; frame <= request.Frames; ++frame) {
            // Staging lies inside the output folder, so the move is a rename within one file
            // system. A frame of the same name from an earlier render is replaced.
            fs::rename(partial.Staging / FrameName(frame), output / FrameName(frame), error);
            if (error)
                return fail("cannot move frame " + std::to_string(frame) + " into \"" +
                            request.OutputFolder + "\" (" + error.message() + ")");
        }
        // Comes after the moves, so an earlier render's surplus frames stay until the new ones are
        // in place.
        RemoveOtherFrames(output, request.Frames);
    }
    platform::DestroyWindowObject(window);
    return 0;
}
