// The sorted reading of --modern: the log's text read again whole, its QSO: lines sorted by date
// and time, and read by the same reading loop into a fresh model.
#include "run/sorted_reading.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "run/sorted_log.h"

namespace qvn {

SortedOutcome readSorted(const RunPlace& place, SortedRestart& restart) {
  Sink& console = place.console.out;
  RunModel& first = *restart.model;
  console.out(
      "\n--> The QSO records are out of time order: the log is read again, sorted by date and "
      "time.\n");
  ProblemKind failure = ProblemKind::kUnreadableLog;
  std::optional<std::string> text = logToSort(restart.log, failure);
  if (!text) {
    Problem stop;
    stop.kind = failure;
    writeProblem(console, stop, {{}, {}, first.facts.cabfilename});
    first.problems.stop = stop;
    return {SortedOutcome::Kind::kStopped};
  }
  restart.report.discard();
  restart.reportText.copy.clear();
  if (!restart.reportFile.restart()) {
    console.out("\nError: Can't write %s again from its start.\n", first.facts.outfilename.c_str());
    return {SortedOutcome::Kind::kCannotRestart};
  }
  std::vector<int> sortedLines;  // the log's number of each of its lines
  restart.sortedText = sortedLog(*text, sortedLines);
  text.reset();
  std::vector<int> shownBefore;  // left-out lines whose message is on the console already
  for (const Problem& p : first.problems.leftout) {
    if (shownBefore.size() < kShownLeftOut) shownBefore.push_back(p.line);
  }
  // A fresh model over the sorted text: nothing of the first reading stays.
  std::unique_ptr<RunModel> fresh = restart.newModel();
  fresh->facts.cabfilename = first.facts.cabfilename;
  fresh->facts.outfilename = first.facts.outfilename;
  fresh->reading.sorted = true;
  restart.model = std::move(fresh);
  restart.startReport();
  std::string& sorted = restart.sortedText;
  restart.log.open(fmemopen(sorted.data(), sorted.size(), "r"));
  const SortedReading again{sortedLines, shownBefore};
  return {SortedOutcome::Kind::kRead,
          readLog(*restart.model, restart.log, place, restart.report, &again)};
}

}  // namespace qvn
