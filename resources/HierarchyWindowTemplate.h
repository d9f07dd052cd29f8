// Dialog template 102: the hierarchy window.
#pragma once

#include "platform/Dialog.h"

inline constexpr int HierarchyWindowTemplateId = 102;

const platform::DialogTemplate& HierarchyWindowTemplate();
