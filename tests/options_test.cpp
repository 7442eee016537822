// The options of the command line: --json and --min-break in any order, --, the = form, each
// refusal with its message, a document named as an input, and --help.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "program_support.h"
#include "qvn_version.h"
#include "run/driver.h"
#include "test_support.h"

namespace qvn {
namespace {

using Json = nlohmann::json;
using testing_support::logOf;
using testing_support::Program;
using testing_support::qsosAt;

// ---- the options

struct OptionCase {
  // It becomes part of the test's name, so it has to be unique among the cases and made of
  // letters, digits and underscores only; GoogleTest rejects anything else.
  const char* name;
  // The words after the program's own name, in the order given; the order matters, since options
  // count as such only before the first name.
  std::vector<std::string> args;
  // Compared twice: with what the run returns and, when a document is expected, with the status
  // recorded inside it.
  int status;
  const char* document;         // the name it is written under, or nullptr for none
  // Has to be set wherever a document is named, since the test dereferences it without a check;
  // the cases that give no --min-break expect 30.
  std::optional<int> minBreak;  // the document's, when written
  std::string console;          // the whole console text, or empty for any
};

// GoogleTest finds this by argument-dependent lookup, so it stays in the namespace of OptionCase.
// Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }

class Options : public testing::TestWithParam<OptionCase> {};

// Each case runs against the same two logs and is checked from the outside in: status, console
// text, then the files written. A case with no document ends early, after the count of files.
TEST_P(Options, AreTakenOutBeforeTheNames) {
  const OptionCase& c = GetParam();
  Program p;
  const std::string log = logOf("CQ-WW-CW", qsosAt({"2024-11-30 1000", "2024-11-30 1100"}));
  p.add("log.cbr", log);
  p.add("--json", log);  // a log named like an option, read after --
  EXPECT_EQ(p.run(c.args), c.status) << p.console;
  // An empty text means the case leaves the console unchecked, not that the console has to be
  // empty.
  if (!c.console.empty()) {
    EXPECT_EQ(p.console, c.console);
  }
  if (c.document == nullptr) {
    // A refused or unfinished run writes nothing at all; a run without --json the report alone.
    EXPECT_EQ(p.writtenCount(), c.status == 0 ? 1u : 0u);
    return;
  }
  // An asked-for document comes in addition to the report and does not replace it.
  ASSERT_NE(p.written("r.txt"), nullptr);
  const Json d = p.document(c.document);
  // Looking up a key in a JSON value that is no object is an error, so the test stops here and
  // shows the console text instead.
  ASSERT_TRUE(d.is_object()) << p.console;
  EXPECT_EQ(d["run"]["status"], c.status);
  EXPECT_EQ(d["operating"]["minBreak"], *c.minBreak);
  // The report and the document, and no third file.
  EXPECT_EQ(p.writtenCount(), 2u);
}

// The option is quoted whole, with its value when it has the = form: --min-break-x=3 is named as
// typed, not cut at the equals sign.
std::string unknown(const std::string& option) {
  return "qvn: unknown option '" + option + "'; try 'qvn --help'.\n";
}
// For an option that is the last word, with nothing after it to take. An empty value after = is a
// different refusal: --json= has its own text, and --min-break= is answered by badMinutes.
std::string needsValue(const std::string& option) {
  return "qvn: option '" + option + "' needs a value; try 'qvn --help'.\n";
}
// Quotes only the value, not the option it came with, so both forms of --min-break share one text;
// an empty value shows as two quotes with nothing between.
std::string badMinutes(const std::string& value) {
  return "qvn: --min-break takes whole minutes from 0 to 99999, not '" + value +
         "'; try 'qvn --help'.\n";
}
// What the console holds when the names left after the options are not exactly two: the banner,
// the question for the log's name, and the error when no answer comes. The version is joined in
// from its constant, so a new version does not break the cases.
const std::string kAskedForBoth = std::string("Quorvane           (Version ") + version +
                                  ")           by Zelvoric\nhttps://quorvane.org\n\n"
                                  "Enter the Filename of your Cabrillo File: \nError: No "
                                  "filename was entered.\n";

// The accepted values of --min-break include its lowest, 0; the refused ones lie just outside the
// range (-1 and 100000) or are no whole number (10m and the empty word). In the case with --, the
// first --json takes d.json, -- ends the options, and the second --json is then the log's name.
// The four cases at the end leave the console text empty; the test after this list checks that
// message.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, Options,
    testing::Values(
        OptionCase{"json", {"--json", "d.json", "log.cbr", "r.txt"}, 0, "d.json", 30, ""},
        OptionCase{"json_equals", {"--json=d.json", "log.cbr", "r.txt"}, 0, "d.json", 30, ""},
        OptionCase{"min_break_then_json",
                   {"--min-break", "45", "--json", "d.json", "log.cbr", "r.txt"},
                   0,
                   "d.json",
                   45,
                   ""},
        OptionCase{"json_then_min_break_equals",
                   {"--json=d.json", "--min-break=45", "log.cbr", "r.txt"},
                   0,
                   "d.json",
                   45,
                   ""},
        OptionCase{"min_break_0",
                   {"--min-break", "0", "--json", "d.json", "log.cbr", "r.txt"},
                   0,
                   "d.json",
                   0,
                   ""},
        OptionCase{"min_break_1",
                   {"--min-break=1", "--json", "d.json", "log.cbr", "r.txt"},
                   0,
                   "d.json",
                   1,
                   ""},
        OptionCase{"min_break_10000",
                   {"--min-break", "10000", "--json", "d.json", "log.cbr", "r.txt"},
                   0,
                   "d.json",
                   10000,
                   ""},
        OptionCase{"a_log_named_like_an_option_after_the_end_of_options",
                   {"--json", "d.json", "--", "--json", "r.txt"},
                   0,
                   "d.json",
                   30,
                   ""},
        OptionCase{"end_of_options_alone", {"--", "log.cbr", "r.txt"}, 0, nullptr, {}, ""},
        // Options after the first name are names: four names ask for both, as any count but two.
        OptionCase{"options_after_the_names",
                   {"log.cbr", "r.txt", "--json", "d.json"},
                   1,
                   nullptr,
                   {},
                   kAskedForBoth},
        OptionCase{
            "json_and_one_name", {"--json", "d.json", "log.cbr"}, 1, nullptr, {}, kAskedForBoth},
        OptionCase{
            "unknown", {"--jsn", "d.json", "log.cbr", "r.txt"}, 1, nullptr, {}, unknown("--jsn")},
        OptionCase{"unknown_after_a_known_one",
                   {"--json", "d.json", "--verbose", "log.cbr", "r.txt"},
                   1,
                   nullptr,
                   {},
                   unknown("--verbose")},
        OptionCase{"unknown_equals_form",
                   {"--min-break-x=3", "log.cbr", "r.txt"},
                   1,
                   nullptr,
                   {},
                   unknown("--min-break-x=3")},
        OptionCase{"json_without_a_value", {"--json"}, 1, nullptr, {}, needsValue("--json")},
        OptionCase{"min_break_without_a_value",
                   {"--min-break"},
                   1,
                   nullptr,
                   {},
                   needsValue("--min-break")},
        OptionCase{"json_with_an_empty_value",
                   {"--json=", "log.cbr", "r.txt"},
                   1,
                   nullptr,
                   {},
                   "qvn: option '--json=' needs a file name; try 'qvn --help'.\n"},
        OptionCase{"min_break_negative",
                   {"--min-break", "-1", "log.cbr", "r.txt"},
                   1,
                   nullptr,
                   {},
                   badMinutes("-1")},
        OptionCase{"min_break_past_its_limit",
                   {"--min-break=100000", "log.cbr", "r.txt"},
                   1,
                   nullptr,
                   {},
                   badMinutes("100000")},
        OptionCase{"min_break_not_a_number",
                   {"--min-break", "10m", "log.cbr", "r.txt"},
                   1,
                   nullptr,
                   {},
                   badMinutes("10m")},
        OptionCase{"min_break_empty",
                   {"--min-break=", "log.cbr", "r.txt"},
                   1,
                   nullptr,
                   {},
                   badMinutes("")},
        // A document name that names the log, the report or the country file is refused as a
        // report name that names the log is: after the names are settled, nothing written.
        OptionCase{
            "json_named_as_the_log", {"--json", "log.cbr", "log.cbr", "r.txt"}, 1, nullptr, {}, ""},
        OptionCase{"json_named_as_the_report",
                   {"--json", "r.txt", "log.cbr", "r.txt"},
                   1,
                   nullptr,
                   {},
                   ""},
        OptionCase{"json_named_as_the_country_file",
                   {"--json=CTY.DAT", "log.cbr", "r.txt"},
                   1,
                   nullptr,
                   {},
                   ""},
        OptionCase{"json_named_as_the_lower_case_country_file",
                   {"--json", "./cty.dat", "log.cbr", "r.txt"},
                   1,
                   nullptr,
                   {},
                   ""}),
    [](const testing::TestParamInfo<OptionCase>& i) { return std::string(i.param.name); });

// The searched text joins the line naming the log to the refusal, so it also proves that nothing
// is printed between them.
TEST(OptionsRefused, ADocumentNamedAsTheLogOrTheReportSaysSoAfterTheBanner) {
  // An input, an output, and a file the command line does not otherwise mention.
  for (const char* name : {"log.cbr", "r.txt", "CTY.DAT"}) {
    Program p;
    p.add("log.cbr", logOf("CQ-WW-CW", qsosAt({"2024-11-30 1000"})));
    EXPECT_EQ(p.run({"--json", name, "log.cbr", "r.txt"}), 1);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the console begins with the banner.
    EXPECT_EQ(p.console.rfind("Quorvane ", 0), 0u) << name;
    EXPECT_NE(p.console.find("The input Cabrillo filename is: log.cbr.\n\nUse a different output "
                             "Filename.\n"),
              std::string::npos)
        << p.console;
    EXPECT_EQ(p.writtenCount(), 0u) << name;
  }
}

// On real files: another spelling of the log's own file is refused too.
class OptionsOnFiles : public testing_support::ScratchFolder {};

// The two spellings differ as text but lead to one file, so comparing the words alone would miss
// the clash and the document would replace the log. Hence the real folder, and the check that the
// log still holds its bytes.
TEST_F(OptionsOnFiles, ADocumentNamedAsTheLogUnderAnotherSpellingIsRefused) {
  const std::string log = logOf("CQ-WW-CW", qsosAt({"2024-11-30 1000"}));
  // The unnamed stream closes at the end of this statement, so the log is complete on disk before
  // the program opens it.
  std::ofstream(path("log.cbr"), std::ios::binary) << log;
  StringSink out;
  // Left empty, so a question on the console would meet the end of input at once and not wait for
  // a keyboard.
  std::istringstream in;
  Console con{out, in, false};
  EXPECT_EQ(runProgram({"--json", "./log.cbr", "log.cbr", "r.txt"}, con, dir), 1);
  EXPECT_NE(out.text.find("Use a different output Filename."), std::string::npos) << out.text;
  EXPECT_FALSE(std::filesystem::exists(path("r.txt")));
  std::ifstream f(path("log.cbr"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), log);
}

// Looks for fragments, so the help can be reworded around them; the list is kept by hand, and a
// new option is covered only once it is added here.
TEST(OptionsHelp, ListsEveryOption) {
  Program p;
  EXPECT_EQ(p.run({"--help"}), 0);
  for (const char* option :
       {"[OPTIONS] [--] LOGFILE REPORTFILE", "--json FILE", "--html FILE", "--min-break MINUTES",
        "--modern", "--keep-going", "--help, --version", "-- ends them"})
    EXPECT_NE(p.console.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace qvn
