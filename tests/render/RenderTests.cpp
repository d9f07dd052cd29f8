// vondrel-render as a user runs it: the same frames every time, the frame
// clock stepping exactly 1/F a frame, sound and MIDI files heard at their own
// pace, one line and exit code 2 for anything wrong, and no output that looks
// complete unless it is.
#include "support/MediaFiles.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Starts the real render binary as a child process and judges it by its exit code, its two output
// streams and the files it leaves. RenderTest gives each test a temporary folder with a scene and
// a bitmap; Start launches the child, Finish waits for it and collects the result, and Render does
// both. LiveRenderTest adds sound and MIDI files and compares renders frame by frame to find when
// an input is first seen. Both streams go to fixed files in the folder, so one child must be
// finished before the next is started.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// A file that is missing or cannot be opened reads as an empty string, so two missing files
// compare equal; callers check names or exit codes first.
std::string ReadText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteText(const fs::path& path, const std::string& text) {
    // The temporary stream is destroyed at the end of the statement, so the file is flushed and
    // closed before a child can open it.
    std::ofstream(path, std::ios::binary) << text;
}

// A 4 x 2 bitmap of reds for the Height Map, 30 apart in file order (the
// bottom row first).
void WriteBitmap(const fs::path& path) {
    // Rows count from the top here, so (1 - row) puts the bottom row first: it gets 0, 30, 60, 90
    // and the top row 120, 150, 180, 210, all within a byte.
    testmedia::WriteBytes(path, testmedia::BitmapFile(4, 2, [](int column, int row) {
                              return std::array<std::uint8_t, 3>{
                                  static_cast<std::uint8_t>(30 * ((1 - row) * 4 + column)), 0, 0};
                          }));
}

// Waves at one cycle a second, rings, a hump and a height map from a
// bitmap, halfway through a glide to a preset.
const std::string Scene = R"({
  "format": "Vondrel scene",
  "version": 1,
  "textures": [{"name": "reds", "file": "reds.bmp"}],
  "surfaces": [{
    "values": [0, 0, 0, 35, 10, 0, 0],
    "presets": [{"id": 2, "values": [0, 0.2, 0, 50, 10, 0, 0]}],
    "from": [0, 0, 0, 20, 10, 0, 0],
    "to": [0, 0.2, 0, 50, 10, 0, 0],
    "detailLevel": 32,
    "frontTexture": 0,
    "backTexture": null,
    "effects": [
      {"type": "Sine Curve", "values": [0, 0.2, 0, 0.8, 20, 1], "presets": [],
       "from": [0, 0.2, 0, 0.8, 20, 1], "to": [0, 0.2, 0, 0.8, 20, 1],
       "method": 1, "phase": 0, "modifiers": []},
      {"type": "Ripple", "values": [0.3, 0.1, -0.2, 0.4, 1, 0], "presets": [],
       "from": [0.3, 0.1, -0.2, 0.4, 1, 0], "to": [0.3, 0.1, -0.2, 0.4, 1, 0],
       "method": 1, "phase": 0.25, "modifiers": []},
      {"type": "Height Map", "values": [-1, 0.2, -1], "presets": [],
       "from": [-1, 0.2, -1], "to": [-1, 0.2, -1], "method": 1, "texture": 0, "modifiers": []}
    ]
  }],
  "presetList": [{"id": 2, "name": "Position 2"}],
  "currentPresetId": 2,
  "transition": {"active": true, "progress": 0.5},
  "inputs": {"wave": [], "midi": []}
}
)";

// ExitCode stays -1 with both texts empty when the child had to be killed for taking too long, so
// no expected exit code matches it.
struct RunResult {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

class RenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep the folders of tests running at the same time
        // apart.
        folder = fs::temp_directory_path() /
                 ("vondrel-render-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was broken off may have left a folder under the same name, and old frames in
        // it would be counted as new ones.
        fs::remove_all(folder);
        fs::create_directories(folder);
        WriteBitmap(folder / "reds.bmp");
        WriteText(folder / "scene.vondrel", Scene);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Starts the binary with the arguments (and NAME=value settings); the
    // caller waits for it.
    pid_t Start(const std::vector<std::string>& arguments,
                const std::vector<std::string>& settings = {}) {
        std::vector<std::string> argv = {VONDREL_RENDER_BINARY};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<char*> args;
        for (std::string& a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        std::vector<std::string> environment;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('=') + 1);
            bool replaced = false;
            for (const std::string& s : settings)
                replaced = replaced || s.rfind(name, 0) == 0;
            if (!replaced)
                environment.push_back(entry);
        }
        environment.insert(environment.end(), settings.begin(), settings.end());
        std::vector<char*> env;
        for (std::string& e : environment)
            env.push_back(e.data());
        env.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, (folder / "out.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, (folder / "err.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = -1;
        const int result = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(result, 0);
        return pid;
    }
    RunResult Finish(pid_t pid) {
        RunResult run;
        int status = 0;
        // Bounded: a render that hangs is killed and fails the test.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                ADD_FAILURE() << "the render did not end";
                return run;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        run.Out = ReadText(folder / "out.txt");
        run.Err = ReadText(folder / "err.txt");
        return run;
    }
    RunResult Render(const std::vector<std::string>& arguments,
                     const std::vector<std::string>& settings = {}) {
        return Finish(Start(arguments, settings));
    }
    std::vector<std::string> Args(const std::string& out, int frames = 6, const char* fps = "4") {
        return {(folder / "scene.vondrel").string(),
                "--frames",
                std::to_string(frames),
                "--fps",
                fps,
                "--size",
                "96x64",
                "--out",
                (folder / out).string()};
    }
    // Every file in the folder, by name, hidden ones too.
    std::vector<std::string> Names(const fs::path& where) {
        std::vector<std::string> names;
        if (fs::exists(where))
            for (const auto& entry : fs::directory_iterator(where))
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Waits, at most 30 s, until a render into the folder has staged a frame.
    bool AFrameIsStaged(const fs::path& out) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            for (const std::string& name : Names(out))
                if (name.rfind(".vondrel-render-", 0) == 0 && !Names(out / name).empty())
                    return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    std::string Frame(const std::string& out, int number) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06d.png", number);
        return ReadText(folder / out / name);
    }
    // Renders the scene of the folder's file at 25 frames a second three
    // times: twice with the folder's MIDI file, into "first" and "second",
    // and once with a MIDI file of nothing, into "still".
    void RenderTwiceAndStill(const std::string& scene, const std::string& midi, int frames) {
        testmedia::WriteBytes(
            folder / "none.mid",
            testmedia::MidiFile(0, 480, {testmedia::Track({{0, testmedia::EndOfTrack}})}));
        for (const auto& [out, file] :
             {std::pair{"first", midi}, {"second", midi}, {"still", std::string("none.mid")}}) {
            const RunResult run =
                Render({(folder / scene).string(), "--frames", std::to_string(frames), "--fps",
                        "25", "--size", "24x24", "--out", (folder / out).string(), "--midi",
                        (folder / file).string()});
            ASSERT_EQ(run.ExitCode, 0) << run.Err;
        }
    }

    fs::path folder;
};

TEST_F(RenderTest, TwoRendersOfOneSceneAreTheSameToTheByte) {
    const RunResult first = Render(Args("first"));
    ASSERT_EQ(first.ExitCode, 0) << first.Err;
    EXPECT_EQ(first.Err, "") << "no terminal, no progress line";
    const RunResult second = Render(Args("second"));
    ASSERT_EQ(second.ExitCode, 0) << second.Err;
    const std::vector<std::string> expected = {"frame-000001.png", "frame-000002.png",
                                               "frame-000003.png", "frame-000004.png",
                                               "frame-000005.png", "frame-000006.png"};
    // The names are asserted before the contents, because two missing frames would otherwise read
    // as equal empty strings.
    ASSERT_EQ(Names(folder / "first"), expected);
    ASSERT_EQ(Names(folder / "second"), expected);
    for (int frame = 1; frame <= 6; ++frame) {
        EXPECT_EQ(Frame("first", frame), Frame("second", frame)) << "frame " << frame;
        // A PNG file begins with one byte that is not text, followed by the letters PNG, so the
        // check starts at offset 1.
        EXPECT_EQ(Frame("first", frame).substr(1, 3), "PNG");
    }
    // Without this, a renderer that drew the same picture each time would pass the comparison
    // above.
    EXPECT_NE(Frame("first", 1), Frame("first", 2)) << "the scene moves";
}

// At 4 frames a second the waves (one cycle a second) are back where they
// were after exactly 4 frames; the glide (half done) ends after 2 and the
// Ripple does not move: frames 3 and 7 show the same picture.
TEST_F(RenderTest, TheFrameClockStepsExactlyOneFrameATime) {
    const RunResult run = Render(Args("frames", 8));
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    // Each frame adds 0.25 s. The glide goes from 0.5 to 0.75 in frame 1 and to 1 in frame 2, so
    // from there only the waves move, and four frames later they are one full cycle on.
    EXPECT_EQ(Frame("frames", 3), Frame("frames", 7));
    EXPECT_EQ(Frame("frames", 4), Frame("frames", 8));
    // Neighbouring frames have to differ, or the two equal pairs would prove nothing about the
    // period.
    EXPECT_NE(Frame("frames", 3), Frame("frames", 4));
    // Frames 1 and 5 also lie one full wave cycle apart, so only the glide can make them differ.
    EXPECT_NE(Frame("frames", 1), Frame("frames", 5)) << "the glide still ran in frame 1";
}

TEST_F(RenderTest, AnythingWrongIsOneLineAndExitCodeTwoWithNoFrames) {
    WriteText(folder / "not-a-scene.vondrel", "hello");
    WriteText(folder / "blocked", "a file where the folder would be");
    const std::string scene = (folder / "scene.vondrel").string();
    const std::string out = (folder / "out").string();
    struct Case {
        std::vector<std::string> Arguments;
        std::string Line;
    };
    std::vector<Case> cases = {
        {{}, "no scene file given (try 'vondrel-render --help')"},
        {{scene, "--fps", "25", "--size", "8x8", "--out", out},
         "--frames is missing (try 'vondrel-render --help')"},
        {{scene, "--frames", "2", "--fps", "25", "--size", "8x8", "--out", out, "--sound", "a.wav"},
         "unknown option '--sound' (try 'vondrel-render --help')"},
        {{scene, "--frames", "2", "--fps", "25", "--size", "8x8", "--out", out, "--audio",
          (folder / "a.wav").string()},
         "cannot read the sound file \"" + (folder / "a.wav").string() +
             "\": No such file or directory"},
        {{scene, "--frames", "2", "--fps", "25", "--size", "8x8", "--out", out, "--audio",
          (folder / "not-a-scene.vondrel").string()},
         "cannot read the sound file \"" + (folder / "not-a-scene.vondrel").string() +
             "\": it is not a sound file that can be read (Format not recognised)"},
        {{scene, "--frames", "2", "--fps", "25", "--size", "8x8", "--out", out, "--midi",
          (folder / "not-a-scene.vondrel").string()},
         "cannot read the MIDI file \"" + (folder / "not-a-scene.vondrel").string() +
             "\": it is not a standard MIDI file"},
        {{scene, "--frames", "2", "--fps", "25", "--size", "8x8", "--out", out, "--midi"},
         "--midi needs a value (try 'vondrel-render --help')"},
        {{scene, "--frames", "two", "--fps", "25", "--size", "8x8", "--out", out},
         "--frames wants a whole number from 1 to 999999, not 'two' (try 'vondrel-render --help')"},
        {{scene, "--frames", "2", "--fps", "0", "--size", "8x8", "--out", out},
         "--fps wants a number above 0 and at most 1000, not '0' (try 'vondrel-render --help')"},
        {{scene, "--frames", "2", "--fps", "25", "--size", "0x8", "--out", out},
         "--size wants WIDTHxHEIGHT, each from 1 to 8192, not '0x8' (try 'vondrel-render --help')"},
        {{scene, "--frames", "2", "--fps", "25", "--size", "8x8"},
         "--out is missing (or --video, for a video alone) (try 'vondrel-render --help')"},
        {{scene, scene, "--frames", "2", "--fps", "25", "--size", "8x8", "--out", out},
         "unexpected argument '" + scene + "' (one scene at a time) (try 'vondrel-render --help')"},
        {{(folder / "gone.vondrel").string(), "--frames", "2", "--fps", "25", "--size", "8x8",
          "--out", out},
         "could not open \"" + (folder / "gone.vondrel").string() +
             "\": No such file or directory"},
        {{(folder / "not-a-scene.vondrel").string(), "--frames", "2", "--fps", "25", "--size",
          "8x8", "--out", out},
         "could not open \"" + (folder / "not-a-scene.vondrel").string() +
             "\": it is not a Vondrel scene"},
        {{scene, "--frames", "2", "--fps", "25", "--size", "8x8", "--out",
          (folder / "blocked").string()},
         "cannot make the folder \"" + (folder / "blocked").string() + "\""},
    };
    // A pipe no one writes to: opening it to read would wait for a writer
    // for ever (the harness's time-out then fails the case).
    const std::string fifo = (folder / "pipe.wav").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    cases.push_back(
        {{scene, "--frames", "2", "--fps", "25", "--size", "8x8", "--out", out, "--audio", fifo},
         "cannot read the sound file \"" + fifo + "\": it is not a regular file"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        const RunResult run = Render(c.Arguments);
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_EQ(run.Err, "vondrel-render: " + c.Line + "\n");
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(Names(out), std::vector<std::string>{});
    }
    const RunResult help = Render({"--help"});
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_EQ(
        help.Out.rfind("Usage: vondrel-render SCENE --frames N --fps F --size WxH --out DIR", 0),
        0u);
}

TEST_F(RenderTest, AnInterruptedRenderLeavesNoFramesAndOldFramesOfAnotherRenderGo) {
    // A render far too long, stopped once it has begun.
    const pid_t pid = Start(Args("out", 999999));
    const fs::path out = folder / "out";
    ASSERT_TRUE(AFrameIsStaged(out)) << "no frame was made";
    kill(pid, SIGINT);
    const RunResult run = Finish(pid);
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(run.Err, "vondrel-render: interrupted; nothing was written\n");
    EXPECT_EQ(Names(out), std::vector<std::string>{});

    // Frames an earlier, longer render left are not mixed into this one's.
    WriteText(out / "frame-000009.png", "old");
    WriteText(out / "notes.txt", "mine");
    const RunResult short_ = Render(Args("out", 2));
    ASSERT_EQ(short_.ExitCode, 0) << short_.Err;
    EXPECT_EQ(Names(out),
              (std::vector<std::string>{"frame-000001.png", "frame-000002.png", "notes.txt"}));
}

// The id of a process that ran and is gone.
pid_t EndedProcessId() {
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

// A termination request or a hang-up (the terminal closed) ends a render as
// Ctrl+C does; what a render killed outright left is taken away by the next
// render into the folder, once its process is gone, and nothing else is.
TEST_F(RenderTest, EndedRendersLeaveNothingBehindAndAKilledOnesLeftoversGoNextTime) {
    const fs::path out = folder / "out";
    for (const int signal : {SIGHUP, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal));
        const pid_t pid = Start(Args("out", 999999));
        ASSERT_TRUE(AFrameIsStaged(out)) << "no frame was made";
        kill(pid, signal);
        const RunResult run = Finish(pid);
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_EQ(run.Err, "vondrel-render: interrupted; nothing was written\n");
        EXPECT_EQ(Names(out), std::vector<std::string>{});
    }

    // Left by a render that was killed, by one still running (this process
    // stands for it) and by the user.
    const std::string ended = std::to_string(EndedProcessId());
    const std::string running = std::to_string(getpid());
    for (const std::string& name : {".vondrel-render-" + ended, ".vondrel-render-" + running,
                                    std::string(".vondrel-render-notes")}) {
        fs::create_directories(out / name);
        WriteText(out / name / "frame-000001.png", "left");
    }
    WriteText(folder / (".show.mp4.part-" + ended + ".mp4"), "left");
    WriteText(folder / (".show.mp4.part-" + running + ".mp4"), "left");
    const fs::path tools = folder / "tools";
    fs::create_directories(tools);
    WriteText(tools / "ffmpeg", "#!/bin/sh\nfor last; do :; done\ncat > \"$last\"\n");
    fs::permissions(tools / "ffmpeg", fs::perms::owner_all);
    std::vector<std::string> arguments = Args("out", 2);
    arguments.insert(arguments.end(), {"--video", (folder / "show.mp4").string()});
    const RunResult run = Render(arguments, {"PATH=" + tools.string() + ":/usr/bin:/bin"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(Names(out),
              (std::vector<std::string>{".vondrel-render-" + running, ".vondrel-render-notes",
                                        "frame-000001.png", "frame-000002.png"}));
    EXPECT_EQ(Names(out / (".vondrel-render-" + running)),
              std::vector<std::string>{"frame-000001.png"});
    const std::vector<std::string> names = Names(folder);
    EXPECT_EQ(std::count(names.begin(), names.end(), ".show.mp4.part-" + ended + ".mp4"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), ".show.mp4.part-" + running + ".mp4"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "show.mp4"), 1);
}

// Under a file-size limit smaller than a frame (given to the render as it
// starts), the frame's write fails and is said; the render is not ended by
// the signal, and it leaves nothing.
TEST_F(RenderTest, AFrameBeyondTheFileSizeLimitIsSaidAndLeavesNothing) {
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit own = limit;
    limit.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const pid_t pid = Start(Args("out", 2));
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &own), 0);
    const RunResult run = Finish(pid);
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(run.Err, "vondrel-render: cannot write frame 1 (File too large)\n");
    EXPECT_EQ(Names(folder / "out"), std::vector<std::string>{});
}

TEST_F(RenderTest, AVideoGoesThroughFfmpegOrSaysItIsMissing) {
    const std::string video = (folder / "show.mp4").string();
    std::vector<std::string> arguments = Args("frames", 3, "25");
    arguments.insert(arguments.end(), {"--video", video});
    // The folder named in PATH does not exist, so ffmpeg cannot be found even on a machine that
    // has it installed.
    RunResult run = Render(arguments, {"PATH=" + (folder / "no-tools").string()});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(run.Err, "vondrel-render: --video needs ffmpeg, which is not installed (on Debian: "
                       "apt install ffmpeg)\n");
    EXPECT_FALSE(fs::exists(video));
    // The missing tool has to be noticed before any output is made, so not even the frames folder
    // may exist.
    EXPECT_FALSE(fs::exists(folder / "frames"));

    // An ffmpeg of the test's own: it keeps its arguments and what it was fed.
    const fs::path tools = folder / "tools";
    fs::create_directories(tools);
    // The script's empty loop leaves its last argument in the variable last, which is the output
    // file, and cat copies standard input there. The exit code comes from a variable, so one
    // script serves both the working and the failing run.
    WriteText(tools / "ffmpeg", "#!/bin/sh\n"
                                "echo \"$@\" > '" +
                                    (folder / "arguments").string() +
                                    "'\n"
                                    "for last; do :; done\n"
                                    "cat > \"$last\"\n"
                                    "exit ${FAKE_FFMPEG_EXIT:-0}\n");
    // WriteText makes an ordinary file; without the execute permission the script could not be
    // started.
    fs::permissions(tools / "ffmpeg", fs::perms::owner_all);
    // The script's folder comes first so that it is found before an installed ffmpeg; the system
    // folders stay because the script itself needs cat.
    const std::string path = "PATH=" + tools.string() + ":/usr/bin:/bin";
    run = Render(arguments, {path});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    // 3 frames of 96 by 64 pixels at 3 bytes each make 55296 bytes; a lost frame or a fourth
    // channel would change the size.
    EXPECT_EQ(fs::file_size(video), 3u * 96 * 64 * 3) << "every frame, as raw RGB";
    const std::string said = ReadText(folder / "arguments");
    EXPECT_NE(said.find("-video_size 96x64 -framerate 25 -i pipe:0"), std::string::npos) << said;
    EXPECT_EQ(Names(folder / "frames").size(), 3u);
    // No name with .part- in it may remain beside the finished video, as that would be a leftover
    // of unfinished output.
    for (const std::string& name : Names(folder))
        EXPECT_EQ(name.find(".part-"), std::string::npos) << name;

    // An ffmpeg that fails leaves no video and no frames.
    fs::remove(video);
    // The results of the good run are removed, so anything found after the failing run was left by
    // that run.
    fs::remove_all(folder / "frames");
    // The script still writes all it was fed before it exits with 1, so the render has to throw
    // away a file that looks complete.
    run = Render(arguments, {path, "FAKE_FFMPEG_EXIT=1"});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(run.Err, "vondrel-render: ffmpeg failed (exit code 1)\n");
    EXPECT_FALSE(fs::exists(video));
    // The frames were rendered before ffmpeg reported its failure, yet they must not be left
    // behind without the video.
    EXPECT_EQ(Names(folder / "frames"), std::vector<std::string>{});
    for (const std::string& name : Names(folder))
        EXPECT_EQ(name.find(".part-"), std::string::npos) << name;
}

// A Bulge whose height a Frequency modifier drives from the sound, and a
// Midi effect's rings, each on the input the scene enables.
const std::string LiveScene = R"({
  "format": "Vondrel scene",
  "version": 1,
  "textures": [],
  "surfaces": [{
    "values": [0, 0, 0, 35, 10, 0, 0], "presets": [], "detailLevel": 32,
    "frontTexture": null, "backTexture": null,
    "effects": [
      {"type": "Bulge", "values": [0, 0.2, 0, 0.5], "presets": [], "method": 1,
       "modifiers": [{"type": "Frequency", "values": [], "presets": [], "parameter": 1,
         "lowFreq": 1, "highFreq": 2000, "lowParam": -0.2, "highParam": 0.6,
         "input": WAVE_INPUT}]},
      {"type": "Midi", "values": [0.5, 0.4, 1, 1], "presets": [], "midiEffectType": 0,
       "input": MIDI_INPUT, "events": [], "modifiers": []}
    ]
  }],
  "presetList": [],
  "currentPresetId": 1,
  "transition": {"active": false, "progress": 1},
  "inputs": {"wave": [ENABLED_WAVE], "midi": [ENABLED_MIDI]}
}
)";

// An empty name puts a JSON null into the object, meaning it has no input; enabled decides
// separately whether the scene's own lists name the inputs. Names are inserted without escaping,
// so they must not contain quotes or backslashes.
std::string LiveSceneWith(const std::string& wave, const std::string& midi, bool enabled) {
    std::string text = LiveScene;
    auto put = [&](const std::string& mark, const std::string& value) {
        // Only the first place is replaced, which is enough as each mark stands once in the scene.
        // A mark that is not there makes replace throw, so a changed scene text cannot go
        // unnoticed.
        text.replace(text.find(mark), mark.size(), value);
    };
    put("WAVE_INPUT", wave.empty() ? "null" : "\"" + wave + "\"");
    put("MIDI_INPUT", midi.empty() ? "null" : "\"" + midi + "\"");
    put("ENABLED_WAVE", enabled ? "{\"name\": \"" + wave + "\"}" : "");
    put("ENABLED_MIDI", enabled ? "{\"name\": \"" + midi + "\"}" : "");
    return text;
}

class LiveRenderTest : public RenderTest {
  protected:
    void SetUp() override {
        // The base part has to run first, since it makes the folder that the media files are
        // written to.
        RenderTest::SetUp();
        // Half a second of silence, then half a second of a 100 Hz square
        // wave, in the capture format itself, so nothing is converted.
        std::vector<int> tone(8192, 128);
        // The level changes every 82 samples, so a cycle is 164 samples and 16384 / 164 is about
        // 100 Hz. Silence is 128 in unsigned 8-bit sound, and the wave swings 16 to either side of
        // it.
        for (int i = 0; i < 8192; ++i)
            tone.push_back((i / 82) % 2 ? 112 : 144);
        testmedia::WriteBytes(folder / "tone.wav", testmedia::WavFile(16384, 1, 8, tone));
        // The silent file has the same rate, format and length as the tone, so two renders can
        // only differ through what is heard.
        testmedia::WriteBytes(folder / "silence.wav",
                              testmedia::WavFile(16384, 1, 8, std::vector<int>(16384, 128)));
        // 480 ticks a quarter of half a second: a note from tick 400
        // (0.417 s, in frame 11 at 25 frames a second) to tick 800.
        using testmedia::Track;
        // The number at the head of each event is the time since the event before it, so the
        // second 400 means tick 800, or 0.833 s.
        testmedia::WriteBytes(folder / "notes.mid",
                              testmedia::MidiFile(0, 480,
                                                  {Track({{400, {0x90, 60, 100}},
                                                          {400, {0x80, 60, 0}},
                                                          {0, testmedia::EndOfTrack}})}));
    }
    // 25 frames of a second of the scene, fed the files.
    RunResult RenderLive(const std::string& out, const std::string& sound,
                         const std::string& notes) {
        // The scene is read from live.vondrel, which the test has to write first; the scene made
        // by the base SetUp is not used here.
        std::vector<std::string> arguments = {(folder / "live.vondrel").string(),
                                              "--frames",
                                              "25",
                                              "--fps",
                                              "25",
                                              "--size",
                                              "64x64",
                                              "--out",
                                              (folder / out).string()};
        // An empty name leaves the option out altogether, which is how a test renders without
        // sound or without notes.
        if (!sound.empty())
            arguments.insert(arguments.end(), {"--audio", (folder / sound).string()});
        if (!notes.empty())
            arguments.insert(arguments.end(), {"--midi", (folder / notes).string()});
        return Render(arguments);
    }
    // The frames in which two renders differ.
    std::vector<int> Differing(const std::string& first, const std::string& second) {
        std::vector<int> frames;
        // A frame missing from both renders would count as equal, so callers assert exit code 0
        // before they compare.
        for (int frame = 1; frame <= 25; ++frame)
            if (Frame(first, frame) != Frame(second, frame))
                frames.push_back(frame);
        return frames;
    }
    // Gives the list Differing returns when every frame from the given one to the last differs:
    // From(11) is 11 to 25, fifteen frames.
    static std::vector<int> From(int first) {
        std::vector<int> frames;
        for (int frame = first; frame <= 25; ++frame)
            frames.push_back(frame);
        return frames;
    }
};

TEST_F(LiveRenderTest, SoundAndNotesAreHeardAtTheirOwnPaceTheSameEveryTime) {
    WriteText(folder / "live.vondrel", LiveSceneWith("Line In", "Keys", true));
    // Each later render changes at most one thing against the first: nothing, the notes taken
    // away, or the tone replaced by silence. A difference therefore points to a single input.
    for (const auto& [out, sound, notes] : {std::tuple{"both", "tone.wav", "notes.mid"},
                                            {"again", "tone.wav", "notes.mid"},
                                            {"no-notes", "tone.wav", ""},
                                            {"quiet", "silence.wav", "notes.mid"}}) {
        const RunResult run = RenderLive(out, sound, notes);
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_EQ(run.Err, "") << out;
    }
    EXPECT_EQ(Differing("both", "again"), std::vector<int>{}) << "byte-identical frames";
    // The note starts at 0.417 s: its ring shows from frame 11 (0.44 s) on.
    EXPECT_EQ(Differing("both", "no-notes"), From(11));
    // The tone starts at 0.5 s: its first block is complete at 0.504 s, so
    // frame 13 (0.52 s) is the first to hear it.
    EXPECT_EQ(Differing("both", "quiet"), From(13));
}

// A scene that names no input hears the files through its objects that
// have none; a sound at another rate and with two channels is converted the
// same every time.
TEST_F(LiveRenderTest, ASceneWithoutInputsHearsTheFilesThroughItsObjects) {
    // Both objects get a null input and the scene's input lists stay empty, so the files can only
    // be heard if the render assigns them itself.
    WriteText(folder / "live.vondrel", LiveSceneWith("", "", false));
    // A quarter of a second of silence, then a tone, at 22050 Hz in stereo.
    std::vector<int> stereo(2 * 5513, 0);
    // 5513 silent samples at 22050 Hz last 0.25 s, and 16538 more bring the sound to about one
    // second, the length of the render. Each sample is stored twice, once for either channel.
    for (int i = 0; i < 16538; ++i) {
        // The mask turns a negative level into its unsigned 16-bit form, so -9000 becomes 56536,
        // which has the same bits in the file.
        const int level = static_cast<int>(9000 * std::sin(i * 0.05)) & 0xFFFF;
        stereo.insert(stereo.end(), {level, level});
    }
    testmedia::WriteBytes(folder / "stereo.wav", testmedia::WavFile(22050, 2, 16, stereo));
    // The converted sound is rendered twice, because resampling that depended on timing or on
    // leftover state would show up as a difference between the two.
    for (const auto& [out, sound, notes] : {std::tuple{"both", "stereo.wav", "notes.mid"},
                                            {"again", "stereo.wav", "notes.mid"},
                                            {"no-notes", "stereo.wav", ""},
                                            {"quiet", "silence.wav", "notes.mid"}}) {
        const RunResult run = RenderLive(out, sound, notes);
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_EQ(run.Err, "") << out;
    }
    EXPECT_EQ(Differing("both", "again"), std::vector<int>{}) << "converted alike every time";
    EXPECT_EQ(Differing("both", "no-notes"), From(11)) << "the Midi effect hears the notes";
    // Frame 6 shows 0.24 s; the converter smears the tone's start by a few
    // samples at most.
    const std::vector<int> heard = Differing("both", "quiet");
    // An empty list has no front, so this must stop the test before the next line reads it.
    ASSERT_FALSE(heard.empty()) << "the Frequency modifier hears the sound";
    // The tone starts at 0.25 s, between frame 6 at 0.24 s and frame 7 at 0.28 s. Only the first
    // differing frame is checked, so later ones are free to match the silent render.
    EXPECT_EQ(heard.front(), 7);
}

// A scene may name as many inputs as a rig has: the sound goes to the input
// it enables, named after many others.
TEST_F(LiveRenderTest, ASceneNamingManyInputsHearsTheOneItEnables) {
    for (const int others : {16, 99}) {
        SCOPED_TRACE(others);
        // Frequency modifiers that drive nothing, each on an input of its
        // own, named before the one the Bulge listens to.
        std::string silent;
        for (int i = 0; i < others; ++i)
            silent += "{\"type\": \"Frequency\", \"values\": [], \"presets\": [], "
                      "\"parameter\": 255, \"lowFreq\": 1, \"highFreq\": 2000, "
                      "\"lowParam\": 0, \"highParam\": 0, \"input\": \"In " +
                      std::to_string(i + 1) + "\"}, ";
        std::string scene = LiveSceneWith("Mic", "Keys", true);
        const std::string modifiers = "\"modifiers\": [{\"type\": \"Frequency\"";
        scene.replace(scene.find(modifiers), modifiers.size(),
                      "\"modifiers\": [" + silent + "{\"type\": \"Frequency\"");
        WriteText(folder / "live.vondrel", scene);
        for (const auto& [out, sound] :
             {std::pair{"tone", "tone.wav"}, std::pair{"quiet", "silence.wav"}}) {
            const RunResult run = RenderLive(out, sound, "");
            ASSERT_EQ(run.ExitCode, 0) << run.Err;
            EXPECT_EQ(run.Err, "");
        }
        EXPECT_EQ(Differing("tone", "quiet"), From(13)) << "the Bulge hears the tone on Mic";
    }
}

// A Bulge whose height a Beat modifier pulses at the beats of its wave input.
const std::string BeatScene = R"({
  "format": "Vondrel scene",
  "version": 2,
  "textures": [],
  "surfaces": [{
    "values": [0, 0, 0, 35, 10, 0, 0], "presets": [], "detailLevel": 16,
    "frontTexture": null, "backTexture": null,
    "effects": [
      {"type": "Bulge", "values": [0, 0.2, 0, 0.5], "presets": [], "method": 1,
       "modifiers": [{"type": "Beat", "values": [0, 0.6, 0.1], "presets": [], "parameter": 1,
         "source": 0, "division": 2, "shape": 0, "input": "Line In", "midiInput": null,
         "tempo": 0}]}
    ]
  }],
  "presetList": [],
  "currentPresetId": 1,
  "transition": {"active": false, "progress": 1},
  "inputs": {"wave": [{"name": "Line In"}], "midi": [], "accuratePitch": []}
}
)";

// Nine seconds of clicks at 120 a minute: once the tempo is found, the
// parameter pulses every half second, each pulse starting at a click, and
// two renders are the same to the byte.
TEST_F(RenderTest, ABeatModifierFedAClickTrackPulsesAtTheClicks) {
    WriteText(folder / "beat.vondrel", BeatScene);
    const std::vector<std::uint8_t> clicks = testsupport::Clicks(120, 9);
    testmedia::WriteBytes(
        folder / "clicks.wav",
        testmedia::WavFile(16384, 1, 8, std::vector<int>(clicks.begin(), clicks.end())));
    constexpr int Frames = 225, Fps = 25;
    for (const char* out : {"first", "second"}) {
        const RunResult run =
            Render({(folder / "beat.vondrel").string(), "--frames", std::to_string(Frames), "--fps",
                    std::to_string(Fps), "--size", "24x24", "--out", (folder / out).string(),
                    "--audio", (folder / "clicks.wav").string()});
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
    }
    // Without a tempo the Beat adds Low Param, as between its pulses.
    const std::string rest = Frame("first", 1);
    std::vector<int> starts;
    for (int frame = 2; frame <= Frames; ++frame) {
        EXPECT_EQ(Frame("first", frame), Frame("second", frame)) << "frame " << frame;
        if (Frame("first", frame) != rest && Frame("first", frame - 1) == rest)
            starts.push_back(frame);
    }
    std::vector<int> late;
    for (int frame : starts)
        if (frame > 6 * Fps)
            late.push_back(frame);
    ASSERT_GE(late.size(), 5u) << "pulses in the last three seconds";
    for (std::size_t i = 1; i < late.size(); ++i) {
        const int gap = late[i] - late[i - 1];
        EXPECT_TRUE(gap == 12 || gap == 13) << "frames " << late[i - 1] << " to " << late[i];
    }
    // Frame n shows n / 25 s: a pulse's first frame lies within 30 ms and a
    // frame after its click.
    for (int frame : late) {
        const double seconds = double(frame) / Fps;
        const double afterClick = seconds - std::round(seconds / 0.5) * 0.5;
        EXPECT_GE(afterClick, -0.03) << "frame " << frame;
        EXPECT_LE(afterClick, 0.03 + 1.0 / Fps) << "frame " << frame;
    }
}

// The same Bulge, its Beat following the clock of a MIDI file at 100 beats a
// minute, as a ramp over four beats: the height grows with the clocks, the
// same every render, and stands still without them.
TEST_F(RenderTest, ABeatModifierFollowsTheClockOfAMidiFile) {
    std::string scene = BeatScene;
    const auto put = [&scene](const std::string& from, const std::string& to) {
        scene.replace(scene.find(from), from.size(), to);
    };
    put("\"source\": 0", "\"source\": 1");
    put("\"division\": 2, \"shape\": 0", "\"division\": 4, \"shape\": 1");
    put("\"midiInput\": null", "\"midiInput\": \"Clock\"");
    put("\"midi\": []", "\"midi\": [{\"name\": \"Clock\"}]");
    WriteText(folder / "clock.vondrel", scene);
    // 480 ticks a quarter of 0.6 s: a clock every 20 ticks for two seconds.
    std::vector<testmedia::TrackEvent> clock = {{0, testmedia::Tempo(600000)},
                                                {0, {0xF7, 0x01, 0xFA}}};
    for (int i = 0; i < 80; ++i)
        clock.push_back({i == 0 ? 0u : 20u, {0xF7, 0x01, 0xF8}});
    clock.push_back({0, testmedia::EndOfTrack});
    testmedia::WriteBytes(folder / "clock.mid",
                          testmedia::MidiFile(0, 480, {testmedia::Track(clock)}));
    RenderTwiceAndStill("clock.vondrel", "clock.mid", 50);
    ASSERT_FALSE(HasFatalFailure());
    // The tempo is timed over a beat of clocks (0.6 s): from then on (frame
    // 15 shows 0.6 s) every frame has moved on.
    for (int frame = 1; frame <= 50; ++frame) {
        EXPECT_EQ(Frame("first", frame), Frame("second", frame)) << "frame " << frame;
        EXPECT_EQ(Frame("still", frame), Frame("still", 1)) << "frame " << frame;
        if (frame > 16) {
            EXPECT_NE(Frame("first", frame), Frame("first", frame - 1)) << "frame " << frame;
        }
    }
    EXPECT_EQ(Frame("first", 14), Frame("still", 14)) << "no tempo yet: Low Param";
}

// A surface turned differently by each of three presets, gliding for 0.2 s
// along a straight line, its preset input named PRESET_INPUT; the input
// "Keys" is enabled.
const std::string PresetScene = R"({
  "format": "Vondrel scene",
  "version": 3,
  "textures": [],
  "surfaces": [{
    "values": [0, 0, 0, 35, 10, 0, 0],
    "presets": [{"id": 1, "values": [0, 0, 0, 35, 10, 0, 0]},
                {"id": 2, "values": [0, 0, 0, 60, 10, 0, 0]},
                {"id": 3, "values": [0, 0, 0, 80, 40, 0, 0]}],
    "detailLevel": 16, "frontTexture": null, "backTexture": null,
    "effects": [{"type": "Bulge", "values": [0, 0.3, 0, 0.5], "presets": [], "method": 1,
                 "modifiers": []}]
  }],
  "presetList": [{"id": 1, "name": "Position 1"}, {"id": 2, "name": "Position 2"},
                 {"id": 3, "name": "Position 3"}],
  "currentPresetId": 1,
  "transition": {"active": false, "progress": 1},
  "presetGlide": {"seconds": 0.2, "curve": "linear", "input": PRESET_INPUT},
  "inputs": {"wave": [], "midi": [{"name": "Keys"}]}
}
)";

// A program change in the MIDI file chooses its preset in the frame that
// first shows its moment, and the glide takes the scene's 0.2 s of frames;
// on an input the scene does not take presets from it does nothing.
TEST_F(LiveRenderTest, ProgramChangesOnThePresetInputChooseAndGlideOnTheFrames) {
    using testmedia::Track;
    // Program change 2 at tick 400 (0.417 s, shown first by frame 11).
    testmedia::WriteBytes(
        folder / "change.mid",
        testmedia::MidiFile(0, 480, {Track({{400, {0xC0, 2}}, {0, testmedia::EndOfTrack}})}));
    testmedia::WriteBytes(folder / "empty.mid",
                          testmedia::MidiFile(0, 480, {Track({{0, testmedia::EndOfTrack}})}));
    const auto sceneWith = [](const std::string& input) {
        std::string text = PresetScene;
        const std::string mark = "PRESET_INPUT";
        return text.replace(text.find(mark), mark.size(), input);
    };
    for (const auto& [out, input, notes] : {std::tuple{"change", "\"Keys\"", "change.mid"},
                                            {"again", "\"Keys\"", "change.mid"},
                                            {"none", "\"Keys\"", "empty.mid"},
                                            {"elsewhere", "\"Pads\"", "change.mid"}}) {
        WriteText(folder / "live.vondrel", sceneWith(input));
        const RunResult run = RenderLive(out, "", notes);
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_EQ(run.Err, "") << out;
    }
    EXPECT_EQ(Differing("change", "again"), std::vector<int>{}) << "byte-identical frames";
    EXPECT_EQ(Differing("change", "none"), From(11));
    EXPECT_EQ(Differing("elsewhere", "none"), std::vector<int>{}) << "another input's change";
    // Frames 11 to 15 glide (0.2 s at 25 a second); from 15 on the surface
    // stays at the third preset.
    for (int frame = 11; frame <= 15; ++frame)
        EXPECT_NE(Frame("change", frame), Frame("change", frame - 1)) << "frame " << frame;
    for (int frame = 16; frame <= 25; ++frame)
        EXPECT_EQ(Frame("change", frame), Frame("change", 15)) << "frame " << frame;
}

// A Bulge whose height a Controller takes from control 7 (gliding over
// 0.2 s) and whose radius another takes from the pitch bend (jumping); the
// scene names no MIDI input, so both listen to the file's.
const std::string ControllerScene = R"({
  "format": "Vondrel scene",
  "version": 3,
  "textures": [],
  "surfaces": [{
    "values": [0, 0, 0, 35, 10, 0, 0], "presets": [], "detailLevel": 16,
    "frontTexture": null, "backTexture": null,
    "effects": [
      {"type": "Bulge", "values": [0, 0.2, 0, 0.5], "presets": [], "method": 1,
       "modifiers": [
         {"type": "Controller", "values": [0, 0.6, 0.2], "presets": [], "parameter": 1,
          "channel": 0, "source": 7, "input": null},
         {"type": "Controller", "values": [0, 0.3, 0], "presets": [], "parameter": 3,
          "channel": 2, "source": 128, "input": null}]}
    ]
  }],
  "presetList": [],
  "currentPresetId": 1,
  "transition": {"active": false, "progress": 1},
  "inputs": {"wave": [], "midi": [], "accuratePitch": []}
}
)";

// At 120 a minute (480 ticks of 0.5 s): control 7 at 127 at 0.5 s and at 0
// at 1 s, a pitch bend to the top at 1.5 s on channel 2 and one on channel
// 1 to the bottom at 1.75 s, which that Controller does not hear. Frame n
// shows n / 25 s.
TEST_F(RenderTest, ControllersFollowTheControlChangesAndPitchBendsOfAMidiFile) {
    WriteText(folder / "knobs.vondrel", ControllerScene);
    testmedia::WriteBytes(folder / "knobs.mid",
                          testmedia::MidiFile(0, 480,
                                              {testmedia::Track({{480, {0xB0, 7, 127}},
                                                                 {480, {0xB0, 7, 0}},
                                                                 {480, {0xE1, 0x7F, 0x7F}},
                                                                 {240, {0xE0, 0x00, 0x00}},
                                                                 {0, testmedia::EndOfTrack}})}));
    RenderTwiceAndStill("knobs.vondrel", "knobs.mid", 45);
    ASSERT_FALSE(HasFatalFailure());
    for (int frame = 1; frame <= 45; ++frame) {
        EXPECT_EQ(Frame("first", frame), Frame("second", frame)) << "frame " << frame;
        EXPECT_EQ(Frame("still", frame), Frame("still", 1)) << "frame " << frame;
    }
    // Low Param until the first control change; then five frames of glide
    // up, a rest at the top, and the glide back down to where it started.
    EXPECT_EQ(Frame("first", 12), Frame("still", 12));
    for (int frame = 13; frame <= 17; ++frame)
        EXPECT_NE(Frame("first", frame), Frame("first", frame - 1)) << "frame " << frame;
    for (int frame = 19; frame <= 24; ++frame)
        EXPECT_EQ(Frame("first", frame), Frame("first", 19)) << "frame " << frame;
    EXPECT_NE(Frame("first", 25), Frame("first", 24));
    for (int frame = 31; frame <= 37; ++frame)
        EXPECT_EQ(Frame("first", frame), Frame("still", frame)) << "frame " << frame;
    // The wheel jumps at once (frame 38 shows 1.52 s) and holds; channel 1
    // changes nothing.
    EXPECT_NE(Frame("first", 38), Frame("first", 37));
    for (int frame = 39; frame <= 45; ++frame)
        EXPECT_EQ(Frame("first", frame), Frame("first", 38)) << "frame " << frame;
}

} // namespace
