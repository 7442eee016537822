// Text-mode reading over a C stream through a buffer of its own. A line is copied in runs up
// to its next line feed or carriage return, so a long log costs little more than its bytes.
#include "base/text_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace qvn {

TextFile::TextFile() : buf_(std::make_unique<Buffer>()) {}

bool TextFile::open(std::FILE* f) {
  close();
  f_ = f;
  base_ = 0;
  pos_ = len_ = 0;
  error_ = false;
  moved_ = false;
  seekable_ = f_ && std::fseek(f_, 0, SEEK_CUR) == 0;
  spooling_ = f_ && !seekable_;
  if (f_) std::clearerr(f_);
  return f_ != nullptr;
}

void TextFile::close() {
  if (f_ && !borrowed_) std::fclose(f_);
  f_ = nullptr;
  if (spool_) std::fclose(spool_);
  spool_ = nullptr;
  spooling_ = false;
  again_.reset();
}

// Up to size bytes of the stream from `at` on, as many as there are; 0 at the end or on an
// error (error_ set). The stream's own position is left alone where the descriptor can be read
// at a place; elsewhere (a stream in memory) it is moved there.
std::size_t TextFile::readAt(std::uint64_t at, char* into, std::size_t size) {
  const int fd = ::fileno(f_);
  if (fd < 0) {
    if (std::fseek(f_, static_cast<long>(at), SEEK_SET) != 0) {
      error_ = true;
      return 0;
    }
    const std::size_t n = std::fread(into, 1, size, f_);
    if (n == 0 && std::ferror(f_)) error_ = true;
    return n;
  }
  std::size_t n = 0;
  while (n < size) {
    const ssize_t got = ::pread(fd, into + n, size - n, static_cast<off_t>(at + n));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error_ = n == 0;
    if (got <= 0) break;
    n += static_cast<std::size_t>(got);
  }
  return n;
}

bool TextFile::fill() {
  if (!f_) return false;
  base_ += len_;
  pos_ = 0;
  if (positioned_) {
    len_ = readAt(base_, buf_->data(), kBufferSize);
    return len_ > 0;
  }
  if (moved_) {
    moved_ = false;
    if (std::fseek(f_, static_cast<long>(base_), SEEK_SET) != 0) {
      error_ = true;
      len_ = 0;
      return false;
    }
  }
  len_ = std::fread(buf_->data(), 1, kBufferSize, f_);
  if (len_ == 0 && std::ferror(f_)) error_ = true;
  if (spooling_ && len_ > 0) {
    if (!spool_) {
      spool_ = std::tmpfile();
      if (spool_) (void)std::setvbuf(spool_, nullptr, _IONBF, 0);
    }
    // Without its whole text the spool is of no use: a stream that cannot be kept is not read
    // again.
    if (!spool_ || std::fwrite(buf_->data(), 1, len_, spool_) != len_) {
      if (spool_) std::fclose(spool_);
      spool_ = nullptr;
      spooling_ = false;
      again_.reset();
    }
  }
  return len_ > 0;
}

bool TextFile::readPieceAgain(std::uint64_t at, int size, std::string& piece) {
  std::FILE* source = spool_ ? spool_ : seekable_ ? f_ : nullptr;
  if (!source || size < 1) return false;
  if (!again_) {
    again_ = std::make_unique<TextFile>();
    again_->f_ = source;
    again_->borrowed_ = true;
    again_->positioned_ = true;
    again_->base_ = at;
  }
  TextFile& again = *again_;
  if (at >= again.base_ && at <= again.base_ + again.len_) {
    again.pos_ = static_cast<std::size_t>(at - again.base_);
  } else {
    again.base_ = at;
    again.pos_ = again.len_ = 0;
  }
  again.error_ = false;
  std::string bytes(static_cast<std::size_t>(size) + wide::kRoom, '\0');
  again.readInto(bytes.data(), size);
  if (source == f_ && ::fileno(f_) < 0) moved_ = true;
  if (again.failed()) return false;
  piece.assign(bytes.data());
  return true;
}

std::optional<std::string> TextFile::wholeText(std::size_t limit, bool& tooLarge) {
  tooLarge = false;
  if (!f_ || (!seekable_ && !spool_)) return std::nullopt;
  std::string text;
  // What was read so far, from the spool of a stream; a file is read from its start.
  std::FILE* first = spool_ ? spool_ : f_;
  const int fd = ::fileno(first);
  struct stat st;
  if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
      static_cast<std::uint64_t>(st.st_size) <= limit)
    text.reserve(static_cast<std::size_t>(st.st_size));  // growing it would copy it again and again
  char block[1 << 16];
  auto take = [&](std::size_t n) {
    if (text.size() + n > limit) {
      tooLarge = true;
      return false;
    }
    text.append(block, n);
    return true;
  };
  TextFile from;
  from.f_ = first;
  from.borrowed_ = true;
  for (std::uint64_t at = 0;;) {
    const std::size_t n = from.readAt(at, block, sizeof block);
    if (from.error_) return std::nullopt;
    if (n == 0) break;
    if (!take(n)) return std::nullopt;
    at += n;
  }
  if (spool_) {
    // The rest of the stream, not read yet.
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, f_)) > 0;) {
      if (!take(n)) return std::nullopt;
    }
    if (std::ferror(f_)) return std::nullopt;
  }
  moved_ = seekable_ && ::fileno(f_) < 0;
  return text;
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
