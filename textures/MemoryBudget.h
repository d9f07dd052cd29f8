// One memory budget for everything large a scene holds: the surfaces' grids
// and the textures' pixels with their GL copies. A file or an edit that would
// take the scene past it is refused before anything is allocated.
#pragma once

#include <cstddef>
#include <string>

struct Texture;

// The environment setting that chooses the budget, in MiB (a whole number
// from 1), in place of the one taken from the machine.
inline constexpr const char* MemoryBudgetSetting = "VONDREL_MEMORY_BUDGET_MB";

// What the machine lets this process have: the least of its physical memory,
// the address-space and data limits (RLIMIT_AS, RLIMIT_DATA) and the memory
// limit of its control group and the groups above it.
std::size_t MachineMemoryBytes();
// The budget in bytes: MemoryBudgetSetting when it is set and right, else
// half of MachineMemoryBytes (the other half is left to the program itself,
// the GL driver, a picture being decoded and the rest of the machine). Read
// once and kept until the texture library's reset.
std::size_t MemoryBudgetBytes();
// Whether a scene holding that many bytes stays within the budget.
bool FitsMemoryBudget(std::size_t bytes);
// The budget's problem in a few words, for a scene that would hold bytes:
// "Memory allocation failed (...)".
std::string MemoryBudgetProblem(std::size_t bytes);
// The message box an allocation that fails or would pass the budget shows.
void ShowMemoryAllocationFailed();

// What a texture of that size holds: its RGB pixels (3 bytes a texel) and
// its GL copy with the whole chain of mipmaps (4 bytes a texel, a third more
// for the smaller levels).
std::size_t TextureMemoryBytes(int textureWidth, int textureHeight);
// What the textures of TextureList hold, leaving one out (one being filled
// again), each counted only while it has pixels.
std::size_t ListedTextureMemoryBytes(const Texture* leftOut = nullptr);
// Whether a picture of that size may become the texture's: what the scene
// holds with the texture's pixels in place of the ones it has stays within
// the budget.
bool PictureFitsMemoryBudget(const Texture& texture, int pictureWidth, int pictureHeight);

// The grids are the scene layer's: the first surface hands over its count of
// them, which every check here adds. None yet: no grids.
using GridMemoryCount = std::size_t (*)();
void CountGridMemoryWith(GridMemoryCount count);
std::size_t CountedGridMemory();
