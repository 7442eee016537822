// The whole-or-nothing output file on the real file system, both ways it can be made: an
// unnamed file and a hidden name. A signal and an uncommitted file leave nothing behind.
#include "base/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "test_support.h"

namespace qvn {
namespace {

namespace fs = std::filesystem;

std::string fileText(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

bool write(OutputFile& f, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), f.stream()) == text.size();
}

// The names in a folder, to show that nothing was left beside the target.
std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

mode_t modeOf(const fs::path& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// The parameter: whether the new file is made unnamed (true) or under a hidden name.
class OutputFileWay : public testing_support::ScratchFolder,
                      public testing::WithParamInterface<bool> {
 protected:
  std::unique_ptr<OutputFile> create(const std::string& name) {
    return createOutputFile(path(name), GetParam());
  }
};

TEST_P(OutputFileWay, ReplacesOnlyWhenCommitted) {
  std::ofstream(dir + "/report.txt") << "older";
  ::chmod((dir + "/report.txt").c_str(), 0640);
  {
    auto f = create("report.txt");
    ASSERT_TRUE(f);
    ASSERT_TRUE(write(*f, "never committed"));
  }
  EXPECT_EQ(fileText(dir + "/report.txt"), "older");
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{"report.txt"});

  auto f = create("report.txt");
  ASSERT_TRUE(f);
  ASSERT_TRUE(write(*f, "newer"));
  EXPECT_EQ(fileText(dir + "/report.txt"), "older");  // untouched until the commit
  ASSERT_TRUE(f->commit());
  EXPECT_EQ(fileText(dir + "/report.txt"), "newer");
  EXPECT_EQ(modeOf(dir + "/report.txt"), 0640u);
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{"report.txt"});
}

TEST_P(OutputFileWay, ANewFileFollowsTheUmaskAndALinkKeepsPointingAtItsNewTarget) {
  const mode_t old = ::umask(027);
  auto f = create("new.txt");
  ::umask(old);
  ASSERT_TRUE(f);
  ASSERT_TRUE(write(*f, "text") && f->commit());
  EXPECT_EQ(modeOf(dir + "/new.txt"), 0640u);

  fs::create_directories(dir + "/sub");
  std::ofstream(dir + "/sub/target.txt") << "older";
  fs::create_symlink("sub/target.txt", dir + "/link.txt");
  auto g = create("link.txt");
  ASSERT_TRUE(g);
  ASSERT_TRUE(write(*g, "through the link") && g->commit());
  EXPECT_TRUE(fs::is_symlink(dir + "/link.txt"));
  EXPECT_EQ(fileText(dir + "/sub/target.txt"), "through the link");
  EXPECT_EQ(namesIn(dir + "/sub"), std::vector<std::string>{"target.txt"});
}

TEST_P(OutputFileWay, TwoWritersOfOneNameLeaveTheOneCommittedLast) {
  auto a = create("report.txt"), b = create("report.txt");
  ASSERT_TRUE(a && b);
  ASSERT_TRUE(write(*a, std::string(100000, 'a')) && write(*b, std::string(50, 'b')));
  ASSERT_TRUE(b->commit());
  ASSERT_TRUE(a->commit());
  EXPECT_EQ(fileText(dir + "/report.txt"), std::string(100000, 'a'));
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{"report.txt"});
}

// A signal that ends the program leaves the older file and no temporary behind, and the
// program ends by that signal.
TEST_P(OutputFileWay, ASignalLeavesTheOlderFileAndNothingBeside) {
  std::ofstream(dir + "/report.txt") << "older";
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      removeTemporariesOnSignals();
      auto f = create("report.txt");
      if (!f || !write(*f, std::string(70000, 'n')) || std::fflush(f->stream()) != 0) _exit(90);
      ::raise(sig);
      _exit(91);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
    EXPECT_EQ(fileText(dir + "/report.txt"), "older");
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"report.txt"});
  }
}

TEST_P(OutputFileWay, WhatCannotBeCreatedIsRefused) {
  EXPECT_FALSE(create("missing/report.txt"));
  fs::create_directories(dir + "/folder");
  EXPECT_FALSE(create("folder"));
}

// What was written reads back before the commit, from any place, also a file kept write-only.
TEST_P(OutputFileWay, ReadsBackWhatWasWrittenBeforeTheCommit) {
  std::ofstream(dir + "/report.txt") << "older";
  ::chmod((dir + "/report.txt").c_str(), 0200);
  auto f = create("report.txt");
  ASSERT_TRUE(f);
  ASSERT_TRUE(f->readsBack());
  ASSERT_TRUE(write(*f, "Quorvane\nreport"));
  char into[16];
  std::size_t got = 99;
  ASSERT_TRUE(f->readBack(9, into, sizeof into, got));
  EXPECT_EQ(std::string(into, got), "report");
  ASSERT_TRUE(f->readBack(15, into, sizeof into, got));
  EXPECT_EQ(got, 0u);
  ASSERT_TRUE(f->commit());
  EXPECT_EQ(modeOf(path("report.txt")), 0200);
  ::chmod((dir + "/report.txt").c_str(), 0600);
  EXPECT_EQ(fileText(path("report.txt")), "Quorvane\nreport");
}

INSTANTIATE_TEST_SUITE_P(Ways, OutputFileWay, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& p) {
                           return p.param ? "Unnamed" : "HiddenName";
                         });

// A name that is no regular file is written from a spool when it is put in place, and reads
// back before; a failed write is no success.
TEST(OutputFile, ADeviceIsWrittenAtItsPlaceAndItsFailureReported) {
  auto null = createOutputFile("/dev/null");
  ASSERT_TRUE(null);
  EXPECT_TRUE(null->isStream());
  char into[4];
  std::size_t got = 0;
  ASSERT_TRUE(write(*null, "gone"));
  EXPECT_TRUE(null->readsBack() && null->readBack(0, into, sizeof into, got) && got == 4);
  EXPECT_TRUE(null->commit());
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  auto full = createOutputFile("/dev/full");
  ASSERT_TRUE(full);
  write(*full, std::string(10000, 'x'));
  EXPECT_FALSE(full->commit());
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

}  // namespace
}  // namespace qvn
