// The tree items of the two Sources pages.
#pragma once

#include "platform/Types.h"

// Inserts an item with the text and datum last under parent (the root when
// parent is 0) unless a child of parent already has that datum.
void AddSourcesTreeItem(platform::WindowHandle tree, platform::TreeItem parent,
                        platform::LParam datum, const char* text);
