// Fuzz target: one whole run of qvn-compare --cross-check, in process, on one to four logs made
// from the input, with its outputs and options chosen by the input too; every file in memory.
//
// Input layout:
//   byte 0  bit 0  a small country file cty.dat beside the logs (the score's, for CQ-WW, ...)
//           bit 1  --json summary.json
//           bit 2  --html summary.html (and, with --out, a page per log)
//           bit 3  --csv summary.csv
//           bit 4  --out reports
//           bit 5  --threads 1 (else 3)
//           bit 6  --any-contest
//           bit 7  --calls calls.txt (a few known calls) and --window 10
//   rest    the logs, split at NULs, at most four; a fifth part and later ones are left out
//
// Every run must end with status 0 or 3 (the files are there and the command line is right, so
// 1 and 2 cannot happen). The summary document must parse, list every log given, and hold a
// row for each log checked whose counts add up to its QSOs and whose checked score is no more
// than its raw one, and the raw one itself when the check removed none of its QSOs; each log's
// report document must parse and repeat its row, its text and page must be there, and every
// page must pass checkHtml and hold its Content Security Policy; the CSV table must have a
// header row and a row per log checked.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "base/console.h"
#include "base/memory_files.h"
#include "compare_fuzz_support.h"
#include "compare_run.h"
#include "html_check.h"

namespace {

constexpr const char* kCountryFile = qvn::fuzz::kSmallCountryFile;

[[noreturn]] void fail(const char* what, const std::string& detail) {
  qvn::fuzz::failProperty("cross_check_fuzz", what, detail);
}

std::size_t count(std::string_view text, std::string_view what) {
  return qvn::fuzz::countOf(text, what);
}

void checkPage(const std::string& page) {
  const qvn::fuzz::HtmlCheck check = qvn::fuzz::checkHtml(page);
  if (!check.ok) fail(check.why.c_str(), page);
  if (page.find("http-equiv=\"Content-Security-Policy\"") == std::string::npos)
    fail("no Content Security Policy", page);
}

nlohmann::json parsed(const std::string& text, const char* what) {
  nlohmann::json d = nlohmann::json::parse(text, nullptr, false);
  if (d.is_discarded()) fail(what, text);
  return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t choice = data[0];
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<std::string_view> parts = qvn::fuzz::partsAtNuls(rest, 4);

  qvn::MemoryFiles files;
  std::vector<std::string> args{"--cross-check"};
  if (choice & 1) files.add("cty.dat", kCountryFile);
  if (choice & 2) args.insert(args.end(), {"--json", "summary.json"});
  if (choice & 4) args.insert(args.end(), {"--html", "summary.html"});
  if (choice & 8) args.insert(args.end(), {"--csv", "summary.csv"});
  if (choice & 16) args.insert(args.end(), {"--out", "reports"});
  args.insert(args.end(), {"--threads", choice & 32 ? "1" : "3"});
  if (choice & 64) args.push_back("--any-contest");
  if (choice & 128) {
    files.add("calls.txt", "# known calls\nK1ZZ\nDL1ABC\nW1AW\n");
    args.insert(args.end(), {"--calls", "calls.txt", "--window", "10"});
  }
  const char* names[] = {"a.cbr", "b.cbr", "c.cbr", "d.cbr"};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    files.add(names[i], parts[i]);
    args.push_back(names[i]);
  }

  qvn::StringSink out, err;
  qvn::compare::CompareIo io{out, err, false, files, "."};
  const int status = qvn::compare::runCompare(args, io);
  if (status != qvn::compare::kStatusCompared && status != qvn::compare::kStatusLeftOut)
    fail("a status other than 0 or 3", std::to_string(status) + "\n" + err.text);
  if (out.text.rfind("Cross-check of ", 0) != 0) fail("no summary", out.text);

  std::size_t checked = parts.size();
  if (const std::string* doc = files.written("summary.json")) {
    const nlohmann::json d = parsed(*doc, "the summary document does not parse");
    if (d["logs"].size() != parts.size()) fail("the document does not list every log", *doc);
    checked = d["table"].size();
    if ((status == qvn::compare::kStatusCompared) != (checked == parts.size()))
      fail("the status and the logs checked disagree", *doc);
    for (const nlohmann::json& row : d["table"]) {
      std::uint64_t sum = 0;
      for (const auto& [kind, n] : row["counts"].items()) sum += n.get<std::uint64_t>();
      if (sum != row["qsos"].get<std::uint64_t>()) fail("the counts are not the QSOs", *doc);
      const nlohmann::json& score = row["score"];
      if (!score["raw"].is_null()) {
        const std::int64_t raw = score["raw"]["score"], mine = score["checked"]["score"];
        if (mine > raw) fail("a checked score above the raw one", *doc);
        if (score["checked"]["removed"] == 0 && mine != raw)
          fail("nothing removed, and the checked score is not the raw one", *doc);
      }
      if (!(choice & 16)) continue;
      const std::string base = "reports/" + row["report"].get<std::string>();
      const std::string* report = files.written(base + ".json");
      if (!report || !files.written(base + ".txt")) fail("a report is missing", base);
      if (parsed(*report, "a report does not parse")["log"] != row)
        fail("a report's row is not the summary's", *report);
      if (choice & 4) {
        const std::string* page = files.written(base + ".html");
        if (!page) fail("a report's page is missing", base);
        checkPage(*page);
      }
    }
  } else if (choice & 2) {
    fail("no document", err.text);
  }
  if (const std::string* page = files.written("summary.html")) {
    checkPage(*page);
  } else if (choice & 4) {
    fail("no page", err.text);
  }
  if (const std::string* csv = files.written("summary.csv")) {
    if (csv->rfind("Call,Claimed,", 0) != 0) fail("the table has no header row", *csv);
    // A row ends with CR LF; a quoted field holds no line end here (calls and names are cut at
    // the line), so the rows are the header and the logs checked.
    if ((choice & 2) && count(*csv, "\r\n") != checked + 1)
      fail("the table's rows are not the logs checked", *csv);
  } else if (choice & 8) {
    fail("no table", err.text);
  }
  return 0;
}
