// Fuzz target: one whole run of the analyzer, in process, on a log made from the input, with
// the command line's options chosen by the input too; every file stays in memory.
//
// Input layout:
//   byte 0  contest header to put in front of the log: 0 none (the log's own header counts),
//           else one of kContests (taken modulo the table size + 1); an odd quotient makes the
//           files unable to read back, as a device written straight into is, so that the HTML
//           page shows a copy of the report kept as it was written
//   byte 1  bits 0-1  country file: 0 none, 1 the small fixed one below, 2 and 3 carved from the
//                     input: the bytes after the first NUL are the country file, the bytes
//                     before it the log (no NUL: an empty country file)
//           bit 2     the country file is named cty.dat instead of CTY.DAT
//           bits 3-5  category lines to put in front of the log (kCategories)
//           bit 6     the two file names are typed at the prompts instead of given as arguments
//           bit 7     the console is a terminal
//   byte 2  bit 0     --json report.json
//           bit 1     --html report.html
//           bits 2-4  --min-break: 0 not given, 1 0 minutes, 2 1 minute, 3 99999 (the largest),
//                     4 and 5 byte 3's value, 6 and 7 byte 3 times 392 (up to 99,960); an odd
//                     choice is written "--min-break=N", an even one "--min-break N"
//           bit 5     --modern
//           bit 6     --keep-going
//           bit 7     markup in the log's text: header lines (kMarkup) with '<', '&', '"', a
//                     script element and bytes that are not UTF-8, and the log named with them
//   byte 3  the minutes of the --min-break choices 4 to 7
//   rest    the log (and the carved country file)
//
// Every run must end in the closing step with status 0 or 2 (3 too with --keep-going): the log
// and the outputs always open here and the options are always valid, so status 1 cannot
// happen. The report must begin with the banner. The JSON document must parse (which needs
// every string in it to be valid UTF-8) and agree with the run: its status and completeness;
// when complete, its totals with the report's, its QSO records with the console's last
// progress line (both written from the store), its shortest break with --min-break. The HTML page must pass checkHtml (html_check.h): balanced,
// no log text unescaped, no script anywhere; and its text must show the text report whole
// (after the banner) and the log's name.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/console.h"
#include "base/memory_files.h"
#include "html_check.h"
#include "run/driver.h"

namespace {

constexpr const char* kContests[] = {
    "CQ-WW-CW",     "CQ-WW-SSB",   "CQ-WW-RTTY", "CQ-WPX-SSB",   "CQ-WPX-CW",
    "ARRL-DX-CW",   "ARRL-DX-SSB", "ARRL-RTTY",  "ARRL-10",      "ARRL-160",
    "CA-QSO-PARTY", "CQ-160-CW",   "IARU-HF",    "STEW-PERRY",   "ARRL-SS-CW",
    "ARRL-SS-SSB",  "NAQP-CW",     "NAQP-SSB",   "NA-SPRINT-CW", "FIELD-DAY",
    // --modern: names of no row, read with the general layout (the received call found by its
    // shape over the whole log), and a present-day name of a row.
    "NTC-QP",       "ARRL-VHF-JAN", "ARRL-FD",
};
constexpr std::size_t kContestCount = sizeof kContests / sizeof kContests[0];

constexpr const char* kCategories[8] = {
    "",
    "CATEGORY-OPERATOR: SINGLE-OP\n",
    "CATEGORY-OPERATOR: MULTI-OP\nCATEGORY-TRANSMITTER: TWO\n",
    "CATEGORY: SINGLE-OP ALL LOW MIXED\n",
    "CATEGORY: MULTI-TWO ALL HIGH MIXED\n",
    "CATEGORY-OPERATOR: SINGLE-OP\nARRL-SECTION: DX\n",
    "CATEGORY: MULTI-ONE\n",
    "CATEGORY-OPERATOR: SINGLE-OP\nCALLSIGN: K1ABC\nOPERATORS: K1ABC W1AW\n",
};

// A small country file: several continents, both sides of the W/VE line, a whole call with
// overrides, an alias list over several lines.
constexpr std::string_view kCountryFile =
    "United States:  05:  08:  NA:  37.53:  91.67:  5.0:  K:\n"
    "    AA,K,N,W,=KH6ZZ(31)[61],\n    =W1AW/KH6;\n"
    "Canada:  05:  09:  NA:  45.00:  80.00:  5.0:  VE:\n"
    "    VA,VE,VO,VY;\n"
    "Alaska:  01:  01:  NA:  61.40:  148.87:  8.0:  KL:\n"
    "    AL,KL,NL,WL;\n"
    "Hawaii:  31:  61:  OC:  21.12:  157.48:  10.0:  KH6:\n"
    "    AH6,KH6,NH6,WH6;\n"
    "Germany:  14:  28:  EU:  51.00:  -10.00:  -1.0:  DL:\n"
    "    DA,DB,DL,=DL0ABC(14)[28];\n"
    "European Russia:  16:  29:  EU:  53.65:  -41.37:  -4.0:  UA:\n"
    "    R,U,UA;\n"
    "Japan:  25:  45:  AS:  36.40:  -138.38:  -9.0:  JA:\n"
    "    JA,JE,JR,7K;\n"
    "Brazil:  11:  15:  SA:  -10.00:  53.00:  3.0:  PY:\n"
    "    PP,PY,ZV;\n"
    "South Africa:  38:  57:  AF:  -29.07:  -22.63:  -2.0:  ZS:\n"
    "    ZR,ZS,ZU;\n"
    "Antarctica:  13:  74:  SA:  -90.00:  0.00:  0.0:  CE9:\n"
    "    CE9,KC4;\n";


// Header lines of markup and of bytes that are not UTF-8, in values that the document and the
// HTML page show: none of it may reach the page unescaped.
constexpr std::string_view kMarkup =
    "NAME: <script>alert(\"&\")</script> & \"quoted\" <b>bold\n"
    "ADDRESS: a<b & c\"d'e>f &amp; &#0; &lt \xff\xfe<\x80>\n"
    "CLUB: </pre></table></svg></body><!-- \"--> <img src=x onerror=alert(1)>\n"
    "SOAPBOX: <SCRIPT SRC=\"x\"></SCRIPT> ]]> <![CDATA[ x ]]> &#x3C;script&#x3E;\n";
// The log's name with markup in it, as it is given or typed.
constexpr const char* kMarkupLogName = "log<script>&\"'.cbr";

[[noreturn]] void fault(const char* what, const std::string& detail = "") {
  std::fprintf(stderr, "run_fuzz: %s%s%s\n", what, detail.empty() ? "" : ": ", detail.c_str());
  __builtin_trap();
}

void check(bool ok, const char* what, const std::string& detail = "") {
  if (!ok) fault(what, detail);
}

// The minutes of --min-break chosen by bits 2-4 of byte 2, or none.
std::optional<int> minBreakChoice(unsigned choice, unsigned value) {
  switch (choice) {
    case 0: return std::nullopt;
    case 1: return 0;
    case 2: return 1;
    case 3: return 99999;
    case 4:
    case 5: return static_cast<int>(value);
    default: return static_cast<int>(value * 392);
  }
}

// The figures the report shows from the store: gross, dupes, net QSOs and unique calls.
struct ReportTotals {
  long gross = -1, dupes = -1, net = -1, unique = -1;
};

std::optional<ReportTotals> reportTotals(const std::string& report) {
  const std::size_t at = report.find("\nGross QSOs=");
  if (at == std::string::npos) return std::nullopt;
  ReportTotals t;
  if (std::sscanf(report.c_str() + at, "\nGross QSOs=%ld Dupes=%ld Net QSOs=%ld", &t.gross,
                  &t.dupes, &t.net) != 3)
    return std::nullopt;
  const std::size_t u = report.find("\nUnique callsigns worked = ", at);
  if (u == std::string::npos ||
      std::sscanf(report.c_str() + u, "\nUnique callsigns worked = %ld", &t.unique) != 1)
    return std::nullopt;
  return t;
}

// The count of a complete run's last progress line, drawn from the store once the reading is
// done: the console ends with it, then the notice of the lines left out (if any), then Done.
// -1 when the console does not end so.
long finalProgress(std::string_view console) {
  constexpr std::string_view kDone = "\n\nDone\n", kLeftOut = "; the report lists them.\n";
  constexpr std::string_view kProgress = "Processing QSO number ";
  if (!console.ends_with(kDone)) return -1;
  console.remove_suffix(kDone.size());
  if (console.ends_with(kLeftOut)) console = console.substr(0, console.rfind("\n--> "));
  std::size_t digits = console.size();
  while (digits > 0 && console[digits - 1] >= '0' && console[digits - 1] <= '9') --digits;
  if (digits == console.size() || !console.substr(0, digits).ends_with(kProgress)) return -1;
  return std::strtol(std::string(console.substr(digits)).c_str(), nullptr, 10);
}

std::string lowered(std::string s) {
  for (char& c : s) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return s;
}

// QVN_FUZZ_DUMP=FOLDER: each run's log and country file, console and outputs are written
// there too (log.cbr, CTY.DAT, console.txt, report.txt, report.json, report.html), to look at a
// finding or a seed.
void dump(const qvn::MemoryFiles& files, const std::string& console, const std::string& log,
          const std::string& cty) {
  static const char* const folder = std::getenv("QVN_FUZZ_DUMP");
  if (!folder) return;
  auto put = [&](const char* name, const std::string* text) {
    if (!text) return;
    if (std::FILE* f = std::fopen((std::string(folder) + "/" + name).c_str(), "wb")) {
      std::fwrite(text->data(), 1, text->size(), f);
      std::fclose(f);
    }
  };
  put("log.cbr", &log);
  put("CTY.DAT", &cty);
  put("console.txt", &console);
  for (const char* name : {"report.txt", "report.json", "report.html"}) put(name, files.written(name));
}

struct Chosen {
  int status;
  bool modern, keepGoing;
  std::optional<int> minBreak;
};

void checkDocument(const std::string& text, const std::string& report, const std::string& console,
                   const Chosen& run) {
  const nlohmann::json d = nlohmann::json::parse(text, nullptr, false);
  check(!d.is_discarded(), "the JSON document does not parse", text.substr(0, 2000));
  try {
    const bool complete = run.status != qvn::kStatusLogError;
    check(d.at("run").at("status") == run.status, "run.status is not the exit status");
    check(d.at("run").at("complete") == complete, "run.complete is wrong");
    const nlohmann::json& records = d.at("run").at("qsoRecords");
    check(records.is_number_integer() && records.get<long>() >= 0, "run.qsoRecords is no count");
    if (complete) {
      const long progress = finalProgress(console);
      check(records.get<long>() == progress, "run.qsoRecords is not the store's count",
            std::to_string(records.get<long>()) + " against " + std::to_string(progress));
      const std::optional<ReportTotals> t = reportTotals(report);
      check(t.has_value(), "a complete report without its totals");
      const nlohmann::json& totals = d.at("totals");
      check(totals.at("gross") == t->gross && totals.at("dupes") == t->dupes &&
                totals.at("net") == t->net && totals.at("uniqueCalls") == t->unique,
            "the document's totals are not the report's", totals.dump());
      if (run.minBreak)
        check(d.at("operating").at("minBreak") == *run.minBreak,
              "operating.minBreak is not --min-break");
    } else {
      check(d.at("totals").is_null(), "a run stopped early has totals");
    }
  } catch (const nlohmann::json::exception& e) {
    fault("the JSON document lacks a part", e.what());
  }
}

void checkPage(const std::string& page, const std::string& report, const std::string& logName) {
  const qvn::fuzz::HtmlCheck c = qvn::fuzz::checkHtml(page);
  check(c.ok, "the HTML page is not well formed", c.why);
  check(lowered(page).find("<script") == std::string::npos, "the HTML page holds \"<script\"");
  // What a reader sees holds the text report whole after its two banner lines (the page has
  // its own heading), and the log's name, as they were written.
  std::size_t body = report.find('\n');
  body = body == std::string::npos ? report.size() : report.find('\n', body + 1);
  body = body == std::string::npos ? report.size() : body + 1;
  check(c.text.find(qvn::fuzz::asPageText(std::string_view(report).substr(body))) !=
            std::string::npos,
        "the HTML page does not show the text report whole");
  check(c.text.find(qvn::fuzz::asPageText(logName)) != std::string::npos,
        "the HTML page does not name the log");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const unsigned contest = data[0] % (kContestCount + 1);
  const unsigned flags = data[1];
  const unsigned outputs = data[2];
  const unsigned minutes = data[3];
  std::string_view rest(reinterpret_cast<const char*>(data + 4), size - 4);

  std::string_view logBytes = rest, ctyBytes;
  const unsigned ctyMode = flags & 3;
  if (ctyMode == 1) {
    ctyBytes = kCountryFile;
  } else if (ctyMode >= 2) {
    std::size_t nul = rest.find('\0');
    logBytes = rest.substr(0, nul);
    ctyBytes = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
  }

  const bool markup = outputs & 128;
  std::string log;
  if (contest != 0 || (flags >> 3 & 7) != 0 || markup) {
    log = "START-OF-LOG: 3.0\n";
    if (contest != 0) log += std::string("CONTEST: ") + kContests[contest - 1] + "\n";
    log += kCategories[flags >> 3 & 7];
    if (markup) log += kMarkup;
  }
  log.append(logBytes);

  const std::string logName = markup ? kMarkupLogName : "log.cbr";
  qvn::MemoryFiles files;
  files.readBack = (data[0] / (kContestCount + 1)) % 2 == 0;
  // The file system's model: 0 plain; 1 the document on standard output; 2 a page named by
  // another name of the report (refused before any file is made); 3 the log a stream, read once.
  const int model = (data[0] / (kContestCount + 1) / 2) % 4;
  if (model == 3) {
    files.addStream(logName, log);
  } else {
    files.add(logName, log);
  }
  if (model == 2) files.addLink("other.html", "report.txt");
  if (ctyMode != 0) files.add((flags & 4) ? "cty.dat" : "CTY.DAT", ctyBytes);

  const bool json = (outputs & 1) || model == 1, html = (outputs & 2) || model == 2;
  const std::string jsonName = model == 1 ? "/dev/stdout" : "report.json";
  const std::string htmlName = model == 2 ? "other.html" : "report.html";
  Chosen chosen{0, (outputs & 32) != 0, (outputs & 64) != 0,
                minBreakChoice(outputs >> 2 & 7, minutes)};
  std::vector<std::string> args;
  if (json) args.insert(args.end(), {"--json", jsonName});
  if (html) args.insert(args.end(), {"--html", htmlName});
  if (chosen.minBreak) {
    const std::string n = std::to_string(*chosen.minBreak);
    if ((outputs >> 2 & 1) != 0) {
      args.push_back("--min-break=" + n);
    } else {
      args.insert(args.end(), {"--min-break", n});
    }
  }
  if (chosen.modern) args.push_back("--modern");
  if (chosen.keepGoing) args.push_back("--keep-going");
  const bool typed = flags & 64;
  if (!typed) args.insert(args.end(), {logName, "report.txt"});
  std::istringstream input(typed ? logName + "\nreport.txt\n" : "");
  qvn::StringSink consoleText, errorText;
  qvn::Console console{consoleText, input, (flags & 128) != 0, &errorText, false};

  const int status = qvn::runProgram(args, console, ".", files);
  chosen.status = status;
  dump(files, consoleText.text + errorText.text, log, std::string(ctyBytes));
  if (model == 2) {  // two names of one file: refused, and nothing is made
    check(status == qvn::kStatusNoFile && files.writtenCount() == 0 &&
              consoleText.text.ends_with("\nUse a different output Filename.\n"),
          "two names of one file were not refused before any file was made", consoleText.text);
    return 0;
  }
  if (model == 1) {  // standard output holds the document alone; the console went to stderr
    check(errorText.text.starts_with("Quorvane") &&
              consoleText.text.find("Quorvane") == std::string::npos,
          "the console text was not on standard error with the document on standard output");
    consoleText.text = consoleText.text + errorText.text;
  }

  // The run always reaches its closing step here.
  check(status == qvn::kStatusDone || status == qvn::kStatusLogError ||
            (chosen.keepGoing && status == qvn::kStatusLeftOut),
        "an exit status that cannot happen here", std::to_string(status));
  constexpr std::string_view kDone = "\n\nDone\n";
  const std::string& out = consoleText.text;
  check(out.size() >= kDone.size() && out.compare(out.size() - kDone.size(), kDone.size(), kDone) == 0,
        "the console does not end with Done");
  const std::string* report = files.written("report.txt");
  check(files.writtenCount() == 1u + (json && model != 1) + html, "not every output was written");
  check(report && report->compare(0, 8, "Quorvane") == 0, "the report does not begin with the banner");
  if (json) {
    const std::string* text = model == 1 ? &files.standardOutput : files.written("report.json");
    check(text != nullptr, "no JSON document");
    checkDocument(*text, *report, out, chosen);
  }
  if (html) {
    const std::string* page = files.written("report.html");
    check(page != nullptr, "no HTML page");
    checkPage(*page, *report, logName);
  }
  return 0;
}
