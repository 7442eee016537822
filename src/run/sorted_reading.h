// --modern: a log whose QSO: records are out of time order is read again, its records sorted by
// date and time, into a fresh model: nothing of the first reading stays but what it showed.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/console.h"
#include "base/output_file.h"
#include "base/text_file.h"
#include "reader/run_model.h"
#include "run/outputs.h"
#include "run/place.h"
#include "run/reading_loop.h"

namespace qvn {

// What the sorted reading replaces: the model (a fresh one, made by newModel, takes its place),
// the log (it then reads the sorted text, which sortedText keeps for as long), and the report
// begun, which is started again from its start by startReport.
struct SortedRestart {
  std::unique_ptr<RunModel>& model;
  TextFile& log;
  std::string& sortedText;
  FileSink& report;
  OutputFile& reportFile;
  ReportText& reportText;
  std::function<std::unique_ptr<RunModel>()> newModel;
  std::function<void()> startReport;
  // --qsos: the rows written so far, dropped and begun again from the header (false when the
  // file cannot be started again); and where the sorted reading writes its rows.
  std::function<bool()> restartQsoRows = nullptr;
  Sink* qsoRows = nullptr;
};

// How the sorted reading went: the reading loop's end; or a stop before it could begin (the
// log could not be read again or is too large: the model's stop problem says which); or the
// report could not be started again (said on the console).
struct SortedOutcome {
  enum class Kind { kRead, kStopped, kCannotRestart } kind = Kind::kRead;
  LoopEnd end = LoopEnd::kLogRead;
};

// Says on the console that the log is read again, reads its whole text again, sorts it and
// reads it into the fresh model.
SortedOutcome readSorted(const RunPlace& place, SortedRestart& restart);

}  // namespace qvn
