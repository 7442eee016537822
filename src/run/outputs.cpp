// The outputs of a run and the closing step. A file that could not be written whole leaves any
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

// What an output beside the report is written from at the closing step.
struct Closing {
  const RunModel& model;
  const RunEnd& end;
  OutputFile& reportFile;
  const ReportText& reportText;
};

bool writeDocument(Output& output, const Closing& c) {
  std::FILE* f = output.file->stream();
  FileSink text(f, true);  // in whole blocks: the text of ten million left-out lines is large
  writeDocumentText(text, runDocument(c.model, c.end));
  return text.finish() && std::fflush(f) == 0;
}

bool writePage(Output& output, const Closing& c) {
  std::FILE* f = output.file->stream();
  bool unread = false;  // a read of the report's file failed: the page would lack it
  const ReportText& reportText = c.reportText;
  const ReportReader report = [&](std::size_t offset, char* into, std::size_t size) {
    std::size_t got = 0;
    if (reportText.copied) {
      const std::string& copy = reportText.copy;
      return offset < copy.size() ? copy.copy(into, size, offset) : got;
    }
    if (!c.reportFile.readBack(reportText.from + offset, into, size, got)) unread = true;
    return got;
  };
  FileSink page(f);  // the page passes on whole blocks
  writeHtmlReport(page, c.model, c.end, report);
  return page.finish() && !unread && std::fflush(f) == 0;
}

// The table of output kinds: the option that names each (none for the report, the run's second
// name), and how it is written at the closing step (the report is written as the log is read).
// A kind of output to come is a row here, and joins the checks of the names, the whole-or-
// nothing writing and the putting in place of every other.
struct OutputKindRow {
  OutputKind kind;
  std::string Options::*name;
  bool (*write)(Output&, const Closing&);
};
constexpr OutputKindRow kOutputKinds[] = {{OutputKind::kReport, nullptr, nullptr},
                                          {OutputKind::kDocument, &Options::json, writeDocument},
                                          {OutputKind::kPage, &Options::html, writePage}};

const OutputKindRow& rowOf(OutputKind kind) {
  for (const OutputKindRow& row : kOutputKinds) {
    if (row.kind == kind) return row;
  }
  return kOutputKinds[0];
}

// The names of the files put in place, for the message of a rename that failed after them.
std::string namesOf(const std::vector<Output>& outputs, std::size_t count) {
  std::string names;
  for (std::size_t i = 0; i < count; ++i) names += (i == 0 ? "" : ", ") + outputs[i].name;
  return names;
}

// Puts every output in place, in order. False, with the message, at the first that fails.
bool putInPlace(Sink& console, std::vector<Output>& outputs) {
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    if (outputs[i].file->putInPlace()) continue;
    console.out("\nError: Can't write %s.\n", outputs[i].name.c_str());
    if (i > 0) console.out("These files are new: %s.\n", namesOf(outputs, i).c_str());
    return false;
  }
  return true;
}

}  // namespace

std::vector<Output> outputsAskedFor(const Options& options, const std::string& reportName) {
  std::vector<Output> outputs;
  for (const OutputKindRow& row : kOutputKinds) {
    const std::string& name = row.name ? options.*row.name : reportName;
    if (!name.empty()) outputs.push_back(Output{row.kind, name, nullptr});
  }
  return outputs;
}

bool takesStandardOutput(const RunPlace& place, const std::vector<Output>& outputs) {
  for (const Output& o : outputs) {
    if (place.files.identify(place.path(o.name)).descriptor == 1) return true;
  }
  return false;
}

bool openOutputs(const RunPlace& place, const LogFacts& names, std::vector<Output>& outputs) {
  Sink& console = place.console.out;
  std::vector<FileIdentity> taken;  // of the outputs checked so far
  for (const Output& o : outputs) {
    const FileIdentity id = place.files.identify(place.path(o.name));
    if (id.descriptor >= 0 && !id.exists) {
      console.out("\nError: Can't open %s.\n", o.name.c_str());
      return false;
    }
    bool refused = refusedReportName(place, names.cabfilename, o.name);
    for (const FileIdentity& other : taken) refused = refused || sameFile(id, other);
    if (refused) {
      console.out("\nUse a different output Filename.\n");
      return false;
    }
    taken.push_back(id);
  }
  for (Output& o : outputs) {
    o.file = place.files.create(place.path(o.name));
    if (!o.file) {
      console.out("\nError: Can't open %s.\n", o.name.c_str());
      return false;
    }
  }
  return true;
}

int closingStep(const RunModel& m, const RunPlace& place, TextFile& log, RunOutputs& out,
                int status) {
  Sink& console = place.console.out;
  // A log that could not be read leaves every older file as it was: its message is shown.
  if (m.problems.stop && m.problems.stop->kind == ProblemKind::kUnreadableLog) {
    log.close();
    return kStatusNoFile;
  }
  const std::string* failed = out.report.finish() ? nullptr : &m.facts.outfilename;
  if (!failed) {
    const RunEnd end{status, [&](const Problem& p) { return messageOf(m, log, p); }};
    const Closing closing{m, end, out.reportFile, out.reportText};
    for (Output& o : out.outputs) {
      const OutputKindRow& row = rowOf(o.kind);
      if (row.write && !row.write(o, closing)) {
        failed = &o.name;
        break;
      }
    }
  }
  log.close();
  // Every output written whole before the first is put in place.
  for (Output& o : out.outputs) {
    if (!failed && !o.file->finish()) failed = &o.name;
  }
  if (failed) {
    console.out("\nError: Can't write %s.\n", failed->c_str());
    return kStatusNoFile;
  }
  // A closed console or a signal now ends the run before any file is new; from the first rename
  // on, nothing ends it.
  console.flush();
  place.files.holdSignals();
  if (!putInPlace(console, out.outputs)) return kStatusNoFile;
  console.out("\n\nDone\n");
  return status;
}

}  // namespace qvn
