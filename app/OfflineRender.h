// The offline render: a scene file drawn frame by frame at a fixed rate into
// PNG files (and a video through ffmpeg), the same every time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct RenderRequest {
    std::string Scene;
    int Frames = 0;
    double FramesPerSecond = 0;
    int Width = 0;
    int Height = 0;
    // Where frame-000001.png ... go; empty for none.
    std::string OutputFolder;
    // An MP4 file made by ffmpeg from the frames; empty for none.
    std::string Video;
};

inline constexpr int MaxRenderFrames = 999999;
inline constexpr int MaxRenderSide = 8192;
inline constexpr double MaxRenderFramesPerSecond = 1000;

enum class RenderCommand { Render, Help, Version, Wrong };
// Reads the command line (argv[0] is the program). Wrong comes with the
// problem, one line without the program's name.
RenderCommand ReadRenderCommandLine(int argc, char** argv, RenderRequest& request,
                                    std::string& problem);
extern const char* const RenderHelpText;

// Live input for the frames: before each frame it is given the frame's number
// (1 first) and the span of frame time the frame covers, [start, end) in
// seconds, and feeds its input (a sound file into a wave input, a MIDI file
// into a MIDI input) up to the end of that span.
class FrameInput {
  public:
    virtual ~FrameInput() = default;
    // False with a problem in a few words stops the render.
    virtual bool BeforeFrame(int frame, double startSeconds, double endSeconds,
                             std::string& problem) = 0;
};

// Renders the request on the window system, which must be running. The exit
// code: 0, or 2 once the problem was said in one line on stderr; nothing is
// left in the output folder or the video's place that looks complete.
int RunOfflineRender(const RenderRequest& request,
                     std::vector<std::unique_ptr<FrameInput>>& inputs);

// One frame of the scene as rendered offline: clear, advance the frame clock
// by exactly `seconds`, deform and draw every surface. The GL context must
// be current.
void DrawFrameOf(double seconds);
// The current framebuffer's pixels, width x height of red, green, blue, top
// row first.
std::vector<std::uint8_t> ReadFramePixels(int width, int height);
