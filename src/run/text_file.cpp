// Text-mode reading over a C stream, with one character of look-ahead for CR LF.
#include "run/text_file.h"

namespace qvn {

bool TextFile::open(std::FILE* f) {
  close();
  f_ = f;
  pending_ = -2;
  error_ = false;
  return f_ != nullptr;
}

void TextFile::close() {
  if (f_) std::fclose(f_);
  f_ = nullptr;
}

int TextFile::raw() {
  int c = getc_unlocked(f_);
  if (c == EOF && std::ferror(f_)) error_ = true;
  return c;
}

int TextFile::get() {
  if (!f_) return EOF;
  int c;
  if (pending_ != -2) {
    c = pending_;
    pending_ = -2;
  } else {
    c = raw();
  }
  if (c == '\r') {
    int next = raw();
    if (next == '\n') return '\n';
    pending_ = next;
  }
  return c;
}

bool TextFile::readPiece(char* buf, int size) {
  int n = 0;
  bool more = true;
  while (n < size - 1) {
    int c = get();
    if (c == EOF) {
      more = false;
      break;
    }
    buf[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  buf[n] = '\0';
  return more;
}

}  // namespace qvn
