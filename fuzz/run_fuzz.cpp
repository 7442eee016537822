// Fuzz target: one whole run of the analyzer, in process, on a log made from the input.
//
// Input layout:
//   byte 0  contest header to put in front of the log: 0 none (the log's own header counts),
//           else one of kContests (taken modulo the table size + 1)
//   byte 1  bits 0-1  country file: 0 none, 1 the small fixed one below, 2 and 3 carved from the
//                     input: the bytes after the first NUL are the country file, the bytes
//                     before it the log (no NUL: an empty country file)
//           bit 2     the country file is named cty.dat instead of CTY.DAT
//           bits 3-5  category lines to put in front of the log (kCategories)
//           bit 6     the two file names are typed at the prompts instead of given as arguments
//           bit 7     the console is a terminal
//   rest    the log (and the carved country file)
//
// Every run must end in the closing step with status 0 or 2: the log and the report always
// open here, so status 1 cannot happen. The report must begin with the banner.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "memory_files.h"
#include "base/console.h"
#include "run/driver.h"

namespace {

constexpr const char* kContests[] = {
    "CQ-WW-CW",     "CQ-WW-SSB",   "CQ-WW-RTTY", "CQ-WPX-SSB",   "CQ-WPX-CW",
    "ARRL-DX-CW",   "ARRL-DX-SSB", "ARRL-RTTY",  "ARRL-10",      "ARRL-160",
    "CA-QSO-PARTY", "CQ-160-CW",   "IARU-HF",    "STEW-PERRY",   "ARRL-SS-CW",
    "ARRL-SS-SSB",  "NAQP-CW",     "NAQP-SSB",   "NA-SPRINT-CW", "FIELD-DAY",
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const unsigned contest = data[0] % (kContestCount + 1);
  const unsigned flags = data[1];
  std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);

  std::string_view logBytes = rest, ctyBytes;
  const unsigned ctyMode = flags & 3;
  if (ctyMode == 1) {
    ctyBytes = kCountryFile;
  } else if (ctyMode >= 2) {
    std::size_t nul = rest.find('\0');
    logBytes = rest.substr(0, nul);
    ctyBytes = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
  }

  std::string log;
  if (contest != 0 || (flags >> 3 & 7) != 0) {
    log = "START-OF-LOG: 3.0\n";
    if (contest != 0) log += std::string("CONTEST: ") + kContests[contest - 1] + "\n";
    log += kCategories[flags >> 3 & 7];
  }
  log.append(logBytes);

  qvn::fuzz::MemoryFiles files;
  files.add("log.cbr", log);
  if (ctyMode != 0) files.add((flags & 4) ? "cty.dat" : "CTY.DAT", ctyBytes);

  const bool typed = flags & 64;
  std::vector<std::string> args;
  if (!typed) args = {"log.cbr", "report.txt"};
  std::istringstream input(typed ? "log.cbr\nreport.txt\n" : "");
  qvn::StringSink consoleText;
  qvn::Console console{consoleText, input, (flags & 128) != 0};

  const int status = qvn::runProgram(args, console, ".", files);

  // The run always reaches its closing step here.
  if (status != qvn::kStatusDone && status != qvn::kStatusLogError) __builtin_trap();
  constexpr std::string_view kDone = "\n\nDone\n";
  const std::string& out = consoleText.text;
  if (out.size() < kDone.size() || out.compare(out.size() - kDone.size(), kDone.size(), kDone) != 0)
    __builtin_trap();
  const std::string* report = files.written("report.txt");
  if (files.writtenCount() != 1 || !report || report->substr(0, 8) != "Quorvane") __builtin_trap();
  return 0;
}
