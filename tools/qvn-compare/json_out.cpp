// The JSON document written as it is built: its layout, and its strings made valid UTF-8 and
// escaped.
#include "json_out.h"

#include <charconv>
#include <cmath>

#include "base/utf8.h"

namespace qvn::compare {

void JsonOut::beforeValue() {
  // A value after its key stays on the key's line; the comma and line break were written before
  // the key.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (open_.empty()) return;
  // The first member finds false here and gets no comma; each later one closes the line before it
  // with one.
  if (hasMembers_.back()) out_.push_back(',');
  hasMembers_.back() = true;
  out_.push_back('\n');
  out_.append(open_.size(), ' ');
}

JsonOut& JsonOut::open(char bracket) {
  // Must come before the push: the bracket is a member of the level around it and takes that
  // level's comma and indent.
  beforeValue();
  out_.push_back(bracket);
  open_.push_back(bracket);
  hasMembers_.push_back(false);
  return *this;
}

JsonOut& JsonOut::end() {
  if (open_.empty()) return *this;
  const char bracket = open_.back() == '{' ? '}' : ']';
  const bool members = hasMembers_.back();
  open_.pop_back();
  hasMembers_.pop_back();
  // An empty object or array closes on the same line, as {} or []. Otherwise the bracket is
  // indented by the depth left after the pop, in line with its opening.
  if (members) {
    out_.push_back('\n');
    out_.append(open_.size(), ' ');
  }
  out_.push_back(bracket);
  return *this;
}

JsonOut& JsonOut::key(std::string_view name) {
  beforeValue();
  string(name);
  out_.append(": ");
  afterKey_ = true;
  return *this;
}

void JsonOut::string(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  // Plain ASCII text skips the repair and its copy. valid is declared outside the branch because
  // text may point into it below.
  bool plain = true;
  for (char c : text)
    plain &= static_cast<unsigned char>(c) >= 0x20 && c != '"' && c != '\\' &&
             static_cast<unsigned char>(c) < 0x80;
  std::string valid;
  if (!plain) {
    valid = validUtf8(text);
    text = valid;
  }
  out_.push_back('"');
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out_.push_back('\\');
      out_.push_back(c);
    } else if (u < 0x20) {
      out_.append("\\u00");
      out_.push_back(kHex[u >> 4]);
      out_.push_back(kHex[u & 15]);
    } else {
      out_.push_back(c);
    }
  }
  out_.push_back('"');
}

JsonOut& JsonOut::value(std::string_view text) {
  beforeValue();
  string(text);
  return *this;
}

JsonOut& JsonOut::value(std::int64_t n) {
  beforeValue();
  // The longest value, -9223372036854775808, takes 20 characters, so it fits.
  char t[24];
  out_.append(t, static_cast<std::size_t>(std::to_chars(t, t + sizeof t, n).ptr - t));
  return *this;
}

JsonOut& JsonOut::value(std::uint64_t n) {
  beforeValue();
  char t[24];
  out_.append(t, static_cast<std::size_t>(std::to_chars(t, t + sizeof t, n).ptr - t));
  return *this;
}

JsonOut& JsonOut::value(double x) {
  // JSON has no infinity or NaN. null() calls beforeValue itself, so this test comes first, or the
  // separator would be written twice.
  if (!std::isfinite(x)) return null();
  beforeValue();
  char t[32];
  out_.append(t, static_cast<std::size_t>(std::to_chars(t, t + sizeof t, x).ptr - t));
  return *this;
}

JsonOut& JsonOut::value(bool b) {
  beforeValue();
  out_.append(b ? "true" : "false");
  return *this;
}

JsonOut& JsonOut::null() {
  beforeValue();
  out_.append("null");
  return *this;
}

}  // namespace qvn::compare
