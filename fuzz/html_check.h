// A small well-formedness check of an HTML page for the whole-run fuzzer: valid UTF-8, tags
// balanced, no raw '<' or bare '&' in text, no script, and the page's text as a reader sees it.
#pragma once

#include <string>
#include <string_view>

namespace qvn::fuzz {

struct HtmlCheck {
  bool ok = false;
  std::string why;   // what is wrong, when not ok
  std::string text;  // the text of the page with its character references decoded, tags left
                     // out (style content and attribute values too), a form feed as U+FFFD
};

// Reads the page as a strict writer would write it: one <!DOCTYPE html> first, then one html
// element holding everything; every element closed by its own end tag, in order, except the
// void elements and those written "<name .../>" (inline SVG); attribute values quoted, or
// plain words; no '<' in text or in an attribute value but as a tag, comment or end tag; every
// '&' the start of a character reference ("&name;", "&#N;", "&#xH;"); no script element; a
// style element's content is read up to its end tag. The whole page must be valid UTF-8 and
// hold no control character but the blanks, nor U+FFFE or U+FFFF, raw or as a reference.
HtmlCheck checkHtml(std::string_view page);

// Log text as a page shows it: valid UTF-8 as it is, each other byte as its Latin-1 character,
// and each character that no page may hold (a control character other than a blank, a
// U+FFFE, U+FFFF) as U+FFFD; a form feed too, as in the page's text.
std::string asPageText(std::string_view text);

}  // namespace qvn::fuzz
