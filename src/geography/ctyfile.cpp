// Reading the country file literally, one character at a time: eight colon-ended header
// fields, then an alias list up to ';' in which blanks and line ends are skipped.
#include "geography/ctyfile.h"

namespace qvn {

namespace {

constexpr std::size_t kMaxAlias = kAliasBytes - 1;         // 13
constexpr std::size_t kMaxCountry = kCountryPfxBytes - 1;  // 5
// Header texts are kept for rewriting the file only; a file without colons must not grow them.
constexpr std::size_t kMaxFieldText = 4096;

bool isBlank(int c) { return c == ' ' || c == '\r' || c == '\n'; }

// Reads one record's alias list, starting with the character c that begins the first alias.
// Returns false at the end of the file (the alias in progress is dropped).
bool readAliasList(TextFile& f, int c, int record, bool keep, const CtyReader& reader) {
  std::string alias;
  bool tooLong = false;
  auto complete = [&]() {
    if (keep && !tooLong && reader.onAlias) reader.onAlias(CtyAlias{alias, record});
    alias.clear();
    tooLong = false;
  };
  auto append = [&](int ch) {
    if (alias.size() < kMaxAlias) {
      alias.push_back(static_cast<char>(ch));
    } else {
      tooLong = true;  // more than 13 characters: the alias is skipped
    }
  };
  append(c);  // the first character is taken as it stands, even a separator
  for (;;) {
    c = f.get();
    if (c == EOF) return false;
    if (isBlank(c)) continue;
    if (c == '(' || c == '[') {
      // An override: dropped up to the separator that follows it.
      do {
        c = f.get();
        if (c == EOF) return false;
      } while (c != ',' && c != ';');
    }
    if (c == ',') {
      complete();
    } else if (c == ';') {
      complete();
      return true;
    } else {
      append(c);
    }
  }
}

}  // namespace

void readCountryFile(TextFile& f, const CtyReader& reader) {
  int record = 0;
  for (;;) {
    CtyRecord rec;
    for (int field = 1; field <= 7; ++field) {
      int c;
      do {
        c = f.get();
        if (c == EOF) return;
        if (field == 4 && rec.continent.size() < 2 && (c != ' ')) {
          // The colon that ends the field is taken too when fewer than 2 characters came.
          rec.continent.push_back(static_cast<char>(c));
        }
        if (rec.header.size() < kMaxFieldText) rec.header.push_back(static_cast<char>(c));
      } while (c != ':');
    }
    int c;
    do {
      c = f.get();
      if (c == EOF) return;
    } while (isBlank(c));
    while (c != ':') {
      if (rec.prefixField.size() < kMaxFieldText) rec.prefixField.push_back(static_cast<char>(c));
      if (rec.country.size() < kMaxCountry) rec.country.push_back(static_cast<char>(c));
      c = f.get();
      if (c == EOF) return;  // the record ends inside its primary prefix: dropped
    }
    ++record;
    bool keep = reader.onRecord ? reader.onRecord(rec) : true;
    do {
      c = f.get();
      if (c == EOF) return;
    } while (isBlank(c));
    if (!readAliasList(f, c, record, keep, reader)) return;
  }
}

void indexPrefixTable(Store& s) {
  s.ctyindex.clear();
  s.ctyindex.reserve(static_cast<std::size_t>(s.numberofctydatcalls));
  for (int k = 1; k <= s.numberofctydatcalls; ++k)
    s.ctyindex.add(s.startofctypfx[k - 1].alias.view(), k);
}

void loadCountryFile(Run& run) {
  Store& s = run.s;
  TextFile f;
  if (!f.open(run.fs.openRead(resolvePath(run, "CTY.DAT"))) &&
      !f.open(run.fs.openRead(resolvePath(run, "cty.dat")))) {
    run.con().out("\n==> CTY.DAT not found.  Country Stats will not be produced.\n");
    run.rep().out("\n==> CTY.DAT not found.  Country Stats will not be produced.\n");
    return;
  }
  s.ctydatfound = 1;
  s.numberofctydatcalls = 0;
  s.numberofctyprefixes = 0;
  s.ctypfx = 1;
  bool warned = false;

  CtyReader reader;
  reader.onRecord = [&](const CtyRecord& rec) {
    if (s.numberofctyprefixes >= kMaxCountryRecords) {
      if (!warned) {
        warned = true;
        run.con().out(
            "\n--> WARNING, CTY.DAT contains more than %d countries; the rest are ignored.\n",
            kMaxCountryRecords);
      }
      return false;
    }
    ++s.numberofctyprefixes;
    // A NUL read from the file ends a text, as in every text of the table.
    s.Names[s.numberofctyprefixes].set(rec.country.c_str());
    s.nameindex.built = false;
    s.ctydatcountryprefix.set(rec.country.c_str());
    s.continent.set(rec.continent.c_str());
    return true;
  };
  // From the 5,500th alias on, each one replaces the last entry: only the last of them is
  // kept aside and written when the file has been read.
  CtyEntry last;
  reader.onAlias = [&](const CtyAlias& a) {
    ++s.numberofctydatcalls;
    CtyEntry& e = s.numberofctydatcalls < kPrefixEntries ? s.startofctypfx[s.ctypfx - 1] : last;
    e.alias.set(a.alias.c_str());
    e.country.set(s.ctydatcountryprefix.view());
    e.continent = s.continent;
    if (s.numberofctydatcalls <= kPrefixEntries - 1) ++s.ctypfx;
  };
  readCountryFile(f, reader);
  f.close();
  if (s.numberofctydatcalls >= kPrefixEntries) s.startofctypfx[kPrefixEntries - 1] = last;

  if (s.numberofctydatcalls > kPrefixEntries) {
    run.con().out(
        "\n--> WARNING, CTY.DAT contains %d prefixes (max = %d).\n--> Some valid prefixes may "
        "be flagged as unknown.\n",
        s.numberofctydatcalls, kPrefixEntries);
    s.numberofctydatcalls = kPrefixEntries;
  }
  indexPrefixTable(s);
}

}  // namespace qvn
