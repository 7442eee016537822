// The extra outputs and the closing step. A file that could not be written whole leaves any
// older file of its name as it was, and the run fails: then none is put in place.
#include "run/outputs.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "report/document.h"
#include "report/html_report.h"
#include "run/driver.h"
#include "run/file_names.h"

namespace qvn {

namespace {

// Writes the document's text, or the HTML page as it is built.
bool writeExtra(ExtraOutput& extra, const Run& run, const nlohmann::ordered_json& document,
                OutputFile& reportFile, const ReportText& reportText) {
  std::FILE* f = extra.file->stream();
  if (extra.html) {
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
    writeHtmlReport(page, document, MinuteTimeline(run.s), report);
    return page.finish() && !unread && std::fflush(f) == 0;
  }
  const std::string text = documentText(run, document);
  return std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0;
}

}  // namespace

// A file that could not be written whole leaves any older file of its name as it was, and the
// run fails: then none of them is put in place, so no file claims a run that did not end well.
int closingStep(Run& run, TextFile& log, FileSink& report, const ReportText& reportText,
                OutputFile& file, std::vector<ExtraOutput>& extras, int status,
                const Options& options) {
  log.close();
  const std::string* failed = report.finish() ? nullptr : &run.s.facts.outfilename;
  if (!failed && !extras.empty()) {
    // One document for both: the JSON text and the page are drawn from it.
    const nlohmann::ordered_json document = runDocument(run, {status, options.minBreak});
    for (ExtraOutput& extra : extras) {
      if (!writeExtra(extra, run, document, file, reportText)) {
        failed = &extra.name;
        break;
      }
    }
  }
  if (!failed && !file.commit()) failed = &run.s.facts.outfilename;
  for (ExtraOutput& extra : extras) {
    if (!failed && !extra.file->commit()) failed = &extra.name;
  }
  if (failed) {
    run.con().out("\nError: Can't write %s.\n", failed->c_str());
    return kStatusNoFile;
  }
  run.con().out("\n\nDone\n");
  return status;
}

bool openExtraOutputs(Run& run, const Options& options, std::vector<ExtraOutput>& extras) {
  for (const auto& [name, html] : {std::pair{options.json, false}, std::pair{options.html, true}}) {
    if (name.empty()) continue;
    if (refusedReportName(run, name) || sameFile(run, run.s.facts.outfilename, name) ||
        (!extras.empty() && sameFile(run, extras.front().name, name))) {
      run.con().out("\nUse a different output Filename.\n");
      return false;
    }
    std::unique_ptr<OutputFile> file = run.fs.create(resolvePath(run, name));
    if (!file) {
      run.con().out("\nError: Can't open %s.\n", name.c_str());
      return false;
    }
    extras.push_back(ExtraOutput{name, std::move(file), html});
  }
  return true;
}

}  // namespace qvn
