// Fuzz target: the country-file reader, as the analyzer loads it and as qvn-cty fits it.
// The whole input is the country file. Checked on every input:
//   - the reader's own bounds: aliases of at most 13 characters, primary prefixes of at most
//     5, continent codes of at most 2, record numbers of records that were read, in file order;
//   - the analyzer's load: a file of no record or of no alias is not loaded; else the table
//     holds the aliases of the first 499 records in file order, the first 5,499 of them in
//     place and every later one over the last entry, each with its record's primary prefix
//     and continent;
//   - the lookup through the index gives what the scans of the table in file order give (the
//     first whole match, else the longest listed prefix, the first in file order);
//   - the fitting fits exactly when the entries it needs are within its room, and then keeps
//     every record, gives each at least one alias, keeps aliases of the input in order, stays
//     within its room, and (when nothing was left out for room) looks every text up in the
//     same record as the whole input does; a file that cannot fit is given no alias.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/memory_files.h"
#include "cty_fit.h"
#include "geography/ctyfile.h"
#include "geography/lookup.h"

namespace {

// A property that fails says its line before the trap, so a finding shows which one broke.
void failAt(int line) {
  std::fprintf(stderr, "cty_fuzz.cpp:%d: property failed\n", line);
  __builtin_trap();
}
#define check(ok) ((ok) ? void() : failAt(__LINE__))

// The text as a store field keeps it: cut at the first NUL and to the capacity.
std::string_view asStored(std::string_view s, std::size_t capacity) {
  s = s.substr(0, s.find('\0'));
  return s.substr(0, capacity);
}

// The lookup written as the scans over the table entries 1..n in file order: the first whole
// match, else the first of the longest plain aliases that begin the text (shorter than it).
int scanTable(const qvn::PrefixTable& t, int n, std::string_view text) {
  if (text.empty()) return 0;
  int prefixEntry = 0;
  std::size_t prefixLength = 0;
  for (int k = 1; k <= n; ++k) {
    std::string_view a = t.startofctypfx[k - 1].alias.view();
    if (a.empty()) continue;
    if (a[0] == '=') {
      if (a.substr(1) == text) return k;
      continue;
    }
    if (a == text) return k;
    if (a.size() < text.size() && a.size() > prefixLength && text.substr(0, a.size()) == a) {
      prefixEntry = k;
      prefixLength = a.size();
    }
  }
  return prefixEntry;
}

// Texts to look up: a spread of the aliases read, each as it stands, shortened and lengthened.
std::vector<std::string> queryTexts(const qvn::cty::CountryFile& file) {
  std::vector<std::string> texts = {"K1ABC", "DL1ABC", "W1AW", "A"};
  const std::size_t n = file.aliases.size();
  const std::size_t step = n > 12 ? n / 12 : 1;
  for (std::size_t k = 0; k < n; k += step) {
    std::string t(file.aliases[k].view());
    if (!t.empty() && t[0] == '=') t.erase(0, 1);
    if (t.empty()) continue;
    texts.push_back(t);
    texts.push_back(t + "1X");
    if (t.size() > 1) texts.push_back(t.substr(0, t.size() - 1));
  }
  return texts;
}

void checkRead(const qvn::cty::CountryFile& file) {
  int last = 0;
  for (const qvn::CtyRecord& r : file.records) {
    check(r.country.size() <= 5 && r.continent.size() <= 2);
    check(r.country == r.prefixField.substr(0, 5));
  }
  check(file.records.size() <= file.recordCount);
  for (const qvn::cty::Alias& a : file.aliases) {
    check(a.length <= 13);
    check(a.record >= last && a.record >= 1 && a.record <= static_cast<int>(file.recordCount));
    last = a.record;
  }
}

void checkLoad(std::string_view text, const qvn::cty::CountryFile& file) {
  qvn::MemoryFiles files;
  files.add("CTY.DAT", text);
  qvn::StringSink consoleText, reportText;
  auto table = std::make_unique<qvn::PrefixTable>();
  qvn::PrefixTable& t = *table;
  qvn::loadCountryFile(t, files, ".", consoleText, reportText);
  std::vector<const qvn::cty::Alias*> kept;
  for (const qvn::cty::Alias& a : file.aliases) {
    if (a.record <= qvn::kMaxCountryRecords) kept.push_back(&a);
  }
  // A file of no record, or cut before the first alias it keeps, serves no country: not loaded.
  const bool servesCountries = !file.records.empty() && !kept.empty();
  check(t.ctydatfound == (servesCountries ? 1 : 0));
  if (!servesCountries) return;
  const int n =
      static_cast<int>(kept.size() < qvn::kPrefixEntries ? kept.size() : qvn::kPrefixEntries);
  check(t.numberofctydatcalls == n);
  check(t.numberofctyprefixes == static_cast<int>(file.records.size() < qvn::kMaxCountryRecords
                                                      ? file.records.size()
                                                      : qvn::kMaxCountryRecords));
  for (int k = 1; k <= n; ++k) {
    const qvn::cty::Alias& a = *kept[k < n ? k - 1 : kept.size() - 1];
    const qvn::CtyRecord& r = file.records[a.record - 1];
    const qvn::CtyEntry& e = t.startofctypfx[k - 1];
    check(e.alias.view() == asStored(a.view(), 13));
    check(e.country.view() == asStored(r.country, 5));
    check(e.continent.view() == asStored(r.continent, 2));
  }

  for (const std::string& q : queryTexts(file)) {
    t.rxcallpfx.set(q);
    qvn::lookupPrefix(t);
    const int expected = scanTable(t, n, t.rxcallpfx.view());
    check(t.ctyunknown == (expected == 0));
    if (expected != 0) check(t.ctypfx == expected);
  }
}

void checkFit(const qvn::cty::CountryFile& in, int room) {
  using namespace qvn::cty;
  std::unordered_set<std::string> favoured;
  if (!in.aliases.empty() && in.aliases.back().length != 0)
    favoured.insert(std::string(in.aliases.back().view().substr(1)));  // the last goes first
  const FitResult r = fit(in, favoured, room);
  const AliasList& out = r.aliases;
  // A file whose needed prefixes alone overflow the room is not fitted at all.
  check(r.fits == (r.entriesNeeded <= room));
  if (!r.fits) {
    check(out.empty());
    return;
  }

  // The output: the input's aliases kept in file order, with "=" placeholders between them.
  std::vector<char> hasAlias(in.records.size() + 1, 0);
  std::size_t next = 0;
  for (const Alias& a : out) {
    check(a.record >= 1 && a.record <= static_cast<int>(in.records.size()));
    hasAlias[static_cast<std::size_t>(a.record)] = 1;
    std::size_t k = next;
    while (k < in.aliases.size() &&
           !(in.aliases[k].view() == a.view() && in.aliases[k].record == a.record))
      ++k;
    if (k < in.aliases.size()) {
      next = k + 1;
    } else {
      check(a.view() == "=");
    }
  }
  for (std::size_t rec = 1; rec <= in.records.size(); ++rec) check(hasAlias[rec] == 1);
  check(out.size() <= static_cast<std::size_t>(room));

  if (r.wholeLeftOutForRoom == 0) {
    const Lookup full(in), fitted(out);
    for (const std::string& t : queryTexts(in)) check(full.record(t) == fitted.record(t));
  }

  // As qvn-cty writes it and reads it back: no check beyond a sound run.
  parseCountryText(writeCountryText(in.records, out));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  // The file as qvn-cty reads it (the analyzer's reading rules, every record and alias).
  const qvn::cty::CountryFile file = qvn::cty::parseCountryText(std::string(text));
  checkRead(file);
  checkLoad(text, file);
  // The room of the fitting: the analyzer's table, or (odd sizes) about half the aliases read.
  checkFit(file, size % 2 == 0 ? qvn::cty::kRoom : static_cast<int>(file.aliases.size() / 2) + 1);
  return 0;
}
