// Any text at all given to the scene reader: it answers without harm, and a
// scene it accepts, once shown and written again, reads again and writes the
// same text a second time.
#include "document/SceneFile.h"
#include "document/SceneLoading.h"
#include "textures/TextureList.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// Textures shown are kept by the library for the rest of the run; inputs
// with many of them are only read.
constexpr std::size_t MaxTexturesShown = 64;

void Check(bool holds) {
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    LoadedScene scene;
    std::string problem;
    if (!ReadSceneText(text, "/nonexistent", scene, problem)) {
        Check(!problem.empty());
        return 0;
    }
    if (scene.Textures.size() > MaxTexturesShown)
        return 0;
    ShowLoadedScene(scene);
    const std::string written = formats::WriteJson(SceneDocument(CaptureScene()));
    LoadedScene again;
    Check(ReadSceneText(written, "/nonexistent", again, problem));
    ShowLoadedScene(again);
    Check(formats::WriteJson(SceneDocument(CaptureScene())) == written);
    LoadedScene empty;
    ShowLoadedScene(empty);
    return 0;
}
