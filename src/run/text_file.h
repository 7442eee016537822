// A text file read as the analyzer reads its log and its country file: a carriage return
// standing right before a line feed is dropped; every other byte arrives as it is.
#pragma once

#include <cstdio>
#include <string>

namespace qvn {

class TextFile {
 public:
  TextFile() = default;
  explicit TextFile(std::FILE* f) : f_(f) {}
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  ~TextFile() { close(); }

  // Takes an open stream (nullptr for a file that could not be opened); false for none.
  bool open(std::FILE* f);
  bool isOpen() const { return f_ != nullptr; }
  void close();

  // The next character, or EOF at the end of the file or on a read error.
  int get();

  // Reads one piece of a line into buf (size bytes, NUL-terminated): at most size - 1
  // characters, ending after a line feed. Returns false when the end of the file or a read
  // error was met during this read; the piece then holds what was read before it.
  bool readPiece(char* buf, int size);

  bool failed() const { return error_; }

 private:
  int raw();
  std::FILE* f_ = nullptr;
  int pending_ = -2;  // a character read ahead after a carriage return; -2 for none
  bool error_ = false;
};

}  // namespace qvn
