// The JSON value tree of formats/Json.h under the names the scene-file code
// (the editor's scene files, the objects' fields) was written with. New code
// includes formats/Json.h and says formats::.
#pragma once

#include "formats/Json.h"

namespace platform {

using formats::JsonError;
using formats::JsonValue;
using formats::MaxJsonDepth;
using formats::ParseJson;
using formats::WriteJson;

} // namespace platform
