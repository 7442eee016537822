// Output sinks and the typed-line reader of the console.
// Formatting goes through vsnprintf into a buffer sized for the whole text, so nothing is cut.
#include "run/console.h"

#include <cstdarg>
#include <cstring>
#include <vector>

#include "run/files.h"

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

void FileSink::write(const char* data, std::size_t size) {
  // Results of writes are not tested: a failing write does not stop the report.
  if (!held_) {
    if (size > 0) std::fwrite(data, 1, size, f_);
    return;
  }
  if (!f_) return;
  if (!pending_) pending_ = std::make_unique_for_overwrite<char[]>(kBlock);
  if (size > kBlock - used_) {
    flush();
    if (size >= kBlock) {  // a text as long as the block goes out whole
      std::fwrite(data, 1, size, f_);
      return;
    }
  }
  std::memcpy(pending_.get() + used_, data, size);
  used_ += size;
}

void FileSink::close() {
  flush();
  if (f_ && held_) cutToWritten(f_);
  if (f_) std::fclose(f_);
  f_ = nullptr;
}

void FileSink::flush() {
  if (!f_) return;
  if (used_ > 0) std::fwrite(pending_.get(), 1, used_, f_);
  used_ = 0;
  std::fflush(f_);
}

std::optional<std::string> readTypedLine(std::istream& in) {
  std::string line;
  bool any = false;
  char c;
  while (in.get(c)) {
    any = true;
    if (c == '\n') break;
    line.push_back(c);
  }
  if (!any) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace qvn
