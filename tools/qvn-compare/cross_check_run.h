// The cross-check mode of qvn-compare: every log of a contest read on all cores, each QSO judged
// against the other logs, the checked scores, and the summary and per-log reports written.
#pragma once

#include "compare_run.h"

namespace qvn::compare {

// Runs qvn-compare --cross-check with its options (readCompareCommandLine gave them):
//  - each log that names a folder (io.listFolder) stands for the files in it; --calls FILE,
//    the summary's FILEs and the output folder are checked before any log is read: a FILE may
//    name no log, no country file, not the calls file and no other FILE, and the output folder
//    may not hold a log (status 2); a calls file that cannot be read, or an output folder that
//    cannot be made, is status 1;
//  - the logs are read in parallel as the comparison reads them (the score's country file once
//    for all), a log of another contest than the first log read left out (unless anyContest),
//    then cross-checked (CrossCheck, with the window), each log's checked score worked out
//    (checkedScoreOf);
//  - with --out DIR, a report per log checked, DIR/NAME.txt and DIR/NAME.json, and with
//    --html DIR/NAME.html too (reportNameOf, uniqueReportNames), each written whole or not at
//    all; a report name that a FILE names as well is refused before any is written (status 2);
//  - the summary as text on io.out, and --csv, --json and --html FILE as its table, document
//    and page, each written whole or not at all.
// Returns 0 when every log was checked, 3 when some were left out, 1 when a file could not be
// read or written (a log too), 2 for a refused name.
int crossCheckLogs(const CompareOptions& options, CompareIo& io);

}  // namespace qvn::compare
