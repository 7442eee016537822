// The files a run writes, the report and those beside it, in one table of output kinds; their
// names checked before any is made, and the closing step that puts them all in place, or none.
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

// The outputs of a run, in the order they are written and put in place: the report, then the
// run's document (--json) and the HTML report (--html). A kind is declared by its row in the
// table of output kinds (outputs.cpp): its option and how it is written.
enum class OutputKind { kReport, kDocument, kPage };

struct Output {
  OutputKind kind = OutputKind::kReport;
  std::string name;  // as given
  std::unique_ptr<OutputFile> file;
};

// The outputs the run was asked for, the report first (named by the run's second name), each
// not yet made.
std::vector<Output> outputsAskedFor(const Options& options, const std::string& reportName);

// True when one of the named outputs is the process's standard output: the console text then
// goes to standard error.
bool takesStandardOutput(const RunPlace& place, const std::vector<Output>& outputs);

// Checks every name before any output is made: refused ("Use a different output Filename.")
// when two outputs name one file, or one names the log or the country file, in any spelling and
// whether or not it exists; "Can't open" for a name of a descriptor that is not open. Then
// makes each output ("Can't open" for one that cannot be made). False, with the message on the
// console, when a name is refused or an output cannot be made.
bool openOutputs(const RunPlace& place, const LogFacts& names, std::vector<Output>& outputs);

// The report's text after its banner, as the HTML report shows it: read back from the report's
// file, or, where that file cannot be read back, a copy kept as the report was written.
struct ReportText {
  std::size_t from = 0;  // the first byte after the banner
  bool copied = false;
  std::string copy;  // the text after the banner, when copied
};

// What the closing step puts in place: the report, as written, and every output (the report's
// file first).
struct RunOutputs {
  FileSink& report;
  OutputFile& reportFile;
  const ReportText& reportText;
  std::vector<Output>& outputs;
};

// Writes every output beside the report, checks that each was written whole, and then puts
// them in place one after another, the console text flushed before the first and the ending
// signals held off from then on; "Done" follows the last. Nothing is put in place when one
// could not be written, or the log could not be read. If a rename still fails, the console
// says which files are new. Closes the log (whose pieces the problems' messages are read back
// from). Returns the run's exit status.
int closingStep(const RunModel& m, const RunPlace& place, TextFile& log, RunOutputs& outputs,
                int status);

}  // namespace qvn
