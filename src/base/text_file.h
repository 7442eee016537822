// A text file read as the analyzer reads its log and its country file: a carriage return
// standing right before a line feed is dropped; every other byte arrives as it is.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "base/wide.h"

namespace qvn {

class TextFile {
 public:
  TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  ~TextFile() { close(); }

  // Takes an open stream (nullptr for a file that could not be opened); false for none.
  bool open(std::FILE* f);
  bool isOpen() const { return f_ != nullptr; }
  void close();

  // The next character, or EOF at the end of the file or on a read error.
  int get() {
    int c = next();
    if (c == '\r' && peek() == '\n') return next();
    return c;
  }

  // Reads one piece of a line into buf (its first size bytes, NUL-terminated): at most
  // size - 1 characters, ending after a line feed. Returns false when the end of the file or a
  // read error was met during this read; the piece then holds what was read before it. The
  // piece is copied 16 characters at a time, which the room of a padded buffer takes.
  template <std::size_t N>
  bool readPiece(wide::Padded<N>& buf, int size) {
    assert(size >= 1 && static_cast<std::size_t>(size) <= N);
    return readInto(buf.data(), size);
  }

  // The characters buffered and not read yet, as they are in the file (no carriage-return
  // rule); the buffer is refilled when it holds none. Empty at the end of the file. It lies in
  // a padded buffer, so a wide read from any of its characters stays within what is defined.
  std::string_view window() {
    if (pos_ == len_ && !fill()) return {};
    return std::string_view(buf_->data() + pos_, len_ - pos_);
  }
  // True when the last piece read ended with its line's line feed.
  bool endedLine() const { return endedLine_; }

  // Where the next piece begins: the bytes of the stream read past so far.
  std::uint64_t position() const { return base_ + pos_; }
  // Reads again the piece that began at `at` (the position() before an earlier readPiece of the
  // same size): what that read gave, into piece. The reading in progress is not disturbed. False
  // where the stream cannot be read there again (a pipe).
  bool readPieceAgain(std::uint64_t at, int size, std::string& piece);

  // Moves past n characters of the window.
  void skip(std::size_t n) { pos_ += n; }

  bool failed() const { return error_; }

 private:
  static constexpr std::size_t kBufferSize = 1 << 16;
  // The window is scanned 16 characters at a time, to its last character.
  using Buffer = wide::Padded<kBufferSize>;
  static_assert(sizeof(Buffer) >= kBufferSize + wide::kRoom);

  bool fill();
  bool readInto(char* out, int size);
  int byteAt(std::size_t i) const { return static_cast<unsigned char>(buf_->bytes[i]); }
  int next() { return pos_ < len_ || fill() ? byteAt(pos_++) : EOF; }
  int peek() { return pos_ < len_ || fill() ? byteAt(pos_) : EOF; }

  std::FILE* f_ = nullptr;
  bool borrowed_ = false;  // f_ is another reader's stream: not closed here
  std::unique_ptr<Buffer> buf_;
  std::uint64_t base_ = 0;  // bytes of the stream before the buffer's first
  std::size_t pos_ = 0, len_ = 0;
  bool error_ = false;
  bool endedLine_ = false;
};

}  // namespace qvn
