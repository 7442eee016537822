// Text-mode reading over a C stream through a buffer of its own. A line is copied in runs up
// to its next line feed or carriage return, so a long log costs little more than its bytes.
#include "run/text_file.h"

#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qvn {

namespace {

// The first line feed or carriage return among the n characters at from, or n.
std::size_t lineBreakIn(const unsigned char* from, std::size_t n) {
#if defined(__SSE2__)
  // 16 characters at a time; the buffer has room for the 16 read from its last character on.
  for (std::size_t i = 0; i < n; i += 16) {
    const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    const __m128i breaks = _mm_or_si128(_mm_cmpeq_epi8(chars, _mm_set1_epi8('\n')),
                                        _mm_cmpeq_epi8(chars, _mm_set1_epi8('\r')));
    if (const unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(breaks))) {
      const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(bits));
      return at < n ? at : n;
    }
  }
  return n;
#else
  std::size_t run = n;
  if (const void* lf = std::memchr(from, '\n', n))
    run = static_cast<std::size_t>(static_cast<const unsigned char*>(lf) - from);
  if (const void* cr = std::memchr(from, '\r', run))
    run = static_cast<std::size_t>(static_cast<const unsigned char*>(cr) - from);
  return run;
#endif
}

}  // namespace

// The buffer starts zeroed and has 16 bytes of room past its end for the wide scan.
TextFile::TextFile() : buf_(std::make_unique<unsigned char[]>(kBufferSize + 16)) {}

bool TextFile::open(std::FILE* f) {
  close();
  f_ = f;
  pos_ = len_ = 0;
  error_ = false;
  return f_ != nullptr;
}

void TextFile::close() {
  if (f_) std::fclose(f_);
  f_ = nullptr;
}

bool TextFile::fill() {
  if (!f_) return false;
  pos_ = 0;
  len_ = std::fread(buf_.get(), 1, kBufferSize, f_);
  if (len_ == 0 && std::ferror(f_)) error_ = true;
  return len_ > 0;
}

bool TextFile::readPiece(char* out, int size) {
  std::size_t n = 0;
  const std::size_t limit = static_cast<std::size_t>(size - 1);
  bool more = true;
  while (n < limit) {
    if (pos_ == len_ && !fill()) {
      more = false;
      break;
    }
    // Copy up to the next line feed or carriage return within what the piece can take.
    const unsigned char* from = buf_.get() + pos_;
    std::size_t span = len_ - pos_;
    if (span > limit - n) span = limit - n;
    const std::size_t run = lineBreakIn(from, span);
    std::memcpy(out + n, from, run);
    n += run;
    pos_ += run;
    if (run == span) continue;  // the piece is full, or the buffer needs refilling
    int c = get();              // the line feed, or a carriage return and what follows it
    out[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  out[n] = '\0';
  return more;
}

}  // namespace qvn
