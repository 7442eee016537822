// The reading loop: a piece of the log at a time, its keyword, the header lines, the first-
// record checks and each QSO: record; a record that fails ends the reading or is left out.
#include "run/reading.h"

#include <algorithm>
#include <string>

#include "contest/contest.h"
#include "geography/ctyfile.h"
#include "reader/header.h"
#include "reader/qso.h"
#include "run/progress.h"

namespace qvn {

namespace {

// The first-record checks: contest, country file, category, dupe-rule flags. The country
// file's notices are kept for the run's document.
bool firstRecordChecks(Run& run, RecordingSink& console) {
  Store& s = run.s;
  if (!supportedContest(s)) {
    run.con().out("\nQVN does not support this contest: %s.\n", s.header.contestname.c_str());
    return false;
  }
  noteGeneralLayout(run);
  if (usesCountryFile(s)) {
    console.mark();
    loadCountryFile(run);
    s.prefixes.ctynotices.set(console.sinceMark());
    console.mark();
  }
  if (!validCategory(s)) {
    run.con().out("\nThis Cabrillo File does not contain a valid CATEGORY: statement.\n");
    return false;
  }
  noteCategory(run);
  setDupeFlags(s);
  return true;
}

// What a QSO: record may change before it fails: --keep-going puts it back, so that the line is
// left out of everything, the band, mode and time order of the next record included.
struct RecordStart {
  int band, vhfband, mode, qsorecords, timecompareswitch;
  unsigned lasttxtimeint;
  FixedText<16> lasttxdate;
};

RecordStart recordStart(const Store& s) {
  return {s.record.band,      s.record.vhfband,           s.record.mode,
          s.facts.qsorecords, s.record.timecompareswitch, s.record.lasttxtimeint,
          s.record.lasttxdate};
}

// --keep-going: the record in cabrecord is left out; its message is kept for the report and
// the document, and shown on the console for the first kShownLeftOut lines only.
// shownBefore: the lines whose message the first reading of a log read again sorted showed.
void leaveOut(Store& s, RecordingSink& console, const RecordStart& start,
              const std::vector<int>& shownBefore) {
  std::vector<LeftOutLine>& left = s.problems.leftout;
  left.push_back({s.facts.line, s.problems.stopcolumn, std::string(console.sinceMark())});
  const bool shown =
      std::find(shownBefore.begin(), shownBefore.end(), s.facts.line) != shownBefore.end();
  if (left.size() > kShownLeftOut || shown) {
    console.drop();
  } else {
    console.release();
  }
  s.record.band = start.band;
  s.record.vhfband = start.vhfband;
  s.record.mode = start.mode;
  s.facts.qsorecords = start.qsorecords - 1;  // counted as it began
  s.record.timecompareswitch = start.timecompareswitch;
  s.record.lasttxtimeint = start.lasttxtimeint;
  s.record.lasttxdate = start.lasttxdate;
  s.problems.stopcolumn = 0;
}

LoopEnd readLines(Run& run, RecordingSink& console, TextFile& log,
                  const std::vector<int>* sortedLines, const std::vector<int>& shownBefore) {
  Store& s = run.s;
  bool beginsLine = true;  // the next piece begins a line of the log
  for (;;) {
    bool more = log.readPiece(s.record.cabrecord, static_cast<int>(kRecordBytes) - 1);
    if (log.failed()) return LoopEnd::kReadError;
    if (!more) return LoopEnd::kLogRead;  // a last piece without a line end is not processed
    if (beginsLine) {
      const int index = s.facts.linesread++;
      s.facts.line = sortedLines && index < static_cast<int>(sortedLines->size())
                         ? (*sortedLines)[static_cast<std::size_t>(index)]
                         : index + 1;
    }
    beginsLine = log.endedLine();
    console.mark();
    isolateKeyword(s);
    if (s.record.thiscabheader == "END-OF-LOG:") return LoopEnd::kLogRead;
    if (!(s.record.thiscabheader == "QSO:")) {
      handleHeaderRecord(run);
      continue;
    }
    if (s.sheet.totaldscalls >= s.sheet.maxqsos) {
      run.con().out("\nSorry, QSO capacity for this PC has been exceeded.\n");
      return LoopEnd::kFatal;
    }
    if (s.facts.qsorecords == 0) {
      // Read again sorted, the first-record checks show only a stop: the header of the sorted
      // text may differ from the one read first (a header line after the first QSO: record
      // moves before it).
      console.mute(false);
      if (sortedLines) console.hold();
      if (!firstRecordChecks(run, console)) {
        console.release();
        return LoopEnd::kFatal;
      }
      console.drop();
    }
    ++s.facts.qsorecords;
    if (s.facts.qsorecords % 100 == 0) showProgress(run);
    console.mark();
    if (!s.reading.keepgoing) {
      const RecordOutcome outcome = readQsoRecord(run);
      if (outcome == RecordOutcome::kNext) continue;
      if (outcome == RecordOutcome::kFatal) return LoopEnd::kFatal;
      if (outcome == RecordOutcome::kOutOfOrder) return LoopEnd::kOutOfOrder;
      return LoopEnd::kLogRead;
    }
    const RecordStart start = recordStart(s);
    if (s.problems.leftout.size() >= kShownLeftOut || !shownBefore.empty()) console.hold();
    const RecordOutcome outcome = readQsoRecord(run);
    if (outcome == RecordOutcome::kFatal) {
      leaveOut(s, console, start, shownBefore);
      continue;
    }
    console.release();
    if (outcome == RecordOutcome::kOutOfOrder) return LoopEnd::kOutOfOrder;
    if (outcome == RecordOutcome::kEndRead) return LoopEnd::kLogRead;
  }
}

}  // namespace

LoopEnd readLog(Run& run, RecordingSink& console, TextFile& log,
                const std::vector<int>* sortedLines, const std::vector<int>& shownBefore) {
  // Read again sorted, the header lines shown by the first reading are not shown again: the
  // console is muted until the first QSO: record, and whatever ends the reading, also before
  // one, the console speaks again for the rest of the run.
  console.mute(sortedLines != nullptr);
  const LoopEnd end = readLines(run, console, log, sortedLines, shownBefore);
  console.mute(false);
  return end;
}

}  // namespace qvn
