// Text-mode reading over a C stream through a buffer of its own. A line is copied in runs up
// to its next line feed or carriage return, so a long log costs little more than its bytes.
#include "base/text_file.h"

namespace qvn {

TextFile::TextFile() : buf_(std::make_unique<Buffer>()) {}

bool TextFile::open(std::FILE* f) {
  close();
  f_ = f;
  base_ = 0;
  pos_ = len_ = 0;
  error_ = false;
  return f_ != nullptr;
}

void TextFile::close() {
  if (f_ && !borrowed_) std::fclose(f_);
  f_ = nullptr;
}

bool TextFile::fill() {
  if (!f_) return false;
  base_ += len_;
  pos_ = 0;
  len_ = std::fread(buf_->data(), 1, kBufferSize, f_);
  if (len_ == 0 && std::ferror(f_)) error_ = true;
  return len_ > 0;
}

bool TextFile::readPieceAgain(std::uint64_t at, int size, std::string& piece) {
  if (!f_ || size < 1) return false;
  const long here = std::ftell(f_);
  if (here < 0 || std::fseek(f_, static_cast<long>(at), SEEK_SET) != 0) return false;
  TextFile again;
  again.f_ = f_;
  again.borrowed_ = true;
  again.base_ = at;
  std::string bytes(static_cast<std::size_t>(size) + wide::kRoom, '\0');
  again.readInto(bytes.data(), size);
  const bool failed = again.failed();
  std::clearerr(f_);
  const bool back = std::fseek(f_, here, SEEK_SET) == 0;
  if (failed || !back) return false;
  piece.assign(bytes.data());
  return true;
}

bool TextFile::readInto(char* out, int size) {
  std::size_t n = 0;
  const std::size_t limit = static_cast<std::size_t>(size - 1);
  bool more = true;
  endedLine_ = false;
  while (n < limit) {
    if (pos_ == len_ && !fill()) {
      more = false;
      break;
    }
    // Copy up to the next line feed or carriage return within what the piece can take.
    const char* from = buf_->data() + pos_;
    std::size_t span = len_ - pos_;
    if (span > limit - n) span = limit - n;
    const std::size_t run = wide::copyUpTo<'\n', '\r'>(out + n, from, span);
    n += run;
    pos_ += run;
    if (run == span) continue;  // the piece is full, or the buffer needs refilling
    int c = get();              // the line feed, or a carriage return and what follows it
    out[n++] = static_cast<char>(c);
    if (c == '\n') {
      endedLine_ = true;
      break;
    }
  }
  out[n] = '\0';
  return more;
}

}  // namespace qvn
