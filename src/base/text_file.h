// A text file read as the analyzer reads its log and its country file: a carriage return
// standing right before a line feed is dropped; every other byte arrives as it is.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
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

  // Takes an open stream (nullptr for a file that could not be opened); false for none. A
  // stream that cannot seek (a pipe, a FIFO, a terminal) is read once: every byte read from it
  // is kept in a spool, an unnamed file in the system's temporary folder, made at the first
  // read, from which its pieces and its whole text are read again.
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
  // where the stream cannot be read there again (a stream whose spool could not be made). Reads
  // that go forward through the log, as the messages of the lines left out do, read each part
  // of it once.
  bool readPieceAgain(std::uint64_t at, int size, std::string& piece);

  // The whole text of the stream from its first byte, as it is in the stream (no carriage-
  // return rule): what was read so far, again, and the rest. Nothing when it cannot be read
  // again or fails; tooLarge, and nothing, when it holds more than `limit` bytes. The reading in
  // progress is over afterwards: the stream is read to its end.
  std::optional<std::string> wholeText(std::size_t limit, bool& tooLarge);

  // Moves past n characters of the window.
  void skip(std::size_t n) { pos_ += n; }

  bool failed() const { return error_; }

 private:
  static constexpr std::size_t kBufferSize = 1 << 16;
  // The window is scanned 16 characters at a time, to its last character.
  using Buffer = wide::Padded<kBufferSize>;
  static_assert(sizeof(Buffer) >= kBufferSize + wide::kRoom);

  bool fill();
  std::size_t readAt(std::uint64_t at, char* into, std::size_t size);
  bool readInto(char* out, int size);
  int byteAt(std::size_t i) const { return static_cast<unsigned char>(buf_->bytes[i]); }
  int next() { return pos_ < len_ || fill() ? byteAt(pos_++) : EOF; }
  int peek() { return pos_ < len_ || fill() ? byteAt(pos_) : EOF; }

  std::FILE* f_ = nullptr;
  bool borrowed_ = false;    // f_ is another reader's stream: not closed here
  bool positioned_ = false;  // each fill reads at base_ + len_, wherever the stream stands
  bool seekable_ = false;    // f_ can be read again at any place
  bool moved_ = false;       // another reader moved f_: the next fill seeks back first
  bool spooling_ = false;    // f_ cannot seek: what is read is kept in spool_
  std::FILE* spool_ = nullptr;
  std::unique_ptr<TextFile> again_;  // the reader of readPieceAgain, kept for the next one
  std::unique_ptr<Buffer> buf_;
  std::uint64_t base_ = 0;  // bytes of the stream before the buffer's first
  std::size_t pos_ = 0, len_ = 0;
  bool error_ = false;
  bool endedLine_ = false;
};

}  // namespace qvn
