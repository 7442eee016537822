// U.S. call areas: whether the received call is a U.S. call and which area 0 to 9 it is in.
#pragma once

#include <string_view>

#include "geography/prefix_table.h"

namespace qvn {

// Whether a call, or a prefix, is a U.S. one by its letters alone: it begins with K, N or W, or
// with A followed by A to L.
bool beginsLikeUsCall(std::string_view call);

// Sets rxcallpfx again from the received call, and callarea: 0..9 for a U.S. call with an area
// digit, 10 otherwise.
void getcallarea(PrefixTable& t, const FixedText<16>& rxcall);
// The same from rxcallpfx as getRxCallPfx has just set it from the received call.
void callAreaOfPrefix(PrefixTable& t);

}  // namespace qvn
