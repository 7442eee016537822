// The fitting rules. A plain prefix may go when the longest shorter prefix listed (the first
// in file order) leads to the same record, or when it repeats one listed before it; a whole
// call may go when the lookup without it gives the same record.
#include "cty_fit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

#include "base/text_file.h"
#include "geography/lookup.h"
#include "geography/prefix_table.h"

namespace qvn::cty {

static_assert(kRoom == kPrefixEntries);
static_assert(kMaxAlias == static_cast<std::size_t>(kAliasBytes) - 1);

Alias Alias::of(std::string_view text, int record) {
  Alias a;
  a.length = static_cast<std::uint8_t>(std::min(text.size(), kMaxAlias));
  std::memcpy(a.text, text.data(), a.length);
  a.record = record;
  return a;
}

namespace {

void collect(TextFile& f, CountryFile& out, Repeats repeats) {
  AliasIndex seen(out.aliases);  // used only when repeats are dropped
  CtyReader reader;
  reader.onRecord = [&out](const CtyRecord& r) {
    if (++out.recordCount <= static_cast<std::size_t>(kRoom)) out.records.push_back(r);
    return true;
  };
  reader.onAlias = [&](std::string_view alias, int record) {
    ++out.aliasesRead;
    out.aliases.push_back(Alias::of(alias, record));
    if (repeats == Repeats::kKeep) return;
    const bool whole = out.aliases.back().isWhole();
    // An empty alias ("" or "=") matches nothing; a repeated one is never a first match.
    if (alias.size() <= (whole ? 1u : 0u) || !seen.add(out.aliases.size() - 1)) {
      out.aliases.pop_back();
      ++(whole ? out.wholeDropped : out.plainDropped);
    }
  };
  readCountryFile(f, reader);
}

std::size_t hashOf(std::string_view text) { return std::hash<std::string_view>{}(text); }

}  // namespace

bool readCountryFileAt(const std::string& path, CountryFile& out, Repeats repeats) {
  TextFile f;
  if (!f.open(std::fopen(path.c_str(), "r"))) return false;
  collect(f, out, repeats);
  return !f.failed();
}

CountryFile parseCountryText(const std::string& text, Repeats repeats) {
  CountryFile out;
  TextFile f;
  f.open(fmemopen(const_cast<char*>(text.data()), text.size(), "r"));
  if (text.empty()) f.open(std::fopen("/dev/null", "r"));
  collect(f, out, repeats);
  return out;
}

void AliasIndex::reserve(std::size_t n) {
  std::size_t slots = 16;
  while (slots < n * 2) slots *= 2;
  if (slots > slots_.size()) rehash(slots);
}

bool AliasIndex::add(std::size_t k) {
  if ((count_ + 1) * 2 > slots_.size()) rehash(slots_.empty() ? 16 : slots_.size() * 2);
  const std::string_view text = aliases_[k].view();
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hashOf(text) & mask;
  for (; slots_[i] != 0; i = (i + 1) & mask) {
    if (aliases_[slots_[i] - 1].view() == text) return false;
  }
  // A list of 4 billion aliases would take 80 GB: a position always fits the slot.
  slots_[i] = static_cast<std::uint32_t>(k + 1);
  ++count_;
  return true;
}

std::size_t AliasIndex::find(std::string_view text) const {
  if (slots_.empty()) return npos;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hashOf(text) & mask; slots_[i] != 0; i = (i + 1) & mask) {
    if (aliases_[slots_[i] - 1].view() == text) return slots_[i] - 1;
  }
  return npos;
}

void AliasIndex::rehash(std::size_t slots) {
  std::vector<std::uint32_t> old;
  old.swap(slots_);
  slots_.assign(slots, 0);
  const std::size_t mask = slots_.size() - 1;
  for (std::uint32_t slot : old) {
    if (slot == 0) continue;
    std::size_t i = hashOf(aliases_[slot - 1].view()) & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

Lookup::Lookup(const AliasList& aliases) : aliases_(aliases), index_(aliases) {
  index_.reserve(aliases.size());
  for (std::size_t k = 0; k < aliases.size(); ++k) {
    if (aliases[k].length > (aliases[k].isWhole() ? 1 : 0)) index_.add(k);
  }
}

int Lookup::record(std::string_view text) const {
  if (text.empty()) return 0;
  // No plain alias begins with "=": a text that does can match only a whole call.
  const bool plainToo = text[0] != '=';
  std::size_t found = plainToo ? index_.find(text) : AliasIndex::npos;
  if (text.size() < kMaxAlias) {
    char whole[kMaxAlias];
    whole[0] = '=';
    std::memcpy(whole + 1, text.data(), text.size());
    found = std::min(found, index_.find(std::string_view(whole, text.size() + 1)));
  }
  if (found != AliasIndex::npos) return aliases_[found].record;
  if (!plainToo) return 0;
  for (std::size_t n = std::min(text.size() - 1, kMaxAlias); n >= 1; --n) {
    found = index_.find(text.substr(0, n));
    if (found != AliasIndex::npos) return aliases_[found].record;
  }
  return 0;
}

std::string prefixOfCall(const std::string& call) {
  FixedText<16> text, prefix;
  text.set(call);
  callPrefix(text, prefix);
  return std::string(prefix.view());
}

FitResult fit(const CountryFile& in, const std::unordered_set<std::string>& priorityTexts,
              int room) {
  room = std::min(room, kRoom);
  const AliasList& aliases = in.aliases;
  const std::size_t n = aliases.size();
  const Lookup full(aliases);  // also finds the first alias of each text
  std::vector<char> keep(n, 0);
  auto firstWholeOf = [&full](std::string_view text) {
    char whole[kMaxAlias + 1];
    whole[0] = '=';
    std::memcpy(whole + 1, text.data(), std::min(text.size(), kMaxAlias));
    return text.size() < kMaxAlias ? full.first(std::string_view(whole, text.size() + 1))
                                   : AliasIndex::npos;
  };

  FitResult result;
  result.plainLeftOut = static_cast<int>(in.plainDropped);
  // Plain prefixes.
  for (std::size_t k = 0; k < n; ++k) {
    if (aliases[k].isWhole()) continue;
    const std::string_view p = aliases[k].view();
    const int rec = aliases[k].record;
    bool needed = false;
    if (!p.empty() && full.first(p) == k) {
      // Without p, calls that begin with p fall to the longest shorter prefix listed.
      int fallback = 0;
      for (std::size_t len = p.size() - 1; len >= 1 && fallback == 0; --len) {
        const std::size_t hit = full.first(p.substr(0, len));
        if (hit != AliasIndex::npos) fallback = aliases[hit].record;
      }
      needed = fallback != rec;
      // A whole call of the same text listed after p would take p's own lookups.
      const std::size_t whole = firstWholeOf(p);
      if (whole != AliasIndex::npos && whole > k && aliases[whole].record != rec) needed = true;
    }
    keep[k] = needed;
    (needed ? result.plainKept : result.plainLeftOut) += 1;
  }

  // Records left without any alias get one that never matches, so the list stays well formed.
  std::vector<int> aliasesOf(in.recordCount + 1, 0);
  for (std::size_t k = 0; k < n; ++k) {
    if (keep[k]) ++aliasesOf[static_cast<std::size_t>(aliases[k].record)];
  }
  long long placeholders = 0;
  for (std::size_t r = 1; r <= in.recordCount; ++r) placeholders += aliasesOf[r] == 0;
  result.entriesNeeded = result.plainKept + placeholders;
  result.fits = result.entriesNeeded <= room;
  if (!result.fits) return result;  // also every file of more records than are kept

  // Whole calls: the first of each text, when the lookup over the kept prefixes differs.
  AliasList plainOnly;
  for (std::size_t k = 0; k < n; ++k) {
    if (keep[k]) plainOnly.push_back(aliases[k]);
  }
  const Lookup without(plainOnly);
  std::vector<std::uint32_t> neededWhole;  // positions, as in the index
  result.wholeUnneeded = static_cast<int>(in.wholeDropped);
  for (std::size_t k = 0; k < n; ++k) {
    if (!aliases[k].isWhole()) continue;
    const std::string_view text = aliases[k].view().substr(1);
    const int rec = aliases[k].record;
    const bool needed = !text.empty() && full.first(aliases[k].view()) == k &&
                        full.record(text) == rec && without.record(text) != rec;
    if (needed) {
      neededWhole.push_back(static_cast<std::uint32_t>(k));
    } else {
      ++result.wholeUnneeded;
    }
  }

  // Room: the needed plain prefixes first, then whole calls, the favoured ones first.
  std::stable_partition(neededWhole.begin(), neededWhole.end(), [&](std::uint32_t k) {
    return priorityTexts.count(std::string(aliases[k].view().substr(1))) != 0;
  });
  long long used = result.entriesNeeded;
  for (std::uint32_t k : neededWhole) {
    const std::size_t rec = static_cast<std::size_t>(aliases[k].record);
    // A whole call in a record with no other alias takes that record's placeholder place.
    const int cost = aliasesOf[rec] == 0 ? 0 : 1;
    if (used + cost > room) {
      ++result.wholeLeftOutForRoom;
      continue;
    }
    used += cost;
    keep[k] = 1;
    ++aliasesOf[rec];
    ++result.wholeKept;
  }

  // The kept aliases in file order, and "=" alone for a record left with none: a whole call
  // with no text matches no call in either pass.
  std::size_t next = 0;
  for (int r = 1; r <= static_cast<int>(in.records.size()); ++r) {
    if (aliasesOf[static_cast<std::size_t>(r)] == 0) {
      result.aliases.push_back(Alias::of("=", r));
      ++result.placeholders;
    }
    for (; next < n && aliases[next].record == r; ++next) {
      if (keep[next]) result.aliases.push_back(aliases[next]);
    }
  }
  return result;
}

std::string writeCountryText(const std::vector<CtyRecord>& records, const AliasList& aliases) {
  std::string text;
  std::size_t next = 0;
  for (std::size_t r = 1; r <= records.size(); ++r) {
    const CtyRecord& rec = records[r - 1];
    std::string_view header = rec.header;
    const std::size_t start = header.find_first_not_of(" \r\n");
    if (start != std::string_view::npos) header.remove_prefix(start);
    text += header;
    text += "  ";
    text += rec.prefixField;
    text += ":\n    ";
    int onLine = 0;
    for (; next < aliases.size() && aliases[next].record == static_cast<int>(r); ++next) {
      if (onLine > 0) text += onLine % 12 == 0 ? ",\n    " : ",";
      text += aliases[next].view();
      ++onLine;
    }
    text += ";\n";
  }
  return text;
}

}  // namespace qvn::cty
