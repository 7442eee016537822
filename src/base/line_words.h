// The words of a line read 16 characters at a time: where each run of characters other than
// blanks begins and how long it is, without a character-by-character scan.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "base/wide.h"

namespace qvn {

// Where a word of a line lies: its first character and its length. Left unset when made, as
// wordsOfLine sets those it gives.
struct WordAt {
  std::uint16_t start;
  std::uint16_t length;
};

// The words of the NUL-terminated text at `text`: the runs of characters other than space, tab,
// carriage return and line feed before the NUL, at most `most` of them, in order, into words;
// gives how many. Reads whole blocks of 16 from text up to the block that holds its NUL: the
// NUL must stand within the first 65,535 bytes, and the buffer must hold kRoom - 1 bytes of room
// behind it (a wide::Padded buffer holding a NUL-terminated text gives both).
inline int wordsOfLine(const char* text, WordAt* words, int most) {
  int count = 0;
  bool inWord = false;  // the last character of the block before was part of a word
  for (std::size_t at = 0;; at += 16) {
    const wide::Chars16 chars = wide::Chars16::load(text + at);
    const unsigned nul = chars.matches<'\0'>();
    unsigned word = ~chars.matches<' ', '\t', '\r', '\n', '\0'>() & 0xFFFFu;
    if (nul != 0) word &= (1u << std::countr_zero(nul)) - 1u;  // nothing after the NUL
    // A change of state between a character and the one before it: a word begins or ends.
    unsigned changes = (word ^ ((word << 1) | (inWord ? 1u : 0u))) & 0xFFFFu;
    while (changes != 0) {
      const unsigned i = static_cast<unsigned>(std::countr_zero(changes));
      changes &= changes - 1;
      if (!inWord) {
        if (count == most) return count;
        words[count].start = static_cast<std::uint16_t>(at + i);
      } else {
        words[count].length = static_cast<std::uint16_t>(at + i - words[count].start);
        ++count;
      }
      inWord = !inWord;
    }
    // A word that runs up to the NUL ended there: the NUL is no word's character.
    if (nul != 0) return count;
  }
}

}  // namespace qvn
