// Fitting a country file to the analyzer's prefix table: every record kept, and of the aliases
// only those that some lookup needs, so that the file fits 5,500 entries and gives the same
// country for every call, as far as the room allows.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "geography/ctyfile.h"
#include "geography/prefix_index.h"

namespace qvn::cty {

constexpr int kRoom = 5500;  // entries of the analyzer's prefix table

// A country file as the analyzer's reading rules give it, without its capacity.
struct CountryFile {
  std::vector<CtyRecord> records;  // record n is records[n - 1]
  std::vector<CtyAlias> aliases;   // in file order; entry k is aliases[k - 1]
};

// Reads text with the analyzer's rules. Returns false when the file cannot be opened.
bool readCountryFileAt(const std::string& path, CountryFile& out);
CountryFile parseCountryText(const std::string& text);

// The record (1-based) that the analyzer's lookup gives for a looked-up text; 0 for unknown.
class Lookup {
 public:
  explicit Lookup(const CountryFile& file);
  int record(std::string_view text) const;

 private:
  const CountryFile& file_;
  PrefixIndex index_;
};

// The prefix the analyzer looks up for a call.
std::string prefixOfCall(const std::string& call);

struct FitResult {
  CountryFile out;  // the fitted file: the same records, the kept aliases in file order
  int plainKept = 0, plainLeftOut = 0;
  int wholeKept = 0, wholeUnneeded = 0, wholeLeftOutForRoom = 0;
  int placeholders = 0;  // records with no alias left get one that never matches
  bool fits = true;      // false when even the needed plain prefixes exceed the room
};

// Chooses the aliases to keep. priorityTexts: looked-up texts (of the calls to favour) whose
// whole-call entries go first when room runs short.
FitResult fit(const CountryFile& in, const std::unordered_set<std::string>& priorityTexts,
              int room = kRoom);

// The fitted file in the published layout: header fields, primary prefix, alias list.
std::string writeCountryText(const CountryFile& file);

}  // namespace qvn::cty
