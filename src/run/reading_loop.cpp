// The reading loop: a piece of the log at a time, its keyword, the header lines, the first-
// record checks and each QSO: record; a record that fails ends the reading or is left out.
#include "run/reading_loop.h"

#include <algorithm>
#include <string>

#include "accounting/tallies.h"
#include "contest/contest.h"
#include "export/qso_rows.h"
#include "geography/ctyfile.h"
#include "reader/call_position.h"
#include "reader/header.h"
#include "reader/qso.h"
#include "run/progress.h"
#include "run/score_setup.h"

namespace qvn {

namespace {

// Writes nothing: the console of the header lines of a log read again sorted.
class NoSink : public Sink {
 public:
  void write(const char*, std::size_t) override {}
};

// A problem of the record being read, found where the record lies in the log.
Problem problemOfRecord(const RunModel& m, Problem p) {
  p.line = m.facts.line;
  p.pieceAt = m.record.pieceat;
  p.contestAt = m.header.contestlineat;
  return p;
}

// A problem that names no field: the record's line and where it lies.
Problem problemAt(const RunModel& m, ProblemKind kind) {
  Problem p;
  p.kind = kind;
  return problemOfRecord(m, p);
}

// The console text of a problem found while its record is in hand.
void showProblem(Sink& console, const RunModel& m, const Problem& p) {
  writeProblem(console, p,
               {m.record.cabrecord.data(), m.header.contestname.view(), m.facts.cabfilename});
}

// The first-record checks: contest, country file, category, dupe-rule flags. The country
// file's countries become the first keys of the country tally. A failed check gives the problem
// that stops the run.
std::optional<Problem> firstRecordChecks(RunModel& m, const RunPlace& place, Sink& console,
                                         Sink& report) {
  HeaderFacts& h = m.header;
  if (!supportedContest(h)) return problemAt(m, ProblemKind::kUnsupportedContest);
  noteGeneralLayout(h, report, console);
  seekReceivedCallPosition(m.record, h, place.files, place.path(m.facts.cabfilename));
  if (usesCountryFile(h)) {
    loadCountryFile(m.prefixes, place.files, place.workdir, console, report);
    seedCountryNames(m.tallies, m.prefixes);
  }
  if (!validCategory(h)) return problemAt(m, ProblemKind::kInvalidCategory);
  noteCategory(h, report, console);
  setDupeFlags(h);
  setUpRunScore(m, place, console);
  return std::nullopt;
}

// What a QSO: record may change before it fails: --keep-going puts it back, so that the line is
// left out of everything, the band, mode and time order of the next record included.
struct RecordStart {
  int band, vhfband, mode, qsorecords, timecompareswitch;
  unsigned lasttxtimeint;
  FixedText<16> lasttxdate;
};

RecordStart recordStart(const RunModel& m) {
  const QsoRecord& r = m.record;
  return {r.qso.band,          r.qso.vhfband,   r.qso.mode,  m.facts.qsorecords,
          r.timecompareswitch, r.lasttxtimeint, r.lasttxdate};
}

// --keep-going: the record is left out; its problem is kept for the report and the document,
// and shown on the console for the first kShownLeftOut lines only (and not again for a line
// whose message the first reading of a log read again sorted showed).
void leaveOut(RunModel& m, Sink& console, const RecordStart& start, const SortedReading* sorted) {
  const Problem problem = problemOfRecord(m, m.record.problem);
  m.problems.leftout.push_back(problem);
  const bool shownBefore =
      sorted && std::find(sorted->shownBefore.begin(), sorted->shownBefore.end(), problem.line) !=
                    sorted->shownBefore.end();
  if (m.problems.leftout.size() <= kShownLeftOut && !shownBefore) showProblem(console, m, problem);
  QsoRecord& r = m.record;
  r.qso.band = start.band;
  r.qso.vhfband = start.vhfband;
  r.qso.mode = start.mode;
  m.facts.qsorecords = start.qsorecords - 1;  // counted as it began
  r.timecompareswitch = start.timecompareswitch;
  r.lasttxtimeint = start.lasttxtimeint;
  r.lasttxdate = start.lasttxdate;
}

// Stops the reading with a problem: shown, and kept as the run's stop.
LoopEnd stop(RunModel& m, Sink& console, const Problem& problem) {
  showProblem(console, m, problem);
  m.problems.stop = problem;
  return LoopEnd::kFatal;
}

}  // namespace

LoopEnd readLog(RunModel& m, TextFile& log, const RunPlace& place, Sink& report,
                const SortedReading* sorted, Sink* qsoRows) {
  Sink& console = place.console.out;
  // Read again sorted, the header lines shown by the first reading are not shown again.
  NoSink none;
  Sink* echo = sorted ? static_cast<Sink*>(&none) : &console;
  QsoRecord& r = m.record;
  bool beginsLine = true;  // the next piece begins a line of the log
  for (;;) {
    r.pieceat = log.position();
    bool more = log.readPiece(r.cabrecord, static_cast<int>(kRecordBytes) - 1);
    if (log.failed()) return LoopEnd::kReadError;
    if (!more) return LoopEnd::kLogRead;  // a last piece without a line end is not processed
    if (beginsLine) {
      const int index = m.facts.linesread++;
      m.facts.line = sorted && index < static_cast<int>(sorted->lines.size())
                         ? sorted->lines[static_cast<std::size_t>(index)]
                         : index + 1;
    }
    beginsLine = log.endedLine();
    isolateKeyword(r);
    if (r.thiscabheader == "END-OF-LOG:") return LoopEnd::kLogRead;
    if (!(r.thiscabheader == "QSO:")) {
      if (r.thiscabheader == "QTC:") countQtcLine(m.score, r.cabrecord.data());
      if (r.thiscabheader == "X-QSO:") ++m.score.xQsoLines;
      handleHeaderRecord(r, m.header, m.facts, report, *echo);
      continue;
    }
    if (m.sheet.totaldscalls >= m.sheet.maxqsos)
      return stop(m, console, problemAt(m, ProblemKind::kCapacity));
    if (m.facts.qsorecords == 0) {
      // Read again sorted, the first-record checks show only a stop: the header of the sorted
      // text may differ from the one read first (a header line after the first QSO: record
      // moves before it).
      echo = &console;
      StringSink quiet;
      Sink& checks = sorted ? static_cast<Sink&>(quiet) : console;
      if (const std::optional<Problem> failed = firstRecordChecks(m, place, checks, report))
        return stop(m, console, *failed);
    }
    ++m.facts.qsorecords;
    if (m.facts.qsorecords % 100 == 0)
      showProgress(console, place.console.terminal, m.facts.qsorecords);
    r.qso.line = m.facts.line;
    RecordOutcome outcome;
    if (!m.reading.keepgoing) {
      outcome = readQsoRecord(r, m.header, m.reading, report);
      if (outcome == RecordOutcome::kFatal) return stop(m, console, problemOfRecord(m, r.problem));
    } else {
      const RecordStart start = recordStart(m);
      outcome = readQsoRecord(r, m.header, m.reading, report);
      if (outcome == RecordOutcome::kFatal) {
        leaveOut(m, console, start, sorted);
        continue;
      }
    }
    switch (outcome) {
      case RecordOutcome::kNext:
        countContact(r.qso, m.header, m.sheet, m.hours, m.tallies, m.prefixes, console, report);
        if (m.score.state == ScoreState::kScored) {
          scoreContact(m.score, r.cabrecord.data(), r.qso, m.sheet, m.hours, m.header);
          if (qsoRows) writeQsoRow(*qsoRows, m.score.lastLine);
          if (m.checks.state == ChecksState::kChecked) checkContact(m.checks, m.score, r.qso);
        }
        if (m.style.asked)  // run or S&P, for --json and --html
          feedOperatingStyle(m.style, r.cabrecord.data(), r.qso, m.sheet, m.hours, m.header);
        continue;
      case RecordOutcome::kFatal:  // taken above
        continue;
      case RecordOutcome::kOutOfOrder:
        return LoopEnd::kOutOfOrder;
      case RecordOutcome::kEndRead:
        return LoopEnd::kLogRead;
    }
  }
}

}  // namespace qvn
