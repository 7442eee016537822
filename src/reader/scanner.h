// The field scanner that reads every field of a QSO: record, and the field error report that a
// malformed field produces. Every copy stops at the end of the record text as well.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "run/run.h"

namespace qvn {

enum class FirstChar { kNone, kDigit, kLetter, kLetterOrDigit, kSevenBit };

enum class CopyRule {
  kDigitRun,    // while the character is a digit
  kWord,        // until a space
  kLineWord,    // until a space or a line feed
  kLineWordCR,  // until a space, a line feed or a carriage return
};

struct FieldRules {
  FirstChar test = FirstChar::kNone;
  CopyRule rule = CopyRule::kWord;
  bool capFour = false;
  const char* message = nullptr;    // printed with the 1-based column when the test fails
  const char* firstLine = nullptr;  // own first line of the error report, with contestname
};

// Reads one field at col into dest: skips spaces, applies the first-character test, copies.
// Returns false after printing the field error report when the test fails. `stored` gets the
// number of characters the field took (0 when it stored nothing and dest keeps its old text).
template <std::size_t N>
bool readField(Run& run, FixedText<N>& dest, const FieldRules& rules,
               std::size_t* stored = nullptr);

// Prints the three-line field error report for the character at col.
void fieldError(Run& run, const FieldRules& rules);

namespace scan {
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// At the end of the record text there is no character, so every test but "none" fails.
constexpr bool passes(FirstChar test, char c) {
  if (test == FirstChar::kNone) return true;
  if (c == '\0') return false;
  switch (test) {
    case FirstChar::kDigit:
      return isDigit(c);
    case FirstChar::kLetter:
      return isLetter(c);
    case FirstChar::kLetterOrDigit:
      return isLetter(c) || isDigit(c);
    case FirstChar::kSevenBit:
      return static_cast<unsigned char>(c) < 128;
    case FirstChar::kNone:
      break;
  }
  return true;
}

constexpr bool accepts(CopyRule rule, char c) {
  if (c == '\0') return false;
  switch (rule) {
    case CopyRule::kDigitRun:
      return isDigit(c);
    case CopyRule::kWord:
      return c != ' ';
    case CopyRule::kLineWord:
      return c != ' ' && c != '\n';
    case CopyRule::kLineWordCR:
      return c != ' ' && c != '\n' && c != '\r';
  }
  return false;
}

// For each copy rule, the characters that end a field (the end of the text ends every one).
using StopTable = std::array<bool, 256>;
constexpr StopTable stopsOf(CopyRule rule) {
  StopTable t{};
  for (int c = 0; c < 256; ++c) {
    t[static_cast<std::size_t>(c)] = !accepts(rule, static_cast<char>(c));
  }
  return t;
}
inline constexpr std::array<StopTable, 4> kStops = {
    stopsOf(CopyRule::kDigitRun), stopsOf(CopyRule::kWord), stopsOf(CopyRule::kLineWord),
    stopsOf(CopyRule::kLineWordCR)};

}  // namespace scan

// Where a field lies in cabrecord: its first character and its length, whole.
struct FieldSpan {
  std::size_t start = 0, length = 0;
};

namespace scan {

// The first column from col on that is not a space, and the first whose character ends a field
// read with rule. The plain forms go a character at a time.
inline int plainSkipSpaces(const char* p, int col) {
  while (p[col] == ' ') ++col;
  return col;
}
inline int plainFieldEnd(const char* p, int col, CopyRule rule) {
  const bool* stops = kStops[static_cast<int>(rule)].data();
  while (!stops[static_cast<unsigned char>(p[col])]) ++col;
  return col;
}

#if defined(__SSE2__)
// The characters among 16 other than a space that end a field read with rule: the NUL, and
// the line feed and carriage return where the rule stops at them.
inline __m128i endsBesideSpaces(__m128i chars, CopyRule rule) {
  __m128i stop = _mm_cmpeq_epi8(chars, _mm_setzero_si128());
  if (rule != CopyRule::kWord)
    stop = _mm_or_si128(stop, _mm_cmpeq_epi8(chars, _mm_set1_epi8('\n')));
  if (rule == CopyRule::kLineWordCR)
    stop = _mm_or_si128(stop, _mm_cmpeq_epi8(chars, _mm_set1_epi8('\r')));
  return stop;
}

// The same, 16 characters at a time: a compare of each character gives one bit per column, and
// the lowest bit left is the column sought. The record has room for the 16 characters read from
// its last column on; its NUL ends every field, so nothing past it is ever taken.
inline int skipSpaces(const char* p, int col) {
  const __m128i spaces = _mm_set1_epi8(' ');
  for (;; col += 16) {
    const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + col));
    const unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chars, spaces)));
    if (other & 0xFFFFu) return col + std::countr_zero(other);
  }
}
inline int fieldEnd(const char* p, int col, CopyRule rule) {
  if (rule == CopyRule::kDigitRun) return plainFieldEnd(p, col, rule);
  for (;; col += 16) {
    const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + col));
    const __m128i stop =
        _mm_or_si128(_mm_cmpeq_epi8(chars, _mm_set1_epi8(' ')), endsBesideSpaces(chars, rule));
    if (const unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(stop)))
      return col + std::countr_zero(bits);
  }
}
#else
inline int skipSpaces(const char* p, int col) { return plainSkipSpaces(p, col); }
inline int fieldEnd(const char* p, int col, CopyRule rule) { return plainFieldEnd(p, col, rule); }
#endif

}  // namespace scan

// Skips spaces, applies the first-character test (printing the field error report when it
// fails) and moves col over the field; the span says where it lay. Inline, so that each field's
// rules are known where it is read.
inline bool scanField(Run& run, const FieldRules& rules, FieldSpan* span) {
  Store& s = run.s;
  const char* p = s.cabrecord;
  const int from = s.col;
  int col = 0, end = 0;
#if defined(__SSE2__)
  // Most fields, with the spaces before them, lie within the 16 characters from col: one read
  // gives where the field begins and, mostly, where it ends.
  const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + from));
  const unsigned spaces =
      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chars, _mm_set1_epi8(' '))));
  const int skip = std::countr_zero(~spaces);  // 16 when all 16 are spaces
  col = skip < 16 ? from + skip : scan::skipSpaces(p, from + 16);
#else
  col = scan::skipSpaces(p, from);
#endif
  s.col = col;
  if (!scan::passes(rules.test, p[col])) {
    fieldError(run, rules);
    return false;
  }
#if defined(__SSE2__)
  if (rules.rule != CopyRule::kDigitRun && skip < 16) {
    const unsigned ends =
        static_cast<unsigned>(_mm_movemask_epi8(scan::endsBesideSpaces(chars, rules.rule)));
    // Bit 0 is now column col; nothing from col to the 16th column stops the field when none
    // is left, and the scan goes on from there.
    const unsigned stops = (spaces | ends) >> skip;
    end = stops != 0 ? col + std::countr_zero(stops) : scan::fieldEnd(p, from + 16, rules.rule);
  } else {
    end = scan::fieldEnd(p, col, rules.rule);
  }
#else
  end = scan::fieldEnd(p, col, rules.rule);
#endif
  span->start = static_cast<std::size_t>(col);
  span->length = static_cast<std::size_t>(end - col);
  s.col = end;
  return true;
}

// Skips one field: spaces, then the characters the copy rule accepts.
inline void skipField(Store& s, CopyRule rule) {
  s.col = scan::fieldEnd(s.cabrecord, scan::skipSpaces(s.cabrecord, s.col), rule);
}

template <std::size_t N>
[[gnu::always_inline]] inline bool readField(Run& run, FixedText<N>& dest, const FieldRules& rules,
                                             std::size_t* stored) {
  FieldSpan span;
  if (!scanField(run, rules, &span)) return false;
  // What does not fit the text (or the cap of 4) is dropped; the scan went to the field's end.
  std::size_t n = span.length;
  if (rules.capFour && n > 4) n = 4;
  if (n > FixedText<N>::kCapacity) n = FixedText<N>::kCapacity;
  // An empty field leaves the previous record's text in place. A short text is copied whole
  // from the record, which has room for that past its end.
  if (n > 0) {
    if constexpr (N <= 16) {
      dest.setFrom(run.s.cabrecord + span.start, n);
    } else {
      dest.set(std::string_view(run.s.cabrecord + span.start, n));
    }
  }
  if (stored) *stored = n;
  return true;
}

}  // namespace qvn
