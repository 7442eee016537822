// Reading the country file: eight colon-ended fields (the eighth the primary prefix) a character
// at a time, then the alias list up to ';' in runs within the file's buffer; and its loading.
#include "geography/ctyfile.h"

#include <algorithm>
#include <array>

#include "base/short_texts.h"
#include "base/wide.h"

namespace qvn {

namespace {

constexpr std::size_t kMaxAlias = kAliasBytes - 1;         // 13
constexpr std::size_t kMaxCountry = kCountryPfxBytes - 1;  // 5
// Header texts are kept for rewriting the file only; a file without colons must not grow them.
constexpr std::size_t kMaxFieldText = 4096;

bool isBlank(int c) { return c == ' ' || c == '\r' || c == '\n'; }

// How the alias list treats each character.
enum CharClass : unsigned char { kTake, kBlank, kSeparator, kEnd, kOverride };
constexpr std::array<CharClass, 256> kAliasClasses = [] {
  std::array<CharClass, 256> t{};
  t[' '] = t['\r'] = t['\n'] = kBlank;
  t[','] = kSeparator;
  t[';'] = kEnd;
  t['('] = t['['] = kOverride;
  return t;
}();
CharClass classOf(char c) { return kAliasClasses[static_cast<unsigned char>(c)]; }

// Reads one record's alias list, starting with the character c that begins the first alias.
// Returns false at the end of the file (the alias in progress is dropped). The list is scanned
// in the file's window, which is padded for the wide scans: blanks are skipped, so a carriage
// return needs no rule of its own.
bool readAliasList(TextFile& f, int c, int record, bool keep, const CtyReader& reader) {
  char alias[kMaxAlias];
  std::size_t length = 0;   // characters of the alias so far, also those past the 13 kept
  bool inOverride = false;  // dropping an override up to the separator that follows it
  alias[length++] = static_cast<char>(c);  // the first character is taken as it stands
  for (std::string_view window = f.window(); !window.empty(); window = f.window()) {
    const char* p = window.data();
    const char* const end = p + window.size();
    while (p < end) {
      if (inOverride) {
        p += wide::firstOf<',', ';'>(p, static_cast<std::size_t>(end - p));
        if (p == end) break;
        inOverride = false;
      }
      // A run of characters that go into the alias, copied as far as 13 are kept.
      const char* run = p;
      while (p < end && classOf(*p) == kTake) ++p;
      if (p > run) {
        const std::size_t n = static_cast<std::size_t>(p - run);
        if (length < kMaxAlias)
          words::copyText(alias + length, run, std::min(n, kMaxAlias - length));
        length += n;  // more than 13 characters: the alias is skipped
        if (p == end) break;
      }
      const CharClass kind = classOf(*p++);
      if (kind == kOverride) {
        inOverride = true;
      } else if (kind != kBlank) {  // a comma or the semicolon completes the alias
        if (keep && length <= kMaxAlias && reader.onAlias)
          reader.onAlias(std::string_view(alias, length), record);
        length = 0;
        if (kind == kEnd) {
          f.skip(static_cast<std::size_t>(p - window.data()));
          return true;
        }
      }
    }
    f.skip(static_cast<std::size_t>(p - window.data()));
  }
  return false;
}

// The text up to its first NUL: a NUL read from the file ends a text, as in every text of the
// table. Aliases are short, so a plain walk is soonest.
std::string_view uptoNul(std::string_view text) {
  std::size_t n = 0;
  while (n < text.size() && text[n] != '\0') ++n;
  return text.substr(0, n);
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

void indexPrefixTable(PrefixTable& t) {
  t.ctyindex.clear();
  t.ctyindex.reserve(static_cast<std::size_t>(t.numberofctydatcalls));
  for (int k = 1; k <= t.numberofctydatcalls; ++k)
    t.ctyindex.add(t.startofctypfx[k - 1].alias.view(), k);
}

namespace {

// A notice of the load, formatted into `text`: shown on the console, and kept for the run's
// document as well.
void notice(PrefixTable& t, Sink& console, const StringSink& text) {
  console.text(text.text);
  std::string kept(t.ctynotices.view());
  kept += text.text;
  t.ctynotices.set(kept);
}

}  // namespace

void loadCountryFile(PrefixTable& t, FileSystem& files, const std::string& workdir, Sink& console,
                     Sink& report) {
  t.ctynotices.clear();  // the notices of this load only
  TextFile f;
  // A name that is not a regular readable file (a folder, a device) counts as absent.
  const char* found = "CTY.DAT";
  if (!f.open(files.openRegular(resolvePath(workdir, found)))) {
    found = "cty.dat";
    if (!f.open(files.openRegular(resolvePath(workdir, found)))) {
      StringSink text;
      text.out("\n==> CTY.DAT not found.  Country Stats will not be produced.\n");
      notice(t, console, text);
      report.out("\n==> CTY.DAT not found.  Country Stats will not be produced.\n");
      return;
    }
  }
  t.ctydatfound = 1;
  t.ctyname.set(found);
  t.startofctypfx = std::make_unique<CtyEntry[]>(kPrefixEntries);
  t.numberofctydatcalls = 0;
  t.numberofctyprefixes = 0;
  t.ctypfx = 1;
  bool warned = false;

  CtyEntry record;  // the country and continent of the record being read, for its aliases
  CtyReader reader;
  reader.onRecord = [&](const CtyRecord& rec) {
    if (t.numberofctyprefixes >= kMaxCountryRecords) {
      if (!warned) {
        warned = true;
        StringSink text;
        text.out("\n--> WARNING, CTY.DAT contains more than %d countries; the rest are ignored.\n",
                 kMaxCountryRecords);
        notice(t, console, text);
      }
      return false;
    }
    ++t.numberofctyprefixes;
    // A NUL read from the file ends a text, as in every text of the table.
    t.countries[t.numberofctyprefixes].set(rec.country.c_str());
    t.ctydatcountryprefix.set(rec.country.c_str());
    t.continent.set(rec.continent.c_str());
    record.country.set(t.ctydatcountryprefix.view());
    record.continent = t.continent;
    return true;
  };
  // From the 5,500th alias on, each one replaces the last entry: only the last of them is
  // kept aside and written when the file has been read. Its alias is cut at a NUL then.
  CtyEntry last;
  reader.onAlias = [&](std::string_view alias, int) {
    ++t.numberofctydatcalls;
    if (t.numberofctydatcalls >= kPrefixEntries) {
      last = record;
      last.alias.set(alias);
      return;
    }
    CtyEntry& e = t.startofctypfx[t.ctypfx - 1];
    e = record;
    e.alias.set(uptoNul(alias));
    ++t.ctypfx;
  };
  readCountryFile(f, reader);
  f.close();
  if (t.numberofctyprefixes == 0 || t.numberofctydatcalls == 0) {
    // An empty file, one of other text, or one cut inside its first record, before any alias:
    // serving no country, it is not loaded at all.
    t.ctydatfound = 0;
    StringSink text;
    text.out("\n==> %s holds no country record.  Country Stats will not be produced.\n", found);
    notice(t, console, text);
    report.out("\n==> %s holds no country record.  Country Stats will not be produced.\n", found);
    return;
  }
  if (t.numberofctydatcalls >= kPrefixEntries) {
    last.alias.set(uptoNul(last.alias.view()));
    t.startofctypfx[kPrefixEntries - 1] = last;
  }

  if (t.numberofctydatcalls > kPrefixEntries) {
    StringSink text;
    text.out(
        "\n--> WARNING, CTY.DAT contains %d prefixes (max = %d).\n--> Some valid prefixes may "
        "be flagged as unknown.\n",
        t.numberofctydatcalls, kPrefixEntries);
    notice(t, console, text);
    t.numberofctydatcalls = kPrefixEntries;
  }
  indexPrefixTable(t);
}

}  // namespace qvn
