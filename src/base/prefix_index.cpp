// PrefixIndex. Keeping only the first entry per text is what makes it equal to the scans:
// a later entry with the same text can never be the first match of either pass.
#include "base/prefix_index.h"

#include <bit>

namespace qvn {

namespace {
std::size_t pairOf(std::string_view t) {
  return static_cast<unsigned char>(t[0]) * 256u + static_cast<unsigned char>(t[1]);
}
}  // namespace

void PrefixIndex::clear() {
  texts_.clear();
  lengthsFrom_.fill(0);
  firstPair_.reset();
}

void PrefixIndex::add(std::string_view alias, int entry) {
  const bool wholeCall = !alias.empty() && alias[0] == '=';
  if (wholeCall) alias.remove_prefix(1);
  if (alias.empty()) return;                     // an empty alias never matches a call
  if (alias.size() > TextKey::kMaxText) return;  // see add() in the header: never the case
  Entries& e = texts_.at(TextKey::of(alias));
  if (e.whole == 0) e.whole = entry;
  if (wholeCall) return;
  if (e.plain == 0) e.plain = entry;
  lengthsFrom_[static_cast<unsigned char>(alias[0])] |=
      static_cast<std::uint16_t>(1u << alias.size());
  if (alias.size() >= 2) firstPair_.set(pairOf(alias));
}

int PrefixIndex::find(std::string_view text) const {
  if (text.empty()) return 0;
  // No alias is longer than a key, so a longer text can only match by a prefix.
  const TextKey head = TextKey::of(text);
  if (text.size() <= TextKey::kMaxText) {
    if (const Entries* e = texts_.find(head); e && e->whole != 0) return e->whole;
  }
  // The lengths to try, from text's length minus 1 down to 1: only those of some plain alias
  // with text's first character, and only 1 when no alias of 2 or more begins with its pair.
  const std::size_t below =
      text.size() - 1 < TextKey::kMaxText ? text.size() - 1 : TextKey::kMaxText;
  unsigned lengths = lengthsFrom_[static_cast<unsigned char>(text[0])] & ((2u << below) - 2u);
  if (lengths > 2u && !firstPair_.test(pairOf(text))) lengths &= 2u;
  while (lengths != 0) {
    const std::size_t n = static_cast<std::size_t>(std::bit_width(lengths) - 1);
    if (const Entries* e = texts_.find(head.cut(n)); e && e->plain != 0) return e->plain;
    lengths &= ~(1u << n);
  }
  return 0;
}

}  // namespace qvn
