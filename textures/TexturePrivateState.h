// State of the texture library that no other layer reaches: it is defined in
// TextureState.cpp beside the library's lists, and only textures/ includes
// this header.
#pragma once

#include "textures/MemoryBudget.h"

#include <cstddef>
#include <optional>
#include <vector>

// The memory of deleted records, released only when the program ends.
struct RetiredTextureRecords {
    std::vector<void*> Records;
    RetiredTextureRecords() = default;
    RetiredTextureRecords(const RetiredTextureRecords&) = delete;
    RetiredTextureRecords& operator=(const RetiredTextureRecords&) = delete;
    ~RetiredTextureRecords();
};

// Every record that was ever listed and is deleted. UI thread only.
extern RetiredTextureRecords RetiredTextures;

// The memory budget's state. UI thread only.
struct TexturePrivateState {
    // The budget in bytes once it was read; none before.
    std::optional<std::size_t> MemoryBudget;
    // The scene layer's count of its grids; none before the first surface.
    GridMemoryCount GridMemory = nullptr;
};
extern TexturePrivateState TexturePrivate;
