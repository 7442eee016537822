// The reading of one log for the comparison: the run's reading loop fed a line at a time from a
// stream of the log's bytes, each counted QSO watched as it is counted, then the figures kept.
#include "log_reading.h"

#include <stdio_ext.h>
#include <sys/types.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string_view>

#include "accounting/dupesheet.h"
#include "accounting/figures.h"
#include "base/console.h"
#include "base/text_file.h"
#include "contest/contest.h"
#include "export/log_view.h"
#include "reader/run_model.h"
#include "run/place.h"
#include "run/reading_loop.h"
#include "run/sorted_log.h"

namespace qvn::compare {

namespace {

// ---- the log's bytes, a line at a time

// The reading loop reads pieces of at most this many characters (its record's size, less its
// NUL and one more, as readPiece takes a size): a line too long to be held whole is handed on in
// whole pieces.
constexpr std::size_t kPiece = kRecordBytes - 2;
// The longest piece of a line handed on at once, a whole number of the loop's pieces.
constexpr std::size_t kLongestFeed = (std::size_t{1} << 20) / kPiece * kPiece;

// A stream that gives the reading loop the log one line at a time: the bytes of the line made
// current by next(), then an end of file, until the next line is made current. The log comes
// from a file (read in blocks of its own) or a text in memory (the sorted text). A read error
// of the file is a read error of the stream, which the loop sees as such.
class LineFeed {
 public:
  // What next() made current.
  enum class Next { kLine, kPieceOfLine, kEnd };

  LineFeed(std::FILE* file, std::string_view text) : file_(file), text_(text) {
    cookie_io_functions_t io{};
    io.read = &LineFeed::readCookie;
    // The stream keeps its own buffer: the reading loop asks for whole blocks, which a
    // buffered stream reads straight from the cookie (an unbuffered one would make every read
    // flush standard output, under a lock that every thread shares).
    stream_ = fopencookie(this, "r", io);
    // One thread reads it, and each line takes a few calls that would each take its lock.
    if (stream_) __fsetlocking(stream_, FSETLOCKING_BYCALLER);
  }
  ~LineFeed() {
    if (file_) std::fclose(file_);
  }
  LineFeed(const LineFeed&) = delete;
  LineFeed& operator=(const LineFeed&) = delete;

  // The stream, for the TextFile that owns it from then on; nullptr when none could be made.
  std::FILE* stream() const { return stream_; }

  // Makes the next line current: the whole line with its line feed; a last line without one as
  // it is; a line longer than kLongestFeed in pieces of that size (never cut after a carriage
  // return, so that a CR LF stays together). continues() tells whether the current bytes go on
  // a line begun by the ones before.
  Next next() {
    continues_ = cut_;
    cut_ = false;
    const std::string_view t = held();
    if (t.empty() && !fill()) return Next::kEnd;
    for (;;) {
      const std::string_view h = held();
      const void* lf = std::memchr(h.data(), '\n', std::min(h.size(), kLongestFeed));
      begin_ = at_;
      if (lf) {
        end_ = at_ + static_cast<std::size_t>(static_cast<const char*>(lf) - h.data()) + 1;
        return Next::kLine;
      }
      if (h.size() >= kLongestFeed) {
        std::size_t n = kLongestFeed;
        while (n > kPiece && h[n - 1] == '\r') n -= kPiece;
        end_ = at_ + n;
        cut_ = true;
        return Next::kPieceOfLine;
      }
      if (!fill()) {  // the last line, without a line feed
        begin_ = at_;
        end_ = at_ + held().size();
        return end_ > at_ ? Next::kLine : Next::kEnd;
      }
    }
  }
  bool continues() const { return continues_; }
  bool readFailed() const { return failed_; }
  // The bytes that next() made current, whether or not the reading loop has taken them yet.
  std::string_view current() const {
    const std::string_view all = file_ ? std::string_view(buffer_) : text_;
    return all.substr(begin_, end_ - begin_);
  }

 private:
  // The bytes not handed on yet.
  std::string_view held() const {
    const std::string_view all = file_ ? std::string_view(buffer_) : text_;
    return all.substr(at_);
  }
  // Reads the next block of the file behind the bytes held; false at its end or on an error.
  bool fill() {
    if (!file_ || done_) return false;
    buffer_.erase(0, at_);
    end_ -= at_;
    at_ = 0;
    const std::size_t had = buffer_.size();
    buffer_.resize(had + kBlock);
    const std::size_t got = std::fread(buffer_.data() + had, 1, kBlock, file_);
    buffer_.resize(had + got);
    if (got < kBlock) {
      done_ = true;
      failed_ = std::ferror(file_) != 0;
    }
    return got > 0;
  }
  static ssize_t readCookie(void* cookie, char* into, std::size_t size) {
    auto& f = *static_cast<LineFeed*>(cookie);
    if (f.failed_ && f.at_ == f.end_) return -1;
    const std::string_view all = f.file_ ? std::string_view(f.buffer_) : f.text_;
    const std::size_t n = std::min(size, f.end_ - f.at_);
    std::memcpy(into, all.data() + f.at_, n);
    f.at_ += n;
    return static_cast<ssize_t>(n);
  }

  static constexpr std::size_t kBlock = 1 << 16;
  std::FILE* file_;
  std::string_view text_;
  std::string buffer_;            // the file's bytes from the current line on
  std::size_t at_ = 0, end_ = 0;  // the current line's bytes not read yet: [at_, end_)
  std::size_t begin_ = 0;         // where the current line's bytes begin
  bool done_ = false, failed_ = false;
  bool cut_ = false, continues_ = false;
  std::FILE* stream_ = nullptr;
};

// ---- the console and the report of a reading that shows nothing

// Keeps the text written since the last mark, up to a few lines: the message of a stop.
class LastWords : public Sink {
 public:
  void write(const char* data, std::size_t size) override {
    const std::size_t room = kKept - text_.size();
    text_.append(data, std::min(size, room));
  }
  void mark() { text_.clear(); }
  const std::string& text() const { return text_; }

 private:
  static constexpr std::size_t kKept = 4096;
  std::string text_;
};

// Writes nothing.
class NoText : public Sink {
 public:
  void write(const char*, std::size_t) override {}
};

// ---- each counted QSO, watched right after it was counted

// What the comparison adds to a run, counted QSO by counted QSO: the run and search-and-pounce
// split, the band changes of each radio and the first minute of each multiplier key per band.
class QsoWatch {
 public:
  explicit QsoWatch(bool multipliers) : multipliers_(multipliers) {
    if (multipliers_) firstMinute_.assign(std::size_t{kMultSlots + 1} * kLogBands, -1);
  }

  // Looks at the model after a line was read: a contact taken since the last look goes to the
  // hook, if any; one that is not a dupe is a counted QSO of the timeline.
  void afterLine(const RunModel& m, QsoHook* hook, std::string_view line) {
    if (m.sheet.totalgrossq == gross_) return;
    gross_ = m.sheet.totalgrossq;
    if (hook) hook->tested(m, line);
    if (m.sheet.notadupe != 1) return;
    const Contact& q = m.record.qso;
    const int band = q.band >= 1 && q.band <= 6 ? q.band : q.vhfband > 0 ? 6 + q.vhfband : 0;
    const int radio = radioOf(q);
    SplitQso s;
    s.minute = static_cast<int>(m.hours.qsotime);
    s.band = band;
    const LogFrequency f = readLogFrequency(m.record.txfreq.view());
    s.freqTenths = f.tenths;
    s.tenthsWritten = f.tenthsWritten;
    s.mode = q.mode >= 1 && q.mode <= 3 ? static_cast<SplitMode>(q.mode) : SplitMode::kUnknown;
    s.radio = radio;
    split_.add(s);
    int& last = lastBand_[static_cast<std::size_t>(radio)];
    if (last != 0 && band != last) ++bandChanges_;
    last = band;
    if (multipliers_) firstOnBand(m.tallies, q.band >= 1 && q.band <= 6 ? q.band : 0, s.minute);
  }

  RunShare finish() {
    split_.finish();
    const SplitTotals& t = split_.totals();
    RunShare r;
    r.unknown = t.overall[static_cast<int>(QsoClass::kUnknown)];
    r.run = t.overall[static_cast<int>(QsoClass::kRun)];
    r.searchPounce = t.overall[static_cast<int>(QsoClass::kSearchPounce)];
    r.cannotSplit = split_.cannotSplit();
    return r;
  }
  int bandChanges() const { return bandChanges_; }
  // The timeline minute at which the key of slot was first worked on band, or -1.
  int firstMinute(int slot, int band) const {
    return firstMinute_[static_cast<std::size_t>(slot) * kLogBands +
                        static_cast<std::size_t>(band)];
  }

 private:
  // The radio of a QSO: the transmitter field where the record has one (its leading digit,
  // 0 to 7), else 0.
  static int radioOf(const Contact& q) {
    if (!q.transmitterread) return 0;
    const char c = q.transmitterfield.view().empty() ? '0' : q.transmitterfield.view()[0];
    return c >= '0' && c <= '7' ? c - '0' : 0;
  }
  // The multiplier key that the QSO's tallies searched last is the one it may have brought to
  // its band: its first minute there is this QSO's when the band's count of it has begun and no
  // minute is kept for it yet (every counted QSO is looked at, so no earlier one began it).
  void firstOnBand(const Tallies& t, int band, int minute) {
    const int slot = t.imult;
    if (slot < 1 || slot > kMultSlots) return;
    int& first =
        firstMinute_[static_cast<std::size_t>(slot) * kLogBands + static_cast<std::size_t>(band)];
    if (first < 0 && t.Multtotals[slot][band] > 0) first = minute;
  }

  bool multipliers_;
  int gross_ = 0;
  RunSplit split_;
  std::array<int, kSplitRadios> lastBand_{};
  int bandChanges_ = 0;
  std::vector<int> firstMinute_;  // [slot * kLogBands + band] -> timeline minute, -1 none
};

// ---- the reading

// A model in the state in which qvn --modern --keep-going begins a run; with a hook, its score
// keeps each QSO's line for it.
std::unique_ptr<RunModel> newModel(const std::string& name, const ReadingPlace& place,
                                   bool keepLines) {
  auto m = std::make_unique<RunModel>();
  m->header.modern = true;
  m->reading.keepgoing = true;
  m->score.asked = true;
  m->score.keepLines = keepLines;
  m->score.givenCountryFile = place.scoreCountries;
  setUpDupesheet(m->sheet, true);
  m->facts.cabfilename = name;
  return m;
}

// How the feeding of a log's lines ended.
enum class FeedEnd { kRead, kStopped, kReadError, kOutOfOrder };

// Feeds the log's lines to the reading loop until its end, END-OF-LOG:, a stop or a record out
// of time order; each line's console text is kept in `console` until the next line begins.
FeedEnd feedLines(RunModel& m, LineFeed& feed, TextFile& log, const RunPlace& place,
                  LastWords& console, QsoWatch& watch, QsoHook* hook, const SortedReading* sorted) {
  NoText report;
  for (;;) {
    const LineFeed::Next next = feed.next();
    if (next == LineFeed::Next::kEnd)
      return feed.readFailed() ? FeedEnd::kReadError : FeedEnd::kRead;
    // The loop takes each call's first piece as the beginning of a line: a piece that goes on
    // a line keeps that line's number.
    if (feed.continues()) --m.facts.linesread;
    std::clearerr(feed.stream());
    console.mark();
    const int records = m.facts.qsorecords, gross = m.sheet.totalgrossq;
    const LoopEnd end = readLog(m, log, place, report, sorted);
    watch.afterLine(m, hook, feed.current());
    switch (end) {
      case LoopEnd::kFatal:
        return FeedEnd::kStopped;
      case LoopEnd::kReadError:
        return FeedEnd::kReadError;
      case LoopEnd::kOutOfOrder:
        return FeedEnd::kOutOfOrder;
      case LoopEnd::kLogRead:
        break;
    }
    if (m.record.thiscabheader == "END-OF-LOG:") return FeedEnd::kRead;
    // A QSO: record that was neither counted nor left out ended the reading (no exchange
    // layout fits the contest): the run writes its report from there.
    if (m.record.thiscabheader == "QSO:" && m.facts.qsorecords > records &&
        m.sheet.totalgrossq == gross)
      return FeedEnd::kRead;
  }
}

// The value of a header line of the log, without the blanks around it; empty when none.
std::string headerValue(const std::vector<HeaderLine>& lines, std::string_view keyword) {
  for (const HeaderLine& h : lines) {
    if (h.keyword.size() != keyword.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < keyword.size() && same; ++i)
      same = std::toupper(static_cast<unsigned char>(h.keyword[i])) == keyword[i];
    if (!same) continue;
    std::string_view v = h.value;
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r'))
      v.remove_suffix(1);
    return std::string(v);
  }
  return {};
}

std::string trimmedText(std::string_view v) {
  while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
  while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
  return std::string(v);
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The contest key of a log: see sameContest.
std::string contestKeyOf(const HeaderFacts& h) {
  const std::string name = upper(trimmedText(h.contestname.view()));
  const ContestRow& row = contestRow(h);
  for (std::string_view n : row.presentDayNames) {
    if (n == name) return std::string(row.keyword);
  }
  return name;
}

// The header's facts of a log read, as the comparison lists them.
void keepHeader(const RunModel& m, ReadLog& out) {
  const std::vector<HeaderLine> lines = headerLinesOf(m.facts);
  out.call = trimmedText(m.header.callsign.view());
  out.contest = trimmedText(m.header.contestname.view());
  out.contestKey = contestKeyOf(m.header);
  out.operators = trimmedText(m.header.operators.view());
  out.claimedScore = headerValue(lines, "CLAIMED-SCORE:");
  for (const char* keyword : kCategoryKeywords) {
    const std::string v = headerValue(lines, keyword);
    if (v.empty()) continue;
    if (std::string_view(keyword) == "CATEGORY:" && !out.category.empty()) continue;
    if (!out.category.empty()) out.category += ' ';
    out.category += v;
  }
}

// The end E of the multiplier table's keys, 1..E-1, as the report takes them: the first empty
// key from slot 2 on (slot 1 may hold the empty key, which a QSO can bring).
int multiplierEnd(const Tallies& t) {
  int e = 2;
  while (e <= kMultSlots && !t.Multprefixes[e].empty()) ++e;
  return e;
}

// The UTC minute of a minute of the run's timeline, -1 where the log's dates give none.
long utcOf(const Figures& f, long minute) {
  if (!f.firstday || minute < 0) return -1;
  return *f.firstday * 1440 + minute;
}

// The figures of a log read to its end (or to a stop that keeps them), into out.
void keepFigures(const RunModel& m, const QsoWatch& watch, Keep keep, ReadLog& out) {
  const DupeSheet& s = m.sheet;
  const Figures& f = m.figures;
  out.leftOutLines = static_cast<int>(m.problems.leftout.size());
  out.gross = s.totalgrossq;
  out.dupes = s.totaldupes;
  out.net = s.totalnetq;
  out.uniqueCalls = s.totaldscalls;
  int keys = 0;
  const int end = multiplierEnd(m.tallies);
  for (int slot = 1; slot < end; ++slot) {
    if (m.tallies.Multtotals[slot][kTotalColumn] == 0) continue;
    ++keys;
    for (int b = 0; b < kLogBands; ++b)
      out.bandMults[static_cast<std::size_t>(b)] += m.tallies.Multtotals[slot][b] > 0;
  }
  out.multiplierKeys = keys;
  for (int b = 0; b < kLogBands; ++b)
    out.bandQsos[static_cast<std::size_t>(b)] = m.hours.HourBandTotals[0][b];
  out.dayStart = utcOf(f, 0);
  out.firstQso = utcOf(f, f.firstminute);
  out.lastQso = utcOf(f, f.lastminute);
  out.onMinutes = f.onminutes;
  out.minBreak = f.minbreak;
  for (const OffPeriod& p : f.offperiods)
    out.offPeriods.push_back({utcOf(f, p.start), utcOf(f, p.end)});
  for (int k = 0; k < 3; ++k) {
    const BestWindow& w = f.best[k];
    RateWindow& r = out.best[static_cast<std::size_t>(k)];
    r.minutes = w.minutes;
    r.rate = w.rate;
    r.qsos = w.qsos;
    r.start = w.found ? utcOf(f, w.start) : -1;
  }
  out.bandChanges = watch.bandChanges();
  out.score = scoreOf(m, keep == Keep::kSideBySide);
  if (keep != Keep::kSideBySide) return;
  const int last = f.lastminute;
  if (last >= 0) {
    out.qsosByMinute.assign(m.hours.minuterates, m.hours.minuterates + last + 1);
    out.bandByMinute.assign(m.hours.minuteband, m.hours.minuteband + last + 1);
  }
  out.calls.reserve(static_cast<std::size_t>(s.totaldscalls));
  walkDupesheet(s, [&](const DupeEntry& e) {
    CallWorked c;
    c.call = entryCall(e);
    for (int b = 1; b <= 6; ++b) c.bands |= static_cast<std::uint8_t>(bandMarked(e, b) << b);
    if (c.bands == 0) c.bands = 1;  // counted above 10 m, or on no band
    out.calls.push_back(std::move(c));
  });
  for (int slot = 1; slot < end; ++slot) {
    for (int b = 0; b < kLogBands; ++b) {
      if (m.tallies.Multtotals[slot][b] == 0) continue;
      out.mults.push_back({std::string(m.tallies.Multprefixes[slot].view()), b,
                           utcOf(f, watch.firstMinute(slot, b))});
    }
  }
}

// The one line of a stop's message.
std::string stopReason(const RunModel& m, const Problem& p) {
  std::string why = problemSummary(
      p, {m.record.cabrecord.data(), m.header.contestname.view(), m.facts.cabfilename});
  while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
  while (!why.empty() && why.front() == '\n') why.erase(0, 1);
  if (p.line > 0) why += " (line " + std::to_string(p.line) + ")";
  return why;
}

// The file system of a reading that leaves the classic country file unread: CTY.DAT and
// cty.dat of the working folder are not there for it, every other file is as it is (the log
// itself too, whatever its name).
class WithoutClassicCountryFile : public FileSystem {
 public:
  WithoutClassicCountryFile(FileSystem& files, const std::string& workdir, const std::string& log)
      : files_(files),
        upper_(resolvePath(workdir, "CTY.DAT")),
        lower_(resolvePath(workdir, "cty.dat")),
        log_(resolvePath(workdir, log)) {}
  std::FILE* openRead(const std::string& path) override {
    return hidden(path) ? nullptr : files_.openRead(path);
  }
  std::FILE* openRegular(const std::string& path) override {
    return hidden(path) ? nullptr : files_.openRegular(path);
  }
  std::unique_ptr<OutputFile> create(const std::string& path) override {
    return files_.create(path);
  }
  bool sameFile(const std::string& a, const std::string& b) override {
    return files_.sameFile(a, b);
  }

 private:
  bool hidden(const std::string& path) const {
    return path != log_ && (path == upper_ || path == lower_);
  }
  FileSystem& files_;
  std::string upper_, lower_, log_;
};

}  // namespace

ReadLog readLogForComparison(const std::string& name, const ReadingPlace& where, Keep keep,
                             QsoHook* hook) {
  ReadLog out;
  out.file = name;
  LastWords console;
  std::istringstream noInput;
  Console quiet{console, noInput, false};
  WithoutClassicCountryFile withoutCty(where.files, where.workdir, name);
  FileSystem& files = where.classicCountryFile ? where.files : withoutCty;
  const RunPlace place{quiet, files, where.workdir};

  errno = 0;
  std::FILE* file = where.files.openRead(place.path(name));
  if (!file) {
    out.leftOut = LeftOutKind::kUnreadable;
    out.reason = "cannot be opened";
    if (errno != 0) out.reason += std::string(": ") + std::strerror(errno);
    return out;
  }
  const bool keepLines = hook != nullptr;
  std::unique_ptr<RunModel> m = newModel(name, where, keepLines);
  auto feed = std::make_unique<LineFeed>(file, std::string_view());
  TextFile log;
  log.open(feed->stream());
  auto watch = std::make_unique<QsoWatch>(keep == Keep::kSideBySide);
  FeedEnd end = feedLines(*m, *feed, log, place, console, *watch, hook, nullptr);

  // Out of time order: the log's text read again, sorted, into a fresh model, as the run does.
  std::string sortedText;
  std::vector<int> sortedLines, shownBefore;
  if (end == FeedEnd::kOutOfOrder) {
    ProblemKind failure = ProblemKind::kUnreadableLog;
    // The file opened again from its start: the reading's stream went its own way.
    TextFile whole;
    std::optional<std::string> text;
    if (whole.open(where.files.openRead(place.path(name)))) text = logToSort(whole, failure);
    if (!text) {
      Problem stop;
      stop.kind = failure;
      keepHeader(*m, out);
      out.leftOut =
          failure == ProblemKind::kUnreadableLog ? LeftOutKind::kUnreadable : LeftOutKind::kStopped;
      out.reason = stopReason(*m, stop);
      return out;
    }
    sortedText = sortedLog(*text, sortedLines);
    text.reset();
    for (const Problem& p : m->problems.leftout) {
      if (shownBefore.size() < kShownLeftOut) shownBefore.push_back(p.line);
    }
    m = newModel(name, where, keepLines);
    m->reading.sorted = true;
    if (hook) hook->restart();
    feed = std::make_unique<LineFeed>(nullptr, sortedText);
    log.open(feed->stream());
    watch = std::make_unique<QsoWatch>(keep == Keep::kSideBySide);
    const SortedReading again{sortedLines, shownBefore};
    end = feedLines(*m, *feed, log, place, console, *watch, hook, &again);
  }
  keepHeader(*m, out);
  switch (end) {
    case FeedEnd::kRead:
    case FeedEnd::kOutOfOrder:  // a sorted log is in order
      break;
    case FeedEnd::kStopped:
      out.leftOut = LeftOutKind::kStopped;
      out.reason = m->problems.stop ? stopReason(*m, *m->problems.stop) : console.text();
      return out;
    case FeedEnd::kReadError:
      out.leftOut = LeftOutKind::kUnreadable;
      out.reason = "cannot be read to its end";
      return out;
  }
  log.close();
  workOutFigures(m->figures, m->header, m->sheet, m->hours, m->tallies, m->prefixes,
                 contestRow(m->header).minBreak);
  workOutScore(m->score);
  out.runShare = watch->finish();
  keepFigures(*m, *watch, keep, out);
  if (hook) hook->finished(*m);
  return out;
}

bool sameContest(const ReadLog& a, const ReadLog& b) { return a.contestKey == b.contestKey; }

}  // namespace qvn::compare
