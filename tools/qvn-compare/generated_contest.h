// The contests that bench/gencontest.py writes, for the tests and the bench: their Cabrillo
// logs cut into cross-check entries by a fixed exchange layout, and the verdicts scored
// against the contest's truth file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cross_check.h"

namespace qvn::compare {

// Each exchange of a QSO line has `words` words; the first `reportWords` of them are a signal
// report, which the cross-check leaves out.
struct PlainLayout {
  int words = 2;
  int reportWords = 1;
};

// The layout of the generated contests: CQ-WW-... is "599 14" (a report and a zone); any
// other contest is two words without a report ("FELIX 080").
PlainLayout layoutOfContest(std::string_view contest);

struct PlainLog {
  std::string call;     // CALLSIGN:
  std::string contest;  // CONTEST:
  // The QSO: lines in file order, their views into the text read. A dupe is a QSO whose call
  // was logged on its band before (the dupe rule of CQ-WW and of the generated contests).
  std::vector<QsoEntry> qsos;
  std::vector<std::uint32_t> badLines;  // QSO: lines whose fields could not be read
};

// Reads a log's text, which must outlive the entries. layout: as layoutOfContest gives it
// for the CONTEST: line when none is given. A QSO line reads
// `QSO: freq mode date time mycall <sent> call <received>`; one with too few words, a
// frequency outside the contest bands, or a date or time that is none is left out and its
// number kept in badLines. Lines are numbered from 1.
PlainLog readPlainLog(std::string_view text, const PlainLayout* layout = nullptr);

// The band code of a frequency in kHz: 0 to 5 for 160, 80, 40, 20, 15 and 10 m; kNoBand
// for any other.
constexpr std::uint8_t kNoBand = 0xFF;
std::uint8_t bandOfKhz(long khz);

// The mode class of a Cabrillo mode word: CW; PH, SSB, USB, LSB, FM and AM phone; the rest
// digital.
ModeClass modeClassOf(std::string_view mode);

// A generated contest's logs as read: the files of FOLDER/logs, in name order.
struct ContestFolder {
  std::vector<std::string> files;  // file names
  std::vector<std::string> texts;  // their texts, which the entries point into
  std::vector<PlainLog> logs;
};

// Reads every .cbr file of folder/logs on `threads` threads. Returns false with a message in
// error when the folder cannot be listed or a file cannot be read.
bool readContestFolder(const std::string& folder, unsigned threads, ContestFolder& out,
                       std::string& error);

// Hands the logs over to check (log i is the folder's file i), on `threads` threads. check
// must have been made for contest.logs.size() logs.
void handOver(const ContestFolder& contest, CrossCheck& check, unsigned threads);

// The verdicts of a run held against the truth file. The truth lists every line that must not
// be confirmed; a line it leaves out must be. Precision: of the lines the check did not
// confirm, the share whose verdict the truth gives; recall: of the truth's lines, the share
// the check gave their verdict.
struct TruthScore {
  struct Tally {
    std::size_t expected = 0, found = 0, right = 0;
  };
  std::array<Tally, kVerdicts> byVerdict{};         // indexed by Verdict; confirmed: unused
  Tally all;                                        // every verdict but confirmed
  std::size_t otherLines = 0, otherLinesRight = 0;  // matched lines the truth names
  std::size_t clocks = 0, clocksRight = 0;  // logs whose offset was planted, and found to a minute
  std::size_t steadyClocks = 0, steadyClocksRight = 0;  // logs without, and found within a minute
  std::vector<std::string> misses;  // the first disagreements, as "FILE:LINE want KIND got KIND"

  double precision() const { return all.found == 0 ? 1 : double(all.right) / double(all.found); }
  double recall() const { return all.expected == 0 ? 1 : double(all.right) / double(all.expected); }
};

// Reads the truth file at path and scores the check's verdicts on the contest's logs. Returns
// false with a message in error when the file cannot be read, a row names a file or line
// the contest does not have, or a kind that is none.
bool scoreAgainstTruth(const std::string& path, const ContestFolder& contest,
                       const CrossCheck& check, TruthScore& score, std::string& error);

}  // namespace qvn::compare
