// Output sinks and the typed-line reader of the console.
// Formatting goes through vsnprintf into a buffer sized for the whole text, so nothing is cut.
#include "base/console.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <vector>

namespace qvn {

void Sink::out(const char* format, ...) {
  char small[512];
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (n < 0) {
    va_end(again);
    return;
  }
  if (static_cast<std::size_t>(n) < sizeof small) {
    write(small, static_cast<std::size_t>(n));
  } else {
    std::vector<char> big(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(big.data(), big.size(), format, again);
    write(big.data(), static_cast<std::size_t>(n));
  }
  va_end(again);
}

void FileSink::put(const char* data, std::size_t size) {
  if (f_ && size > 0 && std::fwrite(data, 1, size, f_) != size) failed_ = true;
  if (f_ && copy_) {
    const std::size_t skip = std::min(uncopied_, size);
    copy_->append(data + skip, size - skip);
  }
  uncopied_ = 0;
}

void FileSink::write(const char* data, std::size_t size) {
  taken_ += size;
  if (!held_) {
    put(data, size);  // the console: what it does with the text is not checked
    return;
  }
  if (!f_) return;
  if (!pending_) pending_ = std::make_unique_for_overwrite<char[]>(kBlock);
  // The block goes out full, so that the file is written in whole blocks from its start: the
  // file system takes such writes at a fraction of the cost of writes out of step with them.
  while (size > kBlock - used_) {
    const std::size_t part = kBlock - used_;
    std::memcpy(pending_.get() + used_, data, part);
    used_ = kBlock;
    flush();
    data += part;
    size -= part;
  }
  std::memcpy(pending_.get() + used_, data, size);
  used_ += size;
}

void FileSink::flush() {
  if (!f_) return;
  put(pending_.get(), used_);
  used_ = 0;
  if (std::fflush(f_) != 0) failed_ = true;
}

bool FileSink::finish() {
  flush();
  f_ = nullptr;
  return !failed_;
}

TypedLine readTypedLine(std::istream& in) {
  TypedLine typed;
  std::string line;
  bool any = false, lineEnd = false;
  char c;
  while (in.get(c)) {
    any = true;
    if (c == '\n') {
      lineEnd = true;
      break;
    }
    line.push_back(c);
    if (line.size() > kMaxTypedName + 1) break;  // one more may be the CR of the line end
  }
  if (!any) return typed;
  if (lineEnd && !line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > kMaxTypedName) {
    typed.tooLong = true;
    return typed;
  }
  typed.text = std::move(line);
  return typed;
}

}  // namespace qvn
