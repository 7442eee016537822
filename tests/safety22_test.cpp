// Nothing lost, second pass: output names checked before any file is made, standard output as
// an output, every output put in place together or none, a stream log read once, left-out lines
// kept small, log text made safe for a terminal and a page, and the dates of the operating time.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/memory_files.h"
#include "base/output_file.h"
#include "base/text_file.h"
#include "run/driver.h"
#include "test_support.h"

namespace qvn {
namespace {

namespace fs = std::filesystem;

const std::string kLog =
    "CONTEST: CQ-WW-CW\nCATEGORY-OPERATOR: SINGLE-OP\n"
    "QSO: 14025 CW 2022-11-26 1200 K1ABC 599 5 W1AW 599 5\n"
    "QSO: 14025 CW 2022-11-26 1201 K1ABC 599 5 DL1ABC 599 14\nEND-OF-LOG:\n";

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}
bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A run over files in memory, its console text on `out` and, once an output takes standard
// output, on `err`.
struct MemoryRun {
  MemoryFiles files;
  StringSink out, err;
  std::istringstream in;
  Console con{out, in, false, &err, false};
  int run(const std::vector<std::string>& args) { return runProgram(args, con, ".", files); }
};

std::string fileText(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The names in a folder, hidden ones too.
std::vector<std::string> namesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

class RealFolder : public testing_support::ScratchFolder {
 protected:
  int run(const std::vector<std::string>& args) {
    out.text.clear();
    Console con{out, in, false};
    return runProgram(args, con, dir);
  }
  StringSink out;
  std::istringstream in;
};

// Two outputs that name one file not yet there, or an output that names the log, are refused
// before any file is made; so is a name of the working folder's country file not yet there,
// in any spelling.
TEST_F(RealFolder, OutputsThatNameOneFileOrTheCountryFileAreRefusedBeforeAnyIsMade) {
  std::ofstream(path("log.cbr")) << kLog;
  std::ofstream(path("cty.dat")) << "";
  fs::create_directories(path("sub"));
  fs::create_symlink("new.txt", path("link.txt"));
  const std::string here = fs::path(dir).filename();
  const std::vector<std::vector<std::string>> refused = {
      {"--json", "./r.txt", "log.cbr", "r.txt"},
      {"--json", "a.out", "--html", "./a.out", "log.cbr", "r.txt"},
      {"--json", "sub/../a.out", "--html", dir + "/a.out", "log.cbr", "r.txt"},
      {"--json", "link.txt", "log.cbr", "new.txt"},
      {"--html", "./log.cbr", "log.cbr", "r.txt"},
      {"log.cbr", dir + "/CTY.DAT"},
      {"log.cbr", "../" + here + "/CTY.DAT"},
      {"log.cbr", "sub/../CTY.DAT"},
      {"--json", dir + "/CTY.DAT", "log.cbr", "r.txt"},
  };
  const std::vector<std::string> before = namesIn(dir);
  for (const auto& args : refused) {
    EXPECT_EQ(run(args), kStatusNoFile) << args[1];
    EXPECT_TRUE(endsWith(out.text, "\nUse a different output Filename.\n")) << out.text;
    EXPECT_EQ(namesIn(dir), before) << args[1];
  }
  // A name of a descriptor the run has not got open (the report's new file would be it).
  EXPECT_EQ(run({"--json", "/proc/self/fd/9", "log.cbr", "r.txt"}), kStatusNoFile);
  EXPECT_TRUE(endsWith(out.text, "\nError: Can't open /proc/self/fd/9.\n")) << out.text;
  EXPECT_EQ(namesIn(dir), before);
}

// In memory: another name of a file is the file; the fuzzers' model takes the same rules.
TEST(OutputNames, AnotherNameOfOneFileIsRefused) {
  MemoryRun m;
  m.files.add("log.cbr", kLog);
  m.files.addLink("other.txt", "r.txt");
  EXPECT_EQ(m.run({"--json", "other.txt", "log.cbr", "r.txt"}), kStatusNoFile);
  EXPECT_TRUE(endsWith(m.out.text, "\nUse a different output Filename.\n"));
  EXPECT_EQ(m.files.writtenCount(), 0u);
}

// An output on standard output: it holds that output alone, and the console text goes to
// standard error, from the banner on.
TEST(StandardOutput, HoldsTheOutputAloneAndTheConsoleGoesToStandardError) {
  MemoryRun plain;
  plain.files.add("log.cbr", kLog);
  ASSERT_EQ(plain.run({"--json", "j.json", "log.cbr", "r.txt"}), kStatusDone);
  for (const char* name : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
    MemoryRun m;
    m.files.add("log.cbr", kLog);
    ASSERT_EQ(m.run({"--json", name, "log.cbr", "r.txt"}), kStatusDone) << name;
    EXPECT_EQ(m.files.standardOutput, *plain.files.written("j.json")) << name;
    EXPECT_EQ(m.out.text, "");
    EXPECT_EQ(m.err.text, plain.out.text);
    EXPECT_EQ(*m.files.written("r.txt"), *plain.files.written("r.txt"));
  }
  MemoryRun twice;
  twice.files.add("log.cbr", kLog);
  EXPECT_EQ(twice.run({"--json", "/dev/stdout", "log.cbr", "/dev/fd/1"}), kStatusNoFile);
  EXPECT_TRUE(endsWith(twice.err.text, "\nUse a different output Filename.\n"));
  EXPECT_EQ(twice.files.standardOutput, "");
}

// A shuffled log read with --modern from a stream gives what the same bytes give from a file,
// and the messages of its left-out lines are read back from its spool.
TEST(StreamLog, IsReadOnceAndGivesWhatAFileGives) {
  std::string log = "START-OF-LOG: 3.0\nCONTEST: CQ-WW-CW\nCATEGORY-OPERATOR: SINGLE-OP\n";
  for (int i = 0; i < 3000; ++i) {
    const int minute = (i * 7919) % 3000;  // out of time order
    char line[128];
    std::snprintf(line, sizeof line,
                  "QSO: 14025 CW 2022-11-%02d %02d%02d K1ABC 599 5 W%dAA 599 5\n",
                  26 + minute / 1440, minute % 1440 / 60, minute % 60, i);
    log += line;
    if (i % 500 == 7) log += "QSO: x4025 CW 2022-11-26 1200 K1ABC 599 5 BAD 599 5\n";
  }
  log += "END-OF-LOG:\n";
  MemoryRun file, stream;
  file.files.add("log.cbr", log);
  stream.files.addStream("/dev/stdin", log);
  const std::vector<std::string> options = {"--modern", "--keep-going", "--json", "j.json"};
  auto args = [&](const char* name) {
    std::vector<std::string> a = options;
    a.insert(a.end(), {name, "r.txt"});
    return a;
  };
  ASSERT_EQ(file.run(args("log.cbr")), kStatusLeftOut);
  ASSERT_EQ(stream.run(args("/dev/stdin")), kStatusLeftOut);
  EXPECT_EQ(*stream.files.written("r.txt"), *file.files.written("r.txt"));
  std::string document = *stream.files.written("j.json");
  EXPECT_TRUE(has(document, "x4025 CW 2022-11-26 1200 K1ABC 599 5 BAD")) << document.substr(0, 500);
  // Beside the log's name, the documents are the same.
  const std::string fileDocument = *file.files.written("j.json");
  EXPECT_EQ(document.size() - std::string("/dev/stdin").size(),
            fileDocument.size() - std::string("log.cbr").size());
}

// Read again from a stream, a piece comes from the spool, forward and back.
TEST(StreamLog, PiecesAreReadAgainFromTheSpool) {
  MemoryFiles files;
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "line " + std::to_string(i) + "\n";
  files.addStream("s", text);
  TextFile f;
  ASSERT_TRUE(f.open(files.openRead("s")));
  wide::Padded<256> piece;
  std::vector<std::uint64_t> at;
  while (true) {
    at.push_back(f.position());
    if (!f.readPiece(piece, 255)) break;
  }
  std::string again;
  for (std::size_t i : {std::size_t{19999}, std::size_t{0}, std::size_t{12345}}) {
    ASSERT_TRUE(f.readPieceAgain(at[i], 255, again)) << i;
    EXPECT_EQ(again, "line " + std::to_string(i) + "\n");
  }
}

// A log that cannot be read leaves every older file as it was, and claims no success.
TEST(UnreadableLog, PutsNothingInPlace) {
  MemoryRun m;
  m.files.addFolder("logdir");
  m.files.putWritten("r.txt", "older report\n");
  EXPECT_EQ(m.run({"--json", "j.json", "logdir", "r.txt"}), kStatusNoFile);
  EXPECT_TRUE(endsWith(m.out.text, "\nError: Can't read logdir.\n")) << m.out.text;
  EXPECT_EQ(*m.files.written("r.txt"), "older report\n");
  EXPECT_EQ(m.files.written("j.json"), nullptr);
}

// Every output is checked before the first is put in place: a name too long for its folder is
// refused before the run, and the older files stay.
TEST_F(RealFolder, AnOutputThatCannotBeMadeLeavesEveryOlderFile) {
  std::ofstream(path("log.cbr")) << kLog;
  std::ofstream(path("r.txt")) << "older report";
  std::ofstream(path("j.json")) << "older document";
  const std::string tooLong = std::string(300, 'p') + ".html";
  EXPECT_EQ(run({"--json", "j.json", "--html", tooLong, "log.cbr", "r.txt"}), kStatusNoFile);
  EXPECT_TRUE(endsWith(out.text, "\nError: Can't open " + tooLong + ".\n")) << out.text;
  EXPECT_EQ(fileText(path("r.txt")), "older report");
  EXPECT_EQ(fileText(path("j.json")), "older document");
  EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"j.json", "log.cbr", "r.txt"}));
}

// A rename that fails after others: the console says which files are new, and no Done.
TEST(PutInPlace, ARenameThatFailsSaysWhichFilesAreNew) {
  MemoryRun m;
  m.files.add("log.cbr", kLog);
  m.files.failsToPutInPlace = "p.html";
  EXPECT_EQ(m.run({"--json", "j.json", "--html", "p.html", "log.cbr", "r.txt"}), kStatusNoFile);
  EXPECT_TRUE(endsWith(m.out.text,
                       "\nError: Can't write p.html.\nThese files are new: r.txt, "
                       "j.json.\n"))
      << m.out.text;
  EXPECT_TRUE(m.files.signalsHeld);
}

// The console text is flushed before the first file is put in place, the signals are held from
// then on, and Done is written after the last.
class FlushWatch : public Sink {
 public:
  explicit FlushWatch(const MemoryFiles& files) : files_(files) {}
  void write(const char* data, std::size_t size) override {
    text.append(data, size);
    if (files_.written("r.txt") && !doneAfterPlace)
      doneAfterPlace = has(text.substr(placedAt), "Done");
  }
  void flush() override {
    if (!files_.written("r.txt")) {
      flushedBefore = text.size();
      placedAt = text.size();
    }
  }
  std::string text;
  std::size_t flushedBefore = 0, placedAt = 0;
  bool doneAfterPlace = false;

 private:
  const MemoryFiles& files_;
};

TEST(PutInPlace, TheConsoleIsFlushedBeforeAndDoneWrittenAfter) {
  MemoryFiles files;
  files.add("log.cbr", kLog);
  FlushWatch console(files);
  std::istringstream in;
  Console con{console, in, false};
  ASSERT_EQ(runProgram({"--json", "j.json", "log.cbr", "r.txt"}, con, ".", files), kStatusDone);
  EXPECT_EQ(console.flushedBefore, console.text.size() - std::string("\n\nDone\n").size());
  EXPECT_TRUE(console.doneAfterPlace);
  EXPECT_TRUE(files.signalsHeld);
}

// Every signal that ends a program and can be caught removes the hidden name of a file not put
// in place, and ends the program by that signal.
TEST_F(RealFolder, EverySignalThatCanBeCaughtLeavesNothingBeside) {
  std::ofstream(path("report.txt")) << "older";
  for (int sig :
       {SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2, SIGXFSZ, SIGXCPU, SIGVTALRM, SIGPROF, SIGRTMIN + 1}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      sigset_t all;  // a run of this process before may hold them to its end
      sigfillset(&all);
      sigprocmask(SIG_UNBLOCK, &all, nullptr);
      ::signal(sig, SIG_DFL);
      removeTemporariesOnSignals();
      auto f = createOutputFile(path("report.txt"), false);  // under a hidden name
      if (!f || std::fwrite("new", 1, 3, f->stream()) != 3 || std::fflush(f->stream()) != 0)
        _exit(90);
      ::raise(sig);
      _exit(91);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << sig << " " << status;
    EXPECT_EQ(fileText(path("report.txt")), "older");
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"report.txt"}) << sig;
  }
}

// Held from the put in place on, a signal sent later never ends the run.
TEST(Signals, HeldToTheEndTheyDoNotArrive) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    removeTemporariesOnSignals();
    holdEndingSignals();
    ::raise(SIGTERM);
    ::raise(SIGPIPE);
    _exit(7);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7) << status;
}

// An existing file's owner is set before its mode, which keeps its setuid and setgid bits.
TEST_F(RealFolder, AnExistingFileKeepsItsOwnerAndSetgidBits) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another owner";
  std::ofstream(path("report.txt")) << "older";
  ASSERT_EQ(::chown(path("report.txt").c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chmod(path("report.txt").c_str(), 06754), 0);
  auto f = createOutputFile(path("report.txt"));
  ASSERT_TRUE(f);
  ASSERT_EQ(std::fwrite("new", 1, 3, f->stream()), 3u);
  ASSERT_TRUE(f->commit());
  struct stat st;
  ASSERT_EQ(::stat(path("report.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 06754u);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);
}

// A left-out line is kept in a few bytes and reads back as the problem it was kept from, with
// the contest line in effect at its place.
TEST(LeftOutLines, ReadBackAsKept) {
  LeftOutLines lines;
  const char* expected[] = {"Received RST", "Transmit frequency"};
  std::vector<Problem> kept;
  for (int i = 0; i < 3000; ++i) {
    Problem p;
    p.kind = i % 3 == 0 ? ProblemKind::kTimeOutOfSequence : ProblemKind::kFieldError;
    p.wording = static_cast<FieldWording>(i % 3);
    p.line = 10 + i * 2;
    p.column = i % 3 == 0 ? 0 : 1 + i % 255;
    p.expected = i % 3 == 0 ? nullptr : expected[i % 2];
    p.pieceAt = std::uint64_t{1} << 40 | static_cast<std::uint64_t>(i) * 81;
    p.contestAt = i < 1000 ? 0 : i < 2000 ? 55 : 1u << 20;
    kept.push_back(p);
    lines.push_back(p);
  }
  ASSERT_EQ(lines.size(), kept.size());
  std::size_t i = 0;
  for (const Problem& p : lines) {
    const Problem& k = kept[i++];
    EXPECT_TRUE(p.kind == k.kind && p.wording == k.wording && p.line == k.line &&
                p.column == k.column && p.expected == k.expected && p.pieceAt == k.pieceAt &&
                p.contestAt == k.contestAt)
        << i;
  }
}

// Out of memory anywhere: the message, status 1, and the older report as it was. The run is
// given no more memory than its process has before it, and a little: its model cannot be had.
TEST(Memory, RunningOutSaysSoAndLeavesTheOlderReport) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer maps its shadow memory past any limit of the address space";
#endif
  const std::string dir = testing_support::tempDir("memory");
  fs::create_directories(dir);
  std::ofstream(dir + "/log.cbr") << kLog;
  std::ofstream(dir + "/r.txt") << "older";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    StringSink out;
    std::istringstream in;
    Console con{out, in, false};
    const std::vector<std::string> args = {"--json", "j.json", "log.cbr", "r.txt"};
    out.text.reserve(4096);
    const long pages = std::stol(fileText("/proc/self/statm"));
    struct rlimit limit;
    ::getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = static_cast<rlim_t>(pages * ::sysconf(_SC_PAGESIZE)) + (1u << 20);
    if (::setrlimit(RLIMIT_AS, &limit) != 0) _exit(90);
    const int status = runProgram(args, con, dir);
    _exit(status == kStatusNoFile && endsWith(out.text, "\nError: Not enough memory.\n") ? 0 : 91);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(fileText(dir + "/r.txt"), "older");
  EXPECT_FALSE(fs::exists(dir + "/j.json"));
  fs::remove_all(dir);
}

// On a terminal every control character of the text is shown visibly; elsewhere the bytes
// pass as they are. The program's own control sequences always pass.
TEST(Terminal, ControlCharactersAreShownVisibly) {
  struct Case {
    std::string text, shown;
  };
  const Case cases[] = {
      {"CALLSIGN: \x1b]0;title\x07 K1ABC\n", "CALLSIGN: ^[]0;title^G K1ABC\n"},
      {"\x1b]52;c;Y2xpcA==\x1b\\", "^[]52;c;Y2xpcA==^[\\"},
      {"a\tb\r\x7f\x01", "a\tb^M^?^A"},
      {"\xc2\x9b"
       "2J and \x9b"
       "2J",
       "\\u009b2J and \\x9b2J"},
      {"\xe2\x80\xae"
       "abc\xe2\x81\xa6",
       "\\u202eabc\\u2066"},
      {"caf\xc3\xa9 \xe2\x82\xac Latin-1 \xe9 ok", "caf\xc3\xa9 \xe2\x82\xac Latin-1 \xe9 ok"},
  };
  for (const Case& c : cases) {
    StringSink shown, plain;
    VisibleControls visible(shown, true), asIs(plain, false);
    // In two writes, a character cut between them.
    const std::size_t half = c.text.size() / 2;
    visible.text(c.text.substr(0, half));
    visible.text(c.text.substr(half));
    visible.flush();
    asIs.text(c.text);
    EXPECT_EQ(shown.text, c.shown) << testing::PrintToString(c.text);
    EXPECT_EQ(plain.text, c.text);
  }
  StringSink shown;
  VisibleControls visible(shown, true);
  visible.control("\x1b[H\x1b[2J");
  EXPECT_EQ(shown.text, "\x1b[H\x1b[2J");
}

TEST(Terminal, ARunShowsTheLogsControlCharactersVisiblyOnlyOnATerminal) {
  const std::string log =
      "CONTEST: CQ-WW-CW\nCALLSIGN: K1ABC\x1b[2J\x1b]52;c;eA==\x07\n"
      "CATEGORY-OPERATOR: SINGLE-OP\n"
      "QSO: x4025 CW 2022-11-26 1200 K1ABC 599 5 W1AW\x1b[31m 599 5\n"
      "END-OF-LOG:\n";
  for (const bool terminal : {true, false}) {
    MemoryFiles files;
    files.add("log.cbr", log);
    StringSink out;
    std::istringstream in;
    Console con{out, in, terminal};
    EXPECT_EQ(runProgram({"log.cbr", "r.txt"}, con, ".", files), kStatusLogError);
    if (terminal) {
      EXPECT_TRUE(has(out.text, "CALLSIGN: K1ABC^[[2J^[]52;C;EA==^G\n")) << out.text;
      EXPECT_TRUE(has(out.text, "W1AW^[[31m 599 5\n")) << out.text;
      EXPECT_EQ(out.text.rfind("\x1b[H\x1b[2J", 0), 0u);
      EXPECT_FALSE(has(out.text.substr(8), "\x1b[2J"));
    } else {
      EXPECT_TRUE(has(out.text, "CALLSIGN: K1ABC\x1b[2J\x1b]52;C;EA==\x07\n"));
    }
  }
}

// The page declares a policy that lets it run and load nothing.
TEST(Page, DeclaresItsContentSecurityPolicy) {
  MemoryRun m;
  m.files.add("log.cbr", kLog);
  ASSERT_EQ(m.run({"--html", "p.html", "log.cbr", "r.txt"}), kStatusDone);
  const std::string& page = *m.files.written("p.html");
  const std::size_t head = page.find("</head>");
  const std::size_t policy = page.find(
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
      "style-src 'unsafe-inline'; img-src data:;");
  EXPECT_LT(policy, head);
}

// A country file cut inside its first record, before any alias, holds no country record.
TEST(CountryFile, OneCutInsideItsFirstRecordIsNotLoaded) {
  MemoryRun m;
  m.files.add("log.cbr", kLog);
  m.files.add("CTY.DAT",
              "United States:            05:  08:  NA:   37.53:    91.67:     5.0:  K:\n");
  EXPECT_EQ(m.run({"log.cbr", "r.txt"}), kStatusDone);
  const std::string notice =
      "\n==> CTY.DAT holds no country record.  Country Stats will not be produced.\n";
  EXPECT_TRUE(has(m.out.text, notice)) << m.out.text;
  EXPECT_FALSE(has(*m.files.written("r.txt"), "C o u n t r y   S u m m a r y"));
}

// The operating time's dates are each QSO's own: a QSO two days on, at a later time of day, is
// written on its date, not on the first QSO's.
TEST(Document, OperatingTimesAreOnEachQsosOwnDate) {
  MemoryRun m;
  m.files.add("log.cbr",
              "CONTEST: CQ-WW-CW\nCATEGORY-OPERATOR: SINGLE-OP\n"
              "QSO: 14025 CW 2024-11-23 0000 K1ABC 599 5 W1AW 599 5\n"
              "QSO: 14025 CW 2024-11-25 1200 K1ABC 599 5 DL1ABC 599 14\nEND-OF-LOG:\n");
  ASSERT_EQ(m.run({"--json", "j.json", "log.cbr", "r.txt"}), kStatusDone);
  const std::string& doc = *m.files.written("j.json");
  EXPECT_TRUE(has(doc, "\"firstQso\":\"2024-11-23T00:00Z\",\"lastQso\":\"2024-11-25T12:00Z\""))
      << doc.substr(doc.find("\"operating\""), 200);
  EXPECT_TRUE(has(doc, "{\"start\":\"2024-11-23T00:00Z\",\"end\":\"2024-11-25T12:00Z\""));
}

}  // namespace
}  // namespace qvn
