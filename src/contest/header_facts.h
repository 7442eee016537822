// The log's header as the run keeps it: the values of the header keywords, the flags drawn from
// them, the dupe-rule flags of the first record, and the contest decisions of the current name.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/fixed_text.h"

namespace qvn {

// kStewPerry: --modern, the grid squares of the published layout, or a signal report first;
// kGeneral: --modern, any contest outside the table (sent and received halves of the fields).
enum class Layout {
  kNone,
  kSweepstakes,
  kSignalReport,
  kNaqp,
  kFieldDay,
  kNaSprint,
  kStewPerry,
  kGeneral
};

// The per-record decisions: the row of the contest table (contest/contest.h) for the contest
// name, found once for the name and again whenever a header line changes it; and whether the
// category is a mixed one, worked out whenever a header line sets the category.
struct ContestRow;
struct RecordDecisions {
  FixedText<64> name;               // the name the row was found for
  const ContestRow* row = nullptr;  // none before the first record
  Layout layout = Layout::kNone;    // the row's exchange layout, read by every record
  bool mixed = false;               // the category names MIXED (the empty one does not)
};

struct HeaderFacts {
  FixedText<64> contestname, category, categoryTx;
  FixedText<32> callsign;
  FixedText<99> operators;  // at most 98 characters: the last OPERATORS: line's value
  // Every call of every OPERATORS: line, in order, once each, separated by a space (a call that
  // no longer fits is left out); and how many such lines the header has.
  FixedText<1024> operatorcalls;
  int operatorlines = 0;
  FixedText<256> buffer;  // the ARRL-SECTION: value while it is compared
  bool modern = false;    // --modern: names and categories as today's logs write them
  int cabversion = 2;     // 3 once a Cabrillo-3 category keyword has been read
  int singleop = 0, multi2 = 0, arrlsectionisdx = 0;
  int multiband = 0, multimode = 0;  // the dupe-rule flags, set at the first QSO: record
  bool modemixed = false;            // --modern: CATEGORY-MODE: MIXED
  FixedText<24> categorykeyword;     // --modern: the header keyword that gave the category
  bool generalnoted = false;         // --modern: the general layout's note has been said
  std::uint64_t contestlineat = 0;   // 1 + where the CONTEST: line in effect begins; 0: none
  mutable RecordDecisions decisions;
};

// The operators as the document and the page show them: the value of the one OPERATORS: line
// (or empty), or, when the header has several, every call of them all in order, once each.
inline std::string_view operatorsShown(const HeaderFacts& h) {
  return h.operatorlines > 1 ? h.operatorcalls.view() : h.operators.view();
}

}  // namespace qvn
