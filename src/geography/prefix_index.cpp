// PrefixIndex. Keeping only the first entry per text is what makes it equal to the scans:
// a later entry with the same text can never be the first match of either pass.
#include "geography/prefix_index.h"

namespace qvn {

namespace {
std::size_t pairOf(std::string_view t) {
  return static_cast<unsigned char>(t[0]) * 256u + static_cast<unsigned char>(t[1]);
}
}  // namespace

void PrefixIndex::clear() {
  texts_.clear();
  longest_ = 0;
  firstChar_.reset();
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
  if (alias.size() > longest_) longest_ = alias.size();
  if (alias.size() == 1) firstChar_.set(static_cast<unsigned char>(alias[0]));
  if (alias.size() >= 2) firstPair_.set(pairOf(alias));
}

int PrefixIndex::find(std::string_view text) const {
  if (text.empty()) return 0;
  // No alias is longer than a key, so a longer text can only match by a prefix.
  const TextKey head = TextKey::of(text);
  if (text.size() <= TextKey::kMaxText) {
    if (const Entries* e = texts_.find(head); e && e->whole != 0) return e->whole;
  }
  std::size_t n = text.size() - 1;
  if (n > longest_) n = longest_;
  if (n >= 2 && !firstPair_.test(pairOf(text))) n = 1;  // no alias of 2 or more can match
  if (n == 1 && !firstChar_.test(static_cast<unsigned char>(text[0]))) return 0;
  for (; n >= 1; --n) {
    if (const Entries* e = texts_.find(head.cut(n)); e && e->plain != 0) return e->plain;
  }
  return 0;
}

}  // namespace qvn
