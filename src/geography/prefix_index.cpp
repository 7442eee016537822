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
  whole_.clear();
  prefix_.clear();
  longest_ = 0;
  firstChar_.reset();
  firstPair_.reset();
}

void PrefixIndex::add(std::string_view alias, int entry) {
  if (!alias.empty() && alias[0] == '=') {
    alias.remove_prefix(1);
    if (!alias.empty()) whole_.emplace(alias, entry);
    return;
  }
  if (alias.empty()) return;  // an empty alias never matches a call
  whole_.emplace(alias, entry);
  prefix_.emplace(alias, entry);
  if (alias.size() > TextMap::kMaxText) return;  // see add() in the header: never the case
  if (alias.size() > longest_) longest_ = alias.size();
  if (alias.size() == 1) firstChar_.set(static_cast<unsigned char>(alias[0]));
  if (alias.size() >= 2) firstPair_.set(pairOf(alias));
}

int PrefixIndex::find(std::string_view text) const {
  if (text.empty()) return 0;
  // No alias is longer than a key, so a longer text can only match by a prefix.
  const bool keyed = text.size() <= TextMap::kMaxText;
  const TextMap::Key head = TextMap::keyOf(text.substr(0, TextMap::kMaxText));
  if (keyed) {
    if (int hit = whole_.find(head)) return hit;
  }
  std::size_t n = text.size() - 1;
  if (n > longest_) n = longest_;
  if (n >= 2 && !firstPair_.test(pairOf(text))) n = 1;  // no alias of 2 or more can match
  if (n == 1 && !firstChar_.test(static_cast<unsigned char>(text[0]))) return 0;
  for (; n >= 1; --n) {
    if (int hit = prefix_.find(TextMap::cut(head, n))) return hit;
  }
  return 0;
}

}  // namespace qvn
