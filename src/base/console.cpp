// Output sinks and the typed-line reader of the console.
// Formatting goes through vsnprintf into a buffer sized for the whole text, so nothing is cut.
#include "base/console.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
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

namespace {

// The length of the UTF-8 character that begins text, and its code point; 0 where no whole
// and well-formed character begins it; -1 where text ends inside what may be one.
int utf8Character(const unsigned char* text, std::size_t size, char32_t& code) {
  const unsigned char lead = text[0];
  int length;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    code = lead & 0x1f;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    code = lead & 0x0f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  for (int i = 1; i < length; ++i) {
    if (static_cast<std::size_t>(i) >= size) return -1;
    if ((text[i] & 0xc0) != 0x80) return 0;
    code = code << 6 | (text[i] & 0x3f);
  }
  const bool shortest = length == 2 || (length == 3 && code >= 0x800) ||
                        (length == 4 && code >= 0x10000 && code <= 0x10ffff);
  return shortest && !(code >= 0xd800 && code <= 0xdfff) ? length : 0;
}

bool bidirectionalControl(char32_t code) {
  return (code >= 0x202a && code <= 0x202e) || (code >= 0x2066 && code <= 0x2069);
}

}  // namespace

void VisibleControls::write(const char* data, std::size_t size) {
  if (!visible_) {
    to_->write(data, size);
    return;
  }
  std::string shown;
  shown.reserve(size + heldSize_);
  std::string text(held_, heldSize_);
  text.append(data, size);
  heldSize_ = 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  char escaped[16];
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = bytes[i];
    if (c < 0x20 && c != '\n' && c != '\t') {
      shown += '^';
      shown += static_cast<char>(c + 0x40);
      ++i;
    } else if (c == 0x7f) {
      shown += "^?";
      ++i;
    } else if (c < 0x80) {
      shown += static_cast<char>(c);
      ++i;
    } else {
      char32_t code = 0;
      const int length = utf8Character(bytes + i, text.size() - i, code);
      if (length < 0) {  // the rest of a character may come with the next write
        heldSize_ = text.size() - i;
        std::memcpy(held_, bytes + i, heldSize_);
        break;
      }
      if (length == 0) {
        if (c <= 0x9f) {
          std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
          shown += escaped;
        } else {
          shown += static_cast<char>(c);
        }
        ++i;
      } else if (code <= 0x9f || bidirectionalControl(code)) {
        std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(code));
        shown += escaped;
        i += static_cast<std::size_t>(length);
      } else {
        shown.append(text, i, static_cast<std::size_t>(length));
        i += static_cast<std::size_t>(length);
      }
    }
  }
  to_->write(shown.data(), shown.size());
}

void VisibleControls::passHeld() {
  if (heldSize_ == 0) return;
  // What never became a character: shown byte by byte.
  const std::size_t n = heldSize_;
  heldSize_ = 0;
  char escaped[8];
  for (std::size_t i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(held_[i]);
    if (c <= 0x9f) {
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      to_->write(escaped, 4);
    } else {
      to_->write(held_ + i, 1);
    }
  }
}

void VisibleControls::flush() {
  passHeld();
  to_->flush();
}

void VisibleControls::control(std::string_view s) {
  passHeld();
  to_->control(s);
}

void VisibleControls::moveTo(Sink& to, bool visible) {
  passHeld();
  to_->flush();
  to_ = &to;
  visible_ = visible;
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
