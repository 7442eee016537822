// U.S. call areas: whether the received call is a U.S. call and which area 0 to 9 it is in.
#pragma once

#include <string_view>

#include "base/run.h"

namespace qvn {

// Whether a call, or a prefix, is a U.S. one by its letters alone: it begins with K, N or W, or
// with A followed by A to L.
bool beginsLikeUsCall(std::string_view call);

// Sets rxcallpfx again and callarea: 0..9 for a U.S. call with an area digit, 10 otherwise.
void getcallarea(Run& run);
// The same from rxcallpfx as getRxCallPfx has just set it from the received call.
void callAreaOfPrefix(Store& s);

}  // namespace qvn
