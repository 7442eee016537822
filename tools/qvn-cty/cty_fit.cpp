// The fitting rules. A plain prefix may go when the longest shorter prefix listed (the first
// in file order) leads to the same record, or when it repeats one listed before it; a whole
// call may go when the lookup without it gives the same record.
#include "cty_fit.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <unordered_map>

#include "geography/lookup.h"
#include "run/store.h"
#include "run/text_file.h"

namespace qvn::cty {

namespace {

bool isWhole(const std::string& alias) { return !alias.empty() && alias[0] == '='; }

void collect(TextFile& f, CountryFile& out) {
  CtyReader reader;
  reader.onRecord = [&out](const CtyRecord& r) {
    out.records.push_back(r);
    return true;
  };
  reader.onAlias = [&out](std::string_view alias, int record) {
    out.aliases.push_back(CtyAlias{std::string(alias), record});
  };
  readCountryFile(f, reader);
}

}  // namespace

bool readCountryFileAt(const std::string& path, CountryFile& out) {
  TextFile f;
  if (!f.open(std::fopen(path.c_str(), "r"))) return false;
  collect(f, out);
  return !f.failed();
}

CountryFile parseCountryText(const std::string& text) {
  CountryFile out;
  TextFile f;
  f.open(fmemopen(const_cast<char*>(text.data()), text.size(), "r"));
  if (text.empty()) f.open(std::fopen("/dev/null", "r"));
  collect(f, out);
  return out;
}

Lookup::Lookup(const CountryFile& file) : file_(file) {
  for (std::size_t k = 0; k < file.aliases.size(); ++k) {
    index_.add(file.aliases[k].alias, static_cast<int>(k) + 1);
  }
}

int Lookup::record(std::string_view text) const {
  int entry = index_.find(text);
  return entry == 0 ? 0 : file_.aliases[static_cast<std::size_t>(entry) - 1].record;
}

std::string prefixOfCall(const std::string& call) {
  Store s;
  s.rxcall.set(call);
  getRxCallPfx(s);
  return std::string(s.rxcallpfx.view());
}

FitResult fit(const CountryFile& in, const std::unordered_set<std::string>& priorityTexts,
              int room) {
  const std::size_t n = in.aliases.size();
  std::vector<char> keep(n, 0);

  // First occurrences in file order: of each plain alias text, and of each whole-call text.
  std::unordered_map<std::string, std::size_t> firstPlain, firstWhole;
  for (std::size_t k = 0; k < n; ++k) {
    const std::string& a = in.aliases[k].alias;
    if (isWhole(a)) {
      firstWhole.emplace(a.substr(1), k);
    } else {
      firstPlain.emplace(a, k);
    }
  }

  FitResult result;
  // Plain prefixes.
  for (std::size_t k = 0; k < n; ++k) {
    const std::string& p = in.aliases[k].alias;
    if (isWhole(p)) continue;
    const int rec = in.aliases[k].record;
    bool needed = false;
    if (!p.empty() && firstPlain.at(p) == k) {
      // Without p, calls that begin with p fall to the longest shorter prefix listed.
      int fallback = 0;
      for (std::size_t len = p.size() - 1; len >= 1 && fallback == 0; --len) {
        auto hit = firstPlain.find(p.substr(0, len));
        if (hit != firstPlain.end()) fallback = in.aliases[hit->second].record;
      }
      needed = fallback != rec;
      // A whole call of the same text listed after p would take p's own lookups.
      auto whole = firstWhole.find(p);
      if (whole != firstWhole.end() && whole->second > k && in.aliases[whole->second].record != rec)
        needed = true;
    }
    keep[k] = needed;
    (needed ? result.plainKept : result.plainLeftOut) += 1;
  }

  // Whole calls: the first of each text, when the lookup over the kept prefixes differs.
  CountryFile plainOnly;
  plainOnly.records = in.records;
  for (std::size_t k = 0; k < n; ++k) {
    if (keep[k]) plainOnly.aliases.push_back(in.aliases[k]);
  }
  const Lookup without(plainOnly);
  const Lookup full(in);
  std::vector<std::size_t> neededWhole;
  for (std::size_t k = 0; k < n; ++k) {
    const std::string& a = in.aliases[k].alias;
    if (!isWhole(a)) continue;
    const std::string text = a.substr(1);
    bool needed = !text.empty() && firstWhole.at(text) == k &&
                  full.record(text) == in.aliases[k].record &&
                  without.record(text) != in.aliases[k].record;
    if (needed) {
      neededWhole.push_back(k);
    } else {
      ++result.wholeUnneeded;
    }
  }

  // Records left without any alias get one that never matches, so the list stays well formed.
  std::vector<int> aliasesOf(in.records.size() + 1, 0);
  for (std::size_t k = 0; k < n; ++k) {
    if (keep[k]) ++aliasesOf[static_cast<std::size_t>(in.aliases[k].record)];
  }
  std::vector<int> wholeOf(in.records.size() + 1, 0);
  for (std::size_t k : neededWhole) ++wholeOf[static_cast<std::size_t>(in.aliases[k].record)];

  // Room: the needed plain prefixes first, then whole calls, the favoured ones first.
  std::stable_partition(neededWhole.begin(), neededWhole.end(), [&](std::size_t k) {
    return priorityTexts.count(in.aliases[k].alias.substr(1)) != 0;
  });
  auto placeholdersFor = [&]() {
    int count = 0;
    for (std::size_t r = 1; r <= in.records.size(); ++r) count += aliasesOf[r] == 0;
    return count;
  };
  int used = result.plainKept + placeholdersFor();
  result.fits = used <= room;
  for (std::size_t k : neededWhole) {
    const std::size_t rec = static_cast<std::size_t>(in.aliases[k].record);
    // A whole call in a record with no other alias takes that record's placeholder place.
    int cost = aliasesOf[rec] == 0 ? 0 : 1;
    if (used + cost > room) {
      ++result.wholeLeftOutForRoom;
      continue;
    }
    used += cost;
    keep[k] = 1;
    ++aliasesOf[rec];
    ++result.wholeKept;
  }

  result.out.records = in.records;
  std::vector<char> hasAlias(in.records.size() + 1, 0);
  for (std::size_t k = 0; k < n; ++k) {
    if (!keep[k]) continue;
    result.out.aliases.push_back(in.aliases[k]);
    hasAlias[static_cast<std::size_t>(in.aliases[k].record)] = 1;
  }
  // "=" alone: a whole call with no text matches no call in either pass.
  std::vector<CtyAlias> withPlaceholders;
  std::size_t next = 0;
  for (int r = 1; r <= static_cast<int>(in.records.size()); ++r) {
    if (!hasAlias[static_cast<std::size_t>(r)]) {
      withPlaceholders.push_back(CtyAlias{"=", r});
      ++result.placeholders;
    }
    while (next < result.out.aliases.size() && result.out.aliases[next].record == r) {
      withPlaceholders.push_back(result.out.aliases[next++]);
    }
  }
  result.out.aliases = std::move(withPlaceholders);
  return result;
}

std::string writeCountryText(const CountryFile& file) {
  std::string text;
  std::size_t next = 0;
  for (std::size_t r = 1; r <= file.records.size(); ++r) {
    const CtyRecord& rec = file.records[r - 1];
    std::string header = rec.header;
    std::size_t start = header.find_first_not_of(" \r\n");
    text += start == std::string::npos ? header : header.substr(start);
    text += "  " + rec.prefixField + ":\n    ";
    bool first = true;
    int onLine = 0;
    while (next < file.aliases.size() && file.aliases[next].record == static_cast<int>(r)) {
      if (!first) text += onLine % 12 == 0 ? ",\n    " : ",";
      text += file.aliases[next++].alias;
      first = false;
      ++onLine;
    }
    text += ";\n";
  }
  return text;
}

}  // namespace qvn::cty
