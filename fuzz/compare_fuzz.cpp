// Fuzz target: one whole run of qvn-compare, in process, on two or three logs made from the
// input, with its outputs chosen by the input too; every file stays in memory.
//
// Input layout:
//   byte 0  bit 0  a small country file CTY.DAT beside the logs
//           bit 1  --json doc.json
//           bit 2  --html page.html
//           bit 3  --csv table.csv
//           bit 4  --threads 1 (else 2)
//   rest    the logs, split at NULs: the first part is yours, the second a rival's, a third
//           (when there is one) another rival's; a fourth and later parts are left out; with
//           one part only, the rival is the same text as yours
//
// Every run must end with status 0 or 3 (the logs are there and the command line is right,
// so 1 and 2 cannot happen); the text must name each log given; the JSON document must parse
// and agree with the text on the logs compared; the page must pass checkHtml and hold its
// Content Security Policy; the CSV table must have a header row and a row per compared log.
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
  qvn::fuzz::failProperty("compare_fuzz", what, detail);
}

std::size_t count(std::string_view text, std::string_view what) {
  return qvn::fuzz::countOf(text, what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t choice = data[0];
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<std::string_view> parts = qvn::fuzz::partsAtNuls(rest, 3);
  if (parts.size() == 1) parts.push_back(parts[0]);

  qvn::MemoryFiles files;
  std::vector<std::string> args;
  if (choice & 1) files.add("CTY.DAT", kCountryFile);
  if (choice & 2) args.insert(args.end(), {"--json", "doc.json"});
  if (choice & 4) args.insert(args.end(), {"--html", "page.html"});
  if (choice & 8) args.insert(args.end(), {"--csv", "table.csv"});
  args.insert(args.end(), {"--threads", choice & 16 ? "1" : "2"});
  const char* names[] = {"yours.cbr", "rival.cbr", "other.cbr"};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    files.add(names[i], parts[i]);
    args.push_back(names[i]);
  }

  qvn::StringSink out, err;
  qvn::compare::CompareIo io{out, err, false, files, "."};
  const int status = qvn::compare::runCompare(args, io);
  if (status != qvn::compare::kStatusCompared && status != qvn::compare::kStatusLeftOut)
    fail("a status other than 0 or 3", std::to_string(status) + "\n" + err.text);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (out.text.find(names[i]) == std::string::npos)
      fail("a log is not named in the text", out.text);
  }
  std::size_t compared = parts.size();
  if (const std::string* doc = files.written("doc.json")) {
    const nlohmann::json d = nlohmann::json::parse(*doc, nullptr, false);
    if (d.is_discarded()) fail("the document does not parse", *doc);
    compared = d["compared"].size();
    if ((status == qvn::compare::kStatusCompared) != (compared == parts.size()))
      fail("the status and the logs compared disagree", *doc);
  } else if (choice & 2) {
    fail("no document", err.text);
  }
  if (const std::string* page = files.written("page.html")) {
    const qvn::fuzz::HtmlCheck check = qvn::fuzz::checkHtml(*page);
    if (!check.ok) fail(check.why.c_str(), *page);
    if (page->find("http-equiv=\"Content-Security-Policy\"") == std::string::npos)
      fail("no Content Security Policy", *page);
  } else if (choice & 4) {
    fail("no page", err.text);
  }
  if (const std::string* csv = files.written("table.csv")) {
    if (csv->rfind("Rank,Call,", 0) != 0) fail("the table has no header row", *csv);
    // A row ends with CR LF; a quoted field holds no line end here (calls and names are cut at
    // the line), so the rows are the header and the compared logs.
    if ((choice & 2) && count(*csv, "\r\n") != compared + 1)
      fail("the table's rows are not the logs compared", *csv);
  } else if (choice & 8) {
    fail("no table", err.text);
  }
  return 0;
}
