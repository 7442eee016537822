// The files a run writes beside its report, the document and the HTML report, in one table of
// output kinds, and the closing step that puts them all in place, or none of them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/console.h"
#include "base/output_file.h"
#include "base/text_file.h"
#include "reader/run_model.h"
#include "run/options.h"
#include "run/place.h"

namespace qvn {

// The outputs beside the report, in the order they are written: the run's document (--json) and
// the HTML report (--html).
enum class OutputKind { kDocument, kPage };

struct ExtraOutput {
  std::string name;  // as given
  std::unique_ptr<OutputFile> file;
  OutputKind kind = OutputKind::kDocument;
};

// Opens the outputs asked for, beside the report: a name that names the log, the report or the
// country file is refused as a report name that names the log is. False, with the message on
// the console, when one is refused or cannot be created.
bool openExtraOutputs(const RunPlace& place, const Options& options, const LogFacts& names,
                      std::vector<ExtraOutput>& extras);

// The report's text after its banner, as the HTML report shows it: read back from the report's
// file, or, where that file cannot be read back, a copy kept as the report was written.
struct ReportText {
  std::size_t from = 0;  // the first byte after the banner
  bool copied = false;
  std::string copy;  // the text after the banner, when copied
};

// What the closing step puts in place: the report, as written, and the outputs beside it.
struct RunOutputs {
  FileSink& report;
  OutputFile& reportFile;
  const ReportText& reportText;
  std::vector<ExtraOutput>& extras;
};

// Puts the report, and the document and HTML report asked for, in place, then closes the log
// (whose pieces the problems' messages are read back from). Returns the run's exit status.
int closingStep(const RunModel& m, const RunPlace& place, TextFile& log, RunOutputs& outputs,
                int status);

}  // namespace qvn
