// The HTML well-formedness check of the whole-run fuzzer: a strict one-pass reader of the page
// that keeps the open elements on a stack and the decoded text of the page.
#include "html_check.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace qvn::fuzz {

namespace {

// These tests look at ASCII alone and use no locale, so a byte of a multi-byte sequence is never a
// letter, digit or blank.
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Changes no length, so an offset found in the lowered copy holds in the original too; the style
// search in tag() depends on that.
std::string lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = lower(c);
  return out;
}

// The length of the well-formed UTF-8 sequence at text[i], or 0 (written afresh here, so that
// the check does not lean on the code under test); value gets its code point.
std::size_t utf8At(std::string_view text, std::size_t i, std::uint32_t& value) {
  // Plain char may be signed; without the cast a byte from 0x80 up could turn negative and pass
  // for ASCII in the test below. The caller must keep i inside the text, since the first byte is
  // read unchecked.
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned c = b(i);
  if (c < 0x80) {
    value = c;
    return 1;
  }
  std::size_t n;
  std::uint32_t v;
  if ((c & 0xE0) == 0xC0) {
    n = 2, v = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    n = 3, v = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    n = 4, v = c & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is refused before its missing bytes are read.
  if (i + n > text.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: E2 80 93 starts at 0x2, becomes 0x80, then 0x2013.
    v = v << 6 | (b(i + k) & 0x3F);
  }
  const std::uint32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
  // The table is indexed by sequence length and gives the smallest code point that needs it, so
  // overlong forms fail: C1 BF decodes to 0x7F, below the 0x80 of two bytes. Surrogates and values
  // past U+10FFFF fail as well.
  if (v < least[n] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
  // Set only on success; asPageText relies on a failed call leaving its preset value alone.
  value = v;
  return n;
}

// A character that no page may hold: a control character other than the blanks tab, line feed,
// form feed and carriage return, or a non-character: U+FDD0 to U+FDEF and the last two code
// points of every plane.
bool barred(std::uint32_t v) {
  if (v < 0x20) return v != '\t' && v != '\n' && v != '\f' && v != '\r';
  if (v >= 0x7F && v <= 0x9F) return true;
  // The mask drops the plane and the lowest bit, so one test catches both ends of a plane: 0x1FFFE
  // and 0x1FFFF each give 0xFFFE.
  return (v >= 0xFDD0 && v <= 0xFDEF) || (v & 0xFFFE) == 0xFFFE;
}

// Does no checking itself: callers pass code points already held to the Unicode range and free of
// surrogates. Example: 0xE9 becomes 0xC0|0x03 and 0x80|0x29, the bytes C3 A9.
void appendUtf8(std::string& out, std::uint32_t v) {
  if (v < 0x80) {
    out.push_back(static_cast<char>(v));
  } else if (v < 0x800) {
    out.push_back(static_cast<char>(0xC0 | v >> 6));
    out.push_back(static_cast<char>(0x80 | (v & 0x3F)));
  } else if (v < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | v >> 12));
    out.push_back(static_cast<char>(0x80 | (v >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (v & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | v >> 18));
    out.push_back(static_cast<char>(0x80 | (v >> 12 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (v >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (v & 0x3F)));
  }
}

// The named references a page writer uses; any other name is raw text that was not escaped.
struct Named {
  const char* name;
  std::uint32_t value;
};
constexpr Named kNamed[] = {
    {"amp", '&'},      {"lt", '<'},       {"gt", '>'},       {"quot", '"'},
    {"apos", '\''},    {"nbsp", 0xA0},    {"ndash", 0x2013}, {"mdash", 0x2014},
    {"middot", 0xB7},  {"times", 0xD7},   {"hellip", 0x2026}, {"deg", 0xB0},
    {"rarr", 0x2192},  {"larr", 0x2190},  {"uarr", 0x2191},  {"darr", 0x2193},
    {"plusmn", 0xB1},  {"copy", 0xA9},    {"thinsp", 0x2009}, {"minus", 0x2212},
};

// Expects a lowered name. These elements are never put on the stack, so an end tag for one is
// reported as a mismatch.
bool isVoid(const std::string& name) {
  static const char* const kVoid[] = {"area", "base", "br",   "col",   "embed",  "hr", "img",
                                      "input", "link", "meta", "source", "track", "wbr"};
  for (const char* v : kVoid) {
    if (name == v) return true;
  }
  return false;
}

std::string hex(std::uint32_t v) {
  char t[16];
  std::snprintf(t, sizeof t, "%04X", static_cast<unsigned>(v));
  return t;
}

// Reads one page with a single cursor, at_, which the helpers move past whatever they accept. A
// helper that returns false has already stored the reason in result_, so its caller just returns.
class Reader {
 public:
  explicit Reader(std::string_view page) : p_(page) {}

  HtmlCheck read() {
    HtmlCheck result;
    // The whole page is checked as UTF-8 before any markup is read. After that the reader can go
    // byte by byte, because '<', '&' and quotes never occur inside a multi-byte sequence.
    for (std::size_t i = 0; i < p_.size();) {
      std::uint32_t v = 0;
      const std::size_t n = utf8At(p_, i, v);
      at_ = i;
      if (n == 0) return fail("a byte that is not UTF-8");
      if (barred(v)) return fail("a character no page may hold, U+" + hex(v));
      i += n;
    }
    // Back to the start, so that a missing doctype is reported at offset 0 and not at the last
    // character.
    at_ = 0;
    const std::string_view doctype = "<!doctype html>";
    // Case is ignored, but nothing may come before the doctype, not even a blank. A page shorter
    // than it simply compares unequal.
    if (lowered(p_.substr(0, doctype.size())) != doctype) return fail("no <!DOCTYPE html> first");
    at_ = doctype.size();
    while (at_ < p_.size()) {
      const char c = p_[at_];
      if (c == '<') {
        if (!tag()) return result_;
      } else if (c == '&') {
        // A reference outside the html element is refused even if it stands for a blank; raw
        // blanks there are accepted and kept in the text.
        if (stack_.empty()) return fail("text outside the html element");
        if (!reference(text_)) return result_;
      } else {
        if (!isSpace(c) && stack_.empty()) return fail("text outside the html element");
        if (c == '\f') {
          text_.append("\xEF\xBF\xBD");  // a form feed reads as a character no page shows
        } else {
          text_.push_back(c);
        }
        ++at_;
      }
    }
    if (!stack_.empty()) return fail("<" + stack_.back() + "> is never closed");
    if (!sawHtml_) return fail("no html element");
    result_.ok = true;
    result_.text = std::move(text_);
    // Moves the member out, which leaves the reader spent: one object serves one read().
    return std::move(result_);
  }

 private:
  // The offset is where the cursor stands at the time, which may lie past the start of the faulty
  // construct.
  HtmlCheck fail(std::string why) {
    result_.ok = false;
    result_.why = std::move(why) + " (offset " + std::to_string(at_) + ")";
    return result_;
  }
  bool failed(std::string why) {
    fail(std::move(why));
    return false;
  }

  // Gives an empty string and leaves the cursor in place when no name character is there; callers
  // turn that into their own error.
  std::string name() {
    const std::size_t begin = at_;
    if (at_ < p_.size() && isAsciiLetter(p_[at_])) ++at_;
    while (at_ < p_.size() && (isAsciiLetter(p_[at_]) || isDigit(p_[at_]) || p_[at_] == '-' ||
                               p_[at_] == ':' || p_[at_] == '_' || p_[at_] == '.'))
      ++at_;
    return std::string(p_.substr(begin, at_ - begin));
  }

  void skipSpace() {
    while (at_ < p_.size() && isSpace(p_[at_])) ++at_;
  }

  // A character reference at p_[at_] == '&', decoded onto out.
  bool reference(std::string& out) {
    const std::size_t semi = p_.find(';', at_);
    // The semicolon must be at most 12 bytes on. Otherwise a lone '&' would be paired with one
    // much later in the text and reported as an unknown name.
    if (semi == std::string_view::npos || semi - at_ > 12) return failed("a bare '&'");
    const std::string_view body = p_.substr(at_ + 1, semi - at_ - 1);
    std::uint32_t v = 0;
    if (!body.empty() && body[0] == '#') {
      const bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
      const std::string_view digits = body.substr(hex ? 2 : 1);
      // Seven digits, even hexadecimal ones, stay below 2^28, so v cannot wrap round before the
      // range test.
      if (digits.empty() || digits.size() > 7) return failed("a bad numeric reference");
      for (char d : digits) {
        int k = isDigit(d) ? d - '0' : -1;
        if (hex && k < 0 && lower(d) >= 'a' && lower(d) <= 'f') k = lower(d) - 'a' + 10;
        if (k < 0) return failed("a bad numeric reference");
        // For "&#xA0;" v goes 10, then 10 * 16 + 0 = 160, which is U+00A0.
        v = v * (hex ? 16 : 10) + static_cast<std::uint32_t>(k);
      }
      if (v == 0 || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF) || barred(v))
        return failed("a numeric reference to a character no page may hold");
    } else {
      bool known = false;
      for (const Named& n : kNamed) {
        if (body == n.name) {
          v = n.value;
          known = true;
        }
      }
      if (!known) return failed("a bare '&' or an unknown reference &" + std::string(body) + ";");
    }
    appendUtf8(out, v);
    at_ = semi + 1;
    return true;
  }

  // A tag, a comment or the end of an element at p_[at_] == '<'.
  bool tag() {
    if (p_.compare(at_, 4, "<!--") == 0) {
      // The search starts after the four opening characters, so the dashes of "<!-->" do not also
      // close it. Comment content never reaches text_.
      const std::size_t end = p_.find("-->", at_ + 4);
      if (end == std::string_view::npos) return failed("a comment never closed");
      at_ = end + 3;
      return true;
    }
    ++at_;
    if (at_ < p_.size() && p_[at_] == '/') {
      ++at_;
      const std::string n = name();
      skipSpace();
      if (n.empty() || at_ >= p_.size() || p_[at_] != '>') return failed("a raw '<' in text");
      ++at_;
      // Names are compared as written, so "</DIV>" does not close "<div>".
      if (stack_.empty() || stack_.back() != n)
        return failed("</" + n + "> closes " + (stack_.empty() ? "nothing" : "<" + stack_.back() + ">"));
      stack_.pop_back();
      return true;
    }
    const std::string n = name();
    if (n.empty()) return failed("a raw '<' in text");
    const std::string ln = lowered(n);
    if (ln == "script") return failed("a script element");
    // With the stack empty only the first html element may open; sawHtml_ stays set after it
    // closes, which bars a second one.
    if (stack_.empty() && (ln != "html" || sawHtml_)) return failed("<" + n + "> outside html");
    if (ln == "html") sawHtml_ = true;
    bool selfClosed = false;
    for (;;) {
      // Noted before the blanks are skipped, since a="1"b="2" must be refused for want of a blank.
      const bool spaced = at_ < p_.size() && isSpace(p_[at_]);
      skipSpace();
      if (at_ >= p_.size()) return failed("a tag never closed");
      if (p_[at_] == '>') {
        ++at_;
        break;
      }
      if (p_.compare(at_, 2, "/>") == 0) {
        at_ += 2;
        selfClosed = true;
        break;
      }
      if (!spaced) return failed("an attribute run into the one before it in <" + n + ">");
      const std::string attribute = name();
      if (attribute.empty()) return failed("a bad attribute in <" + n + ">");
      // Tests the prefix only, so every attribute whose name starts with "on" is refused, in
      // either case.
      if (lowered(attribute).rfind("on", 0) == 0) return failed("an event handler in <" + n + ">");
      skipSpace();
      if (at_ >= p_.size() || p_[at_] != '=') continue;  // an attribute with no value
      ++at_;
      skipSpace();
      if (!attributeValue(n)) return false;
    }
    if (ln == "style") {
      // Searched in lowered text so that "</STYLE" is found too. The content is jumped over, not
      // added to text_, and the cursor stops at the end tag, which the next call of tag() matches
      // against the name pushed here.
      const std::size_t end = lowered(p_.substr(at_)).find("</style");
      if (end == std::string_view::npos) return failed("a style element never closed");
      const std::string_view css = p_.substr(at_, end);
      if (css.find('<') != std::string_view::npos) return failed("a '<' inside a style element");
      at_ += end;
      stack_.push_back(n);
      return true;
    }
    if (!selfClosed && !isVoid(ln)) stack_.push_back(n);
    return true;
  }

  bool attributeValue(const std::string& element) {
    // References in a value are decoded only to check them; the result is thrown away because
    // attribute values are not page text.
    std::string ignored;
    if (at_ < p_.size() && (p_[at_] == '"' || p_[at_] == '\'')) {
      // Only the same kind of quote ends the value, so the other kind may stand inside it.
      const char quote = p_[at_++];
      for (;;) {
        if (at_ >= p_.size()) return failed("an attribute value never closed in <" + element + ">");
        const char c = p_[at_];
        if (c == quote) {
          ++at_;
          return true;
        }
        if (c == '<') return failed("a raw '<' in an attribute value of <" + element + ">");
        if (c == '&') {
          if (!reference(ignored)) return false;
          continue;
        }
        ++at_;
      }
    }
    const std::size_t begin = at_;
    while (at_ < p_.size() && !isSpace(p_[at_]) && p_[at_] != '>' && p_[at_] != '"' &&
           p_[at_] != '\'' && p_[at_] != '=' && p_[at_] != '<' && p_[at_] != '`' &&
           p_[at_] != '&') {
      // A slash ends an unquoted value only as part of "/>", so a path such as a/b is read whole.
      if (p_[at_] == '/' && at_ + 1 < p_.size() && p_[at_ + 1] == '>') break;
      ++at_;
    }
    if (at_ == begin) return failed("an empty unquoted attribute value in <" + element + ">");
    // The loop also stops at quotes, '=', '<', a backquote and '&'; none of these may follow an
    // unquoted value directly.
    if (at_ < p_.size() && !isSpace(p_[at_]) && p_[at_] != '>' && p_[at_] != '/')
      return failed("a bad unquoted attribute value in <" + element + ">");
    return true;
  }

  // A view, not a copy: the page must outlive the reader.
  std::string_view p_;
  std::size_t at_ = 0;
  // Open elements, innermost last, spelled as in their start tags.
  std::vector<std::string> stack_;
  std::string text_;
  bool sawHtml_ = false;
  HtmlCheck result_;
};

}  // namespace

HtmlCheck checkHtml(std::string_view page) { return Reader(page).read(); }

std::string asPageText(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    std::uint32_t v = static_cast<unsigned char>(text[i]);  // a stray byte: its Latin-1 letter
    std::size_t n = utf8At(text, i, v);
    // A bad byte is stepped over alone, so the bytes after it get a fresh try as a sequence.
    if (n == 0) n = 1;
    // The bar applies to stray bytes as well: 0xFF becomes U+00FF, but 0x80 would be a control
    // character and becomes U+FFFD.
    appendUtf8(out, barred(v) || v == '\f' ? 0xFFFD : v);
    i += n;
  }
  return out;
}

}  // namespace qvn::fuzz
