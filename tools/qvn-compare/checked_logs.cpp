// The names of the logs' reports and the words of the verdicts, as every output of the
// cross-check writes them.
#include "checked_logs.h"

#include <set>

namespace qvn::compare {

namespace {

// Works on ASCII letters alone and takes no account of the locale, so digits, signs and the bytes
// of non-ASCII text pass unchanged.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool isLetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

std::string capitals(std::string s) {
  for (char& c : s) c = upper(c);
  return s;
}

}  // namespace

// Different calls can give one name: K1ABC/P and K1ABC-P both become K1ABC-P, so the result still
// has to pass through uniqueReportNames. Only the call is put in capitals; a file's name keeps its
// case.
std::string reportNameOf(const std::string& ownCall, const std::string& file) {
  std::string name;
  if (!ownCall.empty()) {
    for (char c : ownCall) name.push_back(isLetterOrDigit(c) ? upper(c) : '-');
    return name;
  }
  // Without a '/' the search gives npos, and npos + 1 wraps to 0, which keeps the whole text.
  std::string base = file.substr(file.find_last_of('/') + 1);
  // A dot in first place starts no extension: ".log" stays whole here and comes out as "-log".
  if (const std::size_t dot = base.rfind('.'); dot != std::string::npos && dot > 0)
    base.resize(dot);
  for (char c : base) name.push_back(isLetterOrDigit(c) || c == '_' ? c : '-');
  return name.empty() ? "log" : name;
}

void uniqueReportNames(std::vector<std::string>& names) {
  std::set<std::string> taken;
  for (std::string& name : names) {
    if (taken.insert(capitals(name)).second) continue;
    // Names made here enter the set too, so a later name cannot repeat them: A, A, A-2 become A,
    // A-2, A-2-2.
    for (int n = 2;; ++n) {
      const std::string next = name + "-" + std::to_string(n);
      if (taken.insert(capitals(next)).second) {
        name = next;
        break;
      }
    }
  }
}

std::string_view verdictWords(Verdict verdict, bool plural) {
  switch (verdict) {
    case Verdict::kConfirmed:
      return "confirmed";
    case Verdict::kBustedExchange:
      return plural ? "busted exchanges" : "busted exchange";
    case Verdict::kBustedCall:
      return plural ? "busted calls" : "busted call";
    case Verdict::kNotInLog:
      return plural ? "NILs" : "NIL";
    case Verdict::kUnique:
      return plural ? "uniques" : "unique";
    case Verdict::kUnchecked:
      return "unchecked";
    case Verdict::kDupe:
      return plural ? "dupes" : "dupe";
  }
  return "?";
}

}  // namespace qvn::compare
