// Text for a markup page, escaped in blocks of 32 bytes: the named operations that the page
// writes log text with, and the room they need.
#pragma once

#include <cstddef>
#include <string_view>

namespace qvn::markup {

// Room the escaping keeps at the end of its buffer: one block of 32 bytes that all become the
// longest replacement (6 bytes), and the block copied once more.
inline constexpr std::size_t kEscapeRoom = 32 * 6 + 64;

// Escapes text from its byte i on into d from d[out] on, as long as more than kEscapeRoom bytes
// are free before d[end]; gives where in text it stopped, which is always the first byte of a
// character (text.size() when it went through), with out where the next byte of d goes. Each
// ASCII byte that markup reserves in text and quoted attributes becomes its reference (&amp;
// &lt; &quot; &#39;), and ] &#93;, so that no text holds "]]>" (> stays as it is); each
// control character but tab, line feed and carriage return U+FFFD; each well-formed UTF-8
// character stays as it is but the C1 controls and the non-characters, which become U+FFFD;
// each other byte is read as Latin-1 (U+FFFD for 0x80 to 0x9F). 32 bytes a step, with AVX2
// where the processor has it.
std::size_t escapeSome(std::string_view text, std::size_t i, char* d, std::size_t& out,
                       std::size_t end);

// True when every byte of the text goes on a page as it is.
bool plainText(std::string_view text);

}  // namespace qvn::markup
