// The "Before You Submit" section of the text report: what a log checker will find in the log,
// by kind, with the QSO points each finding costs, printed from the findings of the checks.
#include "report/checks_section.h"

#include <string>

namespace qvn {

namespace {

using checks::Finding;
using checks::Kind;

// A text of the log as the section prints it: each control character as '?', so that no byte
// of the log moves the columns or drives a terminal.
std::string shown(std::string_view text) {
  // A copy is edited, so the log's own text stays as it was read. Each replaced character gives
  // exactly one '?', which keeps the length and with it the column padding.
  std::string s(text);
  for (char& c : s) {
    // Where plain char is signed, a byte of 0x80 or above is negative and would pass the test
    // below 0x20. The cast keeps such bytes, as in UTF-8 letters, unchanged.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) c = '?';
  }
  return s;
}

// The section's width: the summary's columns, 49 + 10 + 10 + 12.
constexpr const char* kRule =
    "---------------------------------------------------------------------------------\n";

void writeSummary(Sink& r, const checks::LogChecks& c) {
  r.out("Check                                              Findings      QSOs  QSO points\n");
  r.text(kRule);
  // The sums run over kinds, so a QSO with findings of two kinds adds 2 to the QSOs total.
  std::int64_t findings = 0, qsos = 0, cost = 0;
  for (int k = 0; k < checks::kKinds; ++k) {
    const checks::KindTotals& t = c.totals(static_cast<Kind>(k));
    if (t.found == 0) continue;
    // The name is held as a std::string because %s needs a terminated text.
    const std::string name(checks::kindName(static_cast<Kind>(k)));
    r.out("%-49s %9lld %9lld %11lld\n", name.c_str(), static_cast<long long>(t.found),
          static_cast<long long>(t.qsos), static_cast<long long>(t.cost));
    findings += t.found;
    qsos += t.qsos;
    cost += t.cost;
  }
  r.text(kRule);
  r.out("%-49s %9lld %9lld %11lld\n", "Total", static_cast<long long>(findings),
        static_cast<long long>(qsos), static_cast<long long>(cost));
  r.out("QSO points: what the checker's action takes from the claimed QSO points; one QSO\n");
  r.out("may be in findings of more than one kind.\n");
}

void writeFinding(Sink& r, const Finding& f) {
  // A finding with no line number of its own, 0 or below, gets the word "header" in the same seven
  // columns.
  if (f.line > 0) {
    r.out("%7d  ", f.line);
  } else {
    r.out("%7s  ", "header");
  }
  const std::string time = checks::timeText(f.minute);
  const std::string call = shown(f.call.view());
  // The star is added before padding, so it uses one of the nine columns of the action. The note
  // that explains it is printed by writeChecksSection, above the lists.
  const std::string action = std::string(checks::actionName(f.action)) + (f.unsettled ? "*" : "");
  const std::string what = shown(checks::findingText(f));
  r.out("%-15s  %-15s  %-9s  %7lld  %s\n", time.c_str(), call.c_str(), action.c_str(),
        static_cast<long long>(f.cost), what.c_str());
}

// Takes the findings of all kinds and picks out its own, so the rows keep the order of the list
// handed in.
void writeKind(Sink& r, const checks::LogChecks& c, Kind kind, std::span<const Finding> findings) {
  const checks::KindTotals& t = c.totals(kind);
  const std::string name(checks::kindName(kind));
  r.out("\n%s: %lld %s\n", name.c_str(), static_cast<long long>(t.found),
        t.found == 1 ? "finding" : "findings");
  r.out("   Line  Time             Call             Action      Points  What\n");
  r.text(kRule);
  std::int64_t listed = 0;
  for (const Finding& f : findings) {
    if (f.kind != kind) continue;
    // Tested after the kind, so only rows of this kind use up the limit. With 1003 found, 1000 are
    // listed and the last line says "... and 3 more".
    if (listed == kListedFindingsPerKind) break;
    writeFinding(r, f);
    ++listed;
  }
  if (t.found > listed) r.out("... and %lld more\n", static_cast<long long>(t.found - listed));
}

}  // namespace

void writeRunChecksSection(Sink& r, const RunChecks& c) {
  // The checks are tested first: the state is looked at only to choose the reason why there are
  // none.
  if (c.checks) {
    writeChecksSection(r, *c.checks);
    return;
  }
  r.out("\n");
  r.out("----------------------- B e f o r e   Y o u   S u b m i t -----------------------\n");
  r.out(c.state == ChecksState::kNoScore
            ? "The checks go by the contest's scoring rules, and no score was worked out (see the\n"
              "claimed score's section of --score): nothing was checked.\n"
            : "The log holds no QSO to check.\n");
}

void writeChecksSection(Sink& r, const checks::LogChecks& c) {
  r.out("\n");
  r.out("----------------------- B e f o r e   Y o u   S u b m i t -----------------------\n");
  r.out("What a log checker will find in this log, or is likely to find.\n");
  const checks::PeriodTaken& p = c.period();
  if (p.known) {
    r.out("Contest period taken: %s - %s UTC, the weekend of %lld of the %lld QSOs.\n",
          checks::timeText(p.first).c_str(), checks::timeText(p.last).c_str(),
          static_cast<long long>(p.qsosInWeekend), static_cast<long long>(c.qsos()));
  }
  // Summed from the same totals that writeSummary and the loop over writeKind test, so "No
  // findings." appears exactly when both would have no kind to print.
  std::int64_t found = 0;
  for (int k = 0; k < checks::kKinds; ++k) found += c.totals(static_cast<Kind>(k)).found;
  if (found == 0) {
    r.out("No findings.\n");
    return;
  }
  r.out("\n");
  writeSummary(r, c);
  if (c.row() != nullptr) {
    // A penalty of 1 prints "1 time more", 2 prints "2 times more"; the penalty comes on top of
    // the QSO's own points.
    if (c.bustPenalty() > 0) {
      r.out("A busted call costs its QSO points and %d time%s more%s.\n", c.bustPenalty(),
            c.bustPenalty() == 1 ? "" : "s", c.bustUnsettled() ? " (unsettled)" : "");
    } else {
      r.out("A busted call costs its QSO points%s.\n",
            c.bustUnsettled() ? " (unsettled: no penalty is taken beyond them)" : "");
    }
  }
  // Looks through all findings, also those beyond the listing limit of their kind.
  bool unsettled = false;
  for (const Finding& f : c.findings()) unsettled = unsettled || f.unsettled;
  if (unsettled) r.out("* the rule behind the action or its cost is unsettled.\n");
  if (c.callsPastCap() > 0) {
    r.out("%lld QSOs of calls past the first %d were left out of the checks of calls.\n",
          static_cast<long long>(c.callsPastCap()), checks::LogChecks::kMaxCalls);
  }
  const std::span<const Finding> findings = c.findings();
  // Kinds are walked by number, as in the summary, so the lists follow the order of its rows.
  for (int k = 0; k < checks::kKinds; ++k) {
    if (c.totals(static_cast<Kind>(k)).found > 0) writeKind(r, c, static_cast<Kind>(k), findings);
  }
}

}  // namespace qvn
