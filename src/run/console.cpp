// Output sinks and the typed-line reader of the console.
// Formatting goes through vsnprintf into a buffer sized for the whole text, so nothing is cut.
#include "run/console.h"

#include <cstdarg>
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

void FileSink::write(const char* data, std::size_t size) {
  // Results of writes are not tested: a failing write does not stop the report.
  if (!held_) {
    if (size > 0) std::fwrite(data, 1, size, f_);
    return;
  }
  if (!f_) return;
  pending_.append(data, size);
  if (pending_.size() >= (1u << 16)) flush();
}

void FileSink::close() {
  flush();
  if (f_) std::fclose(f_);
  f_ = nullptr;
}

void FileSink::flush() {
  if (!f_) return;
  if (!pending_.empty()) std::fwrite(pending_.data(), 1, pending_.size(), f_);
  pending_.clear();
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
