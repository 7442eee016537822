// Log text made valid UTF-8 for the run's document and HTML report: valid UTF-8 sequences as
// they are, every other byte read as Latin-1, so that any log's bytes can be shown.
#pragma once

#include <string>
#include <string_view>

namespace qvn {

// The text as valid UTF-8: each well-formed sequence (no overlong form, no surrogate, nothing
// past U+10FFFF) kept, each other byte taken as the Latin-1 character of its value.
std::string validUtf8(std::string_view text);

// The length of the well-formed sequence that starts at text[i] (1 for ASCII), or 0 when none
// does.
std::size_t utf8SequenceAt(std::string_view text, std::size_t i);

}  // namespace qvn
