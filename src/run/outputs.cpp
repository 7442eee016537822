// The extra outputs and the closing step. A file that could not be written whole leaves any
// older file of its name as it was, and the run fails: then none is put in place.
#include "run/outputs.h"

#include <cstdio>

#include "export/document.h"
#include "export/html_report.h"
#include "export/log_view.h"
#include "reader/header.h"
#include "run/driver.h"
#include "run/file_names.h"

namespace qvn {

namespace {

// A problem's console message, its record and contest line read back from the log.
std::string messageOf(const RunModel& m, TextFile& log, const Problem& p) {
  std::string piece, contest;
  constexpr int kPiece = static_cast<int>(kRecordBytes) - 1;
  if (p.kind == ProblemKind::kFieldError || p.kind == ProblemKind::kTimeOutOfSequence)
    log.readPieceAgain(p.pieceAt, kPiece, piece);
  if (p.contestAt != 0) {
    std::string line;
    if (log.readPieceAgain(p.contestAt - 1, kPiece, line)) contest = contestNameOfLine(line);
  }
  return problemMessage(p, {piece, contest, m.facts.cabfilename});
}

bool writeDocument(ExtraOutput& extra, const Document& document) {
  std::FILE* f = extra.file->stream();
  const std::string text = documentText(document);
  return std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0;
}

bool writePage(ExtraOutput& extra, const RunModel& m, const RunEnd& end, OutputFile& reportFile,
               const ReportText& reportText) {
  std::FILE* f = extra.file->stream();
  bool unread = false;  // a read of the report's file failed: the page would lack it
  const ReportReader report = [&](std::size_t offset, char* into, std::size_t size) {
    std::size_t got = 0;
    if (reportText.copied) {
      const std::string& copy = reportText.copy;
      return offset < copy.size() ? copy.copy(into, size, offset) : got;
    }
    if (!reportFile.readBack(reportText.from + offset, into, size, got)) unread = true;
    return got;
  };
  FileSink page(f);  // the page passes on whole blocks
  writeHtmlReport(page, m, end, report);
  return page.finish() && !unread && std::fflush(f) == 0;
}

// The output kinds: the option that asks for each, as its name is given.
struct OutputKindRow {
  OutputKind kind;
  std::string Options::*name;
};
constexpr OutputKindRow kOutputKinds[] = {{OutputKind::kDocument, &Options::json},
                                          {OutputKind::kPage, &Options::html}};

}  // namespace

// A file that could not be written whole leaves any older file of its name as it was, and the
// run fails: then none of them is put in place, so no file claims a run that did not end well.
int closingStep(const RunModel& m, const RunPlace& place, TextFile& log, RunOutputs& out,
                int status) {
  Sink& console = place.console.out;
  const std::string* failed = out.report.finish() ? nullptr : &m.facts.outfilename;
  if (!failed && !out.extras.empty()) {
    const RunEnd end{status, [&](const Problem& p) { return messageOf(m, log, p); }};
    for (ExtraOutput& extra : out.extras) {
      const bool written = extra.kind == OutputKind::kDocument
                               ? writeDocument(extra, runDocument(m, end))
                               : writePage(extra, m, end, out.reportFile, out.reportText);
      if (!written) {
        failed = &extra.name;
        break;
      }
    }
  }
  log.close();
  if (!failed && !out.reportFile.commit()) failed = &m.facts.outfilename;
  for (ExtraOutput& extra : out.extras) {
    if (!failed && !extra.file->commit()) failed = &extra.name;
  }
  if (failed) {
    console.out("\nError: Can't write %s.\n", failed->c_str());
    return kStatusNoFile;
  }
  console.out("\n\nDone\n");
  return status;
}

bool openExtraOutputs(const RunPlace& place, const Options& options, const LogFacts& names,
                      std::vector<ExtraOutput>& extras) {
  Sink& console = place.console.out;
  for (const OutputKindRow& row : kOutputKinds) {
    const std::string& name = options.*row.name;
    if (name.empty()) continue;
    if (refusedReportName(place, names.cabfilename, name) ||
        sameFile(place, names.outfilename, name) ||
        (!extras.empty() && sameFile(place, extras.front().name, name))) {
      console.out("\nUse a different output Filename.\n");
      return false;
    }
    std::unique_ptr<OutputFile> file = place.files.create(place.path(name));
    if (!file) {
      console.out("\nError: Can't open %s.\n", name.c_str());
      return false;
    }
    extras.push_back(ExtraOutput{name, std::move(file), row.kind});
  }
  return true;
}

}  // namespace qvn
