/*
 * Works out how many bytes a scene may hold and tests proposed sizes against that figure. The
 * budget comes from the environment setting or from half the tightest limit the system reports,
 * and is kept in TexturePrivate after the first use. A picture check sums the registered grid
 * count, the textures in TextureList and the candidate, then compares. Nothing is reserved, so an
 * answer holds only for the moment of the call.
 */
#include "textures/MemoryBudget.h"

#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "textures/Texture.h"
#include "textures/TextureList.h"
#include "textures/TextureLoading.h"
#include "textures/TexturePrivateState.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <string_view>

#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr std::size_t MiB = std::size_t{1} << 20;
// A budget typed beyond this (16 TiB) is no amount of memory but a typing
// slip.
constexpr std::size_t MaxBudgetMiB = std::size_t{1} << 24;

// The whole number a text holds alone, or none.
std::optional<std::size_t> WholeNumber(std::string_view text) {
    // Only trailing blanks and newlines are dropped: "512 \n" gives 512, while " 512", "-1",
    // "512MB" and a number too large for size_t give none.
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.remove_suffix(1);
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

std::optional<std::size_t> FileNumber(const std::string& path) {
    std::ifstream file(path);
    std::string text;
    if (!file || !std::getline(file, text))
        return std::nullopt;
    return WholeNumber(text);
}

// The memory limit of the process's control group and those above it:
// version 2's memory.max, else version 1's memory.limit_in_bytes.
std::size_t ControlGroupLimit() {
    std::size_t least = std::numeric_limits<std::size_t>::max();
    std::ifstream groups("/proc/self/cgroup");
    std::string line;
    while (std::getline(groups, line)) {
        std::string group;
        std::string file;
        if (line.rfind("0::", 0) == 0) {
            group = line.substr(3);
            file = "/memory.max";
            group = "/sys/fs/cgroup" + (group == "/" ? std::string() : group);
        } else if (const std::size_t at = line.find(":memory:"); at != std::string::npos) {
            // The 8 skips ":memory:" itself, so "4:memory:/a/b" leads to
            // /sys/fs/cgroup/memory/a/b.
            group = "/sys/fs/cgroup/memory" + line.substr(at + 8);
            file = "/memory.limit_in_bytes";
        } else {
            continue;
        }
        // "max" reads as no number: no limit at that level.
        while (true) {
            // Each pass reads one level, then cuts off the last path part: /sys/fs/cgroup/a/b,
            // /sys/fs/cgroup/a, /sys/fs/cgroup, where the length test ends the climb. A file that
            // cannot be read leaves the minimum as it is.
            if (const std::optional<std::size_t> limit = FileNumber(group + file))
                least = std::min(least, *limit);
            const std::size_t slash = group.find_last_of('/');
            if (slash == std::string::npos || group.size() <= std::string("/sys/fs/cgroup").size())
                break;
            group.resize(slash);
        }
    }
    return least;
}

// The soft limit in bytes. A failed query counts as no limit, so it cannot lower the minimum it
// feeds.
std::size_t Limit(int resource) {
    rlimit limit{};
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::numeric_limits<std::size_t>::max();
    return static_cast<std::size_t>(limit.rlim_cur);
}

std::size_t ReadBudget() {
    if (const char* text = std::getenv(MemoryBudgetSetting)) {
        const std::optional<std::size_t> mib = WholeNumber(text);
        if (mib && *mib >= 1 && *mib <= MaxBudgetMiB)
            return *mib * MiB;
        std::fprintf(stderr,
                     "vondrel: %s=%s is not a whole number of MiB from 1 to %zu; the budget is "
                     "half of the machine's memory\n",
                     MemoryBudgetSetting, text, MaxBudgetMiB);
    }
    return MachineMemoryBytes() / 2;
}

// Bytes as whole MiB, rounded up.
std::size_t InMiB(std::size_t bytes) {
    // Testing the remainder avoids the wrap that adding MiB - 1 first could cause near the top of
    // size_t; 1572864 bytes become 2.
    return bytes / MiB + (bytes % MiB != 0);
}

} // namespace

std::size_t MachineMemoryBytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    std::size_t least = std::numeric_limits<std::size_t>::max();
    // sysconf answers -1 when it cannot tell; the maximum then stands and the other limits decide.
    if (pages > 0 && pageSize > 0)
        least = static_cast<std::size_t>(pages) * static_cast<std::size_t>(pageSize);
    least = std::min({least, Limit(RLIMIT_AS), Limit(RLIMIT_DATA), ControlGroupLimit()});
    return least;
}

std::size_t MemoryBudgetBytes() {
    // Keeping the result also keeps ReadBudget from printing its warning at every check.
    if (!TexturePrivate.MemoryBudget)
        TexturePrivate.MemoryBudget = ReadBudget();
    return *TexturePrivate.MemoryBudget;
}

bool FitsMemoryBudget(std::size_t bytes) {
    return bytes <= MemoryBudgetBytes();
}

std::string MemoryBudgetProblem(std::size_t bytes) {
    // The need is rounded up and the budget down, so one byte past a 512 MiB budget reads as 513
    // against 512.
    return "Memory allocation failed (its surfaces and textures would hold " +
           std::to_string(InMiB(bytes)) + " MiB, beyond the memory budget of " +
           std::to_string(MemoryBudgetBytes() / MiB) + " MiB)";
}

void ShowMemoryAllocationFailed() {
    platform::ShowMessageBox(platform::WindowHandle{}, "Memory allocation failed", "",
                             platform::MB_OK);
}

std::size_t TextureMemoryBytes(int textureWidth, int textureHeight) {
    const std::size_t texels =
        static_cast<std::size_t>(std::max(textureWidth, 0)) * std::max(textureHeight, 0);
    // Four bytes a texel with a third more is 16/3, and the + 2 rounds that division up. A 256 x
    // 256 texture gives 196608 + 349526 = 546134 bytes.
    return 3 * texels + (16 * texels + 2) / 3;
}

std::size_t ListedTextureMemoryBytes(const Texture* leftOut) {
    std::size_t bytes = 0;
    for (const Texture* texture = TextureList; texture; texture = texture->Next)
        if (texture != leftOut && texture->Pixels)
            bytes += TextureMemoryBytes(texture->TextureWidth, texture->TextureHeight);
    return bytes;
}

bool PictureFitsMemoryBudget(const Texture& texture, int pictureWidth, int pictureHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return true;
    // The texture's present pixels are left out because the new ones replace them. The charge is
    // for the texture's sides, not the picture's: 300 x 200 counts as 512 x 256.
    const std::size_t bytes =
        CountedGridMemory() + ListedTextureMemoryBytes(&texture) +
        TextureMemoryBytes(TextureSideFor(pictureWidth), TextureSideFor(pictureHeight));
    return FitsMemoryBudget(bytes);
}

void CountGridMemoryWith(GridMemoryCount count) {
    TexturePrivate.GridMemory = count;
}

std::size_t CountedGridMemory() {
    return TexturePrivate.GridMemory ? TexturePrivate.GridMemory() : 0;
}
