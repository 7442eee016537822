// The files a run writes beside its report, the document and the HTML report, and the closing
// step that puts them all in place, or none of them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/console.h"
#include "base/output_file.h"
#include "base/run.h"
#include "base/text_file.h"
#include "run/options.h"

namespace qvn {

struct ExtraOutput {
  std::string name;  // as given
  std::unique_ptr<OutputFile> file;
  bool html = false;
};

// Opens the document and HTML report asked for, beside the report: a name that names the log,
// the report or the country file is refused as a report name that names the log is. False,
// with the message, when one is refused or cannot be created.
bool openExtraOutputs(Run& run, const Options& options, std::vector<ExtraOutput>& extras);

// The report's text after its banner, as the HTML report shows it: read back from the report's
// file, or, where that file cannot be read back, a copy kept as the report was written.
struct ReportText {
  std::size_t from = 0;  // the first byte after the banner
  bool copied = false;
  std::string copy;  // the text after the banner, when copied
};

// Closes the log and puts the report, and the document and HTML report asked for, in place.
// Returns the run's exit status.
int closingStep(Run& run, TextFile& log, FileSink& report, const ReportText& reportText,
                OutputFile& file, std::vector<ExtraOutput>& extras, int status,
                const Options& options);

}  // namespace qvn
