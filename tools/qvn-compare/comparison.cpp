// The comparison across logs: the contest check, the alignment of their times, the hours, the
// running differences, the calls and multipliers side by side, and the summary table.
#include "comparison.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>

namespace qvn::compare {

namespace {

constexpr long kGroupGap = 3 * 1440;  // day starts at most this far apart are one weekend

long floorHourOf(long m) { return m >= 0 ? m / 60 * 60 : (m - 59) / 60 * 60; }

}  // namespace

const ReadLog* leaveOutOtherContests(std::vector<ReadLog>& logs) {
  const ReadLog* first = nullptr;
  for (ReadLog& log : logs) {
    if (!log.compared()) continue;
    if (!first) {
      first = &log;
      continue;
    }
    if (sameContest(log, *first)) continue;
    log.leftOut = LeftOutKind::kOtherContest;
    log.reason = "of the contest " +
                 (log.contest.empty() ? std::string("(none named)") : log.contest) + ", not " +
                 (first->contest.empty() ? std::string("(none named)") : first->contest) +
                 " as the first log";
  }
  return first;
}

namespace {

// The logs of another contest than yours left out, and the rest compared, yours first.
void pickCompared(Comparison& c) {
  if (const ReadLog* first = leaveOutOtherContests(c.logs)) c.contest = first->contest;
  for (std::size_t i = 0; i < c.logs.size(); ++i) {
    if (c.logs[i].compared()) c.compared.push_back(i);
  }
}

// Each compared log's shift onto your calendar, by the groups of day starts.
void alignTimes(Comparison& c) {
  const std::size_t n = c.compared.size();
  c.shift.assign(n, 0);
  std::vector<std::pair<long, std::size_t>> starts;  // day start, compared log
  for (std::size_t k = 0; k < n; ++k) {
    const long d = c.logs[c.compared[k]].dayStart;
    if (d >= 0) starts.push_back({d, k});
  }
  if (starts.empty()) return;
  std::sort(starts.begin(), starts.end());
  std::vector<long> groupStart(n, -1);
  long start = starts[0].first, previous = starts[0].first;
  for (const auto& [d, k] : starts) {
    if (d - previous > kGroupGap) start = d;
    previous = d;
    groupStart[k] = start;
  }
  const long yours = groupStart[0];
  if (yours < 0) return;  // your log has no dates: nothing is moved
  for (std::size_t k = 0; k < n; ++k) {
    if (groupStart[k] >= 0) c.shift[k] = yours - groupStart[k];
  }
}

// The cumulative counted QSOs of a log at each minute of the axis [start, start + length).
std::vector<int> cumulativeQsos(const ReadLog& log, long shift, long start, long length) {
  std::vector<int> out(static_cast<std::size_t>(length), 0);
  if (log.dayStart < 0) return out;
  for (std::size_t m = 0; m < log.qsosByMinute.size(); ++m) {
    const int q = log.qsosByMinute[m];
    if (q == 0) continue;
    long at = log.dayStart + static_cast<long>(m) + shift - start;
    if (at >= length) continue;
    if (at < 0) at = 0;
    out[static_cast<std::size_t>(at)] += q;
  }
  for (std::size_t i = 1; i < out.size(); ++i) out[i] += out[i - 1];
  return out;
}

// The same for a running total of the score's per-minute figures (cumulative already).
std::vector<std::int64_t> alignedTotals(const ReadLog& log,
                                        const std::vector<std::int64_t>& byMinute, long shift,
                                        long start, long length) {
  std::vector<std::int64_t> out(static_cast<std::size_t>(length), 0);
  if (log.dayStart < 0 || byMinute.empty()) return out;
  for (long i = 0; i < length; ++i) {
    const long m = start + i - shift - log.dayStart;  // the log's own timeline minute
    if (m < 0) continue;
    const std::size_t at = std::min(static_cast<std::size_t>(m), byMinute.size() - 1);
    out[static_cast<std::size_t>(i)] = byMinute[at];
  }
  return out;
}

void sideBySideFigures(Comparison& c) {
  const std::size_t n = c.compared.size();
  auto logAt = [&](std::size_t k) -> const ReadLog& { return c.logs[c.compared[k]]; };
  // The axis: from the hour of the first aligned QSO to the last aligned QSO.
  long first = -1, last = -1;
  for (std::size_t k = 0; k < n; ++k) {
    const ReadLog& log = logAt(k);
    if (log.firstQso < 0) continue;
    const long a = log.firstQso + c.shift[k], b = log.lastQso + c.shift[k];
    first = first < 0 ? a : std::min(first, a);
    last = last < 0 ? b : std::max(last, b);
  }
  if (first >= 0) {
    c.axisStart = floorHourOf(first);
    const long length = std::min(last - c.axisStart + 1, kLongestAxis);
    std::vector<std::vector<int>> cum(n);
    for (std::size_t k = 0; k < n; ++k)
      cum[k] = cumulativeQsos(logAt(k), c.shift[k], c.axisStart, length);
    std::vector<std::vector<std::int64_t>> points(n), score(n);
    if (c.scoresKnown) {
      for (std::size_t k = 0; k < n; ++k) {
        points[k] = alignedTotals(logAt(k), logAt(k).score->pointsByMinute, c.shift[k], c.axisStart,
                                  length);
        score[k] =
            alignedTotals(logAt(k), logAt(k).score->scoreByMinute, c.shift[k], c.axisStart, length);
      }
    }
    for (std::size_t r = 1; r < n; ++r) {
      std::vector<int> d(static_cast<std::size_t>(length));
      for (std::size_t i = 0; i < d.size(); ++i) d[i] = cum[0][i] - cum[r][i];
      c.qsoDifference.push_back(std::move(d));
      if (!c.scoresKnown) continue;
      std::vector<std::int64_t> dp(static_cast<std::size_t>(length)), ds(dp.size());
      for (std::size_t i = 0; i < dp.size(); ++i) {
        dp[i] = points[0][i] - points[r][i];
        ds[i] = score[0][i] - score[r][i];
      }
      c.pointsDifference.push_back(std::move(dp));
      c.scoreDifference.push_back(std::move(ds));
    }
    // The hours, from the cumulative counts at each hour's end.
    for (long h = 0; h < length; h += 60) {
      HourRow row;
      row.hour = c.axisStart + h;
      const std::size_t end = static_cast<std::size_t>(std::min(h + 59, length - 1));
      for (std::size_t k = 0; k < n; ++k) {
        const int before = h == 0 ? 0 : cum[k][static_cast<std::size_t>(h - 1)];
        row.qsos.push_back(cum[k][end] - before);
        if (c.scoresKnown) {
          const std::int64_t pb = h == 0 ? 0 : points[k][static_cast<std::size_t>(h - 1)];
          row.points.push_back(points[k][end] - pb);
        }
      }
      for (std::size_t r = 1; r < n; ++r) row.lost = std::max(row.lost, row.qsos[r] - row.qsos[0]);
      c.hours.push_back(std::move(row));
    }
    std::vector<std::size_t> order(c.hours.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return c.hours[a].lost > c.hours[b].lost;
    });
    for (std::size_t i = 0; i < order.size() && i < kMarkedHours; ++i) {
      if (c.hours[order[i]].lost > 0) c.hours[order[i]].marked = true;
    }
  }

  // The calls: which logs worked each.
  std::unordered_map<std::string, std::uint32_t> workedBy;
  for (std::size_t k = 0; k < n; ++k) {
    for (const CallWorked& w : logAt(k).calls) workedBy[w.call] |= std::uint32_t{1} << k;
  }
  c.callsWorked.assign(n, 0);
  c.callsOnlyHere.assign(n, 0);
  const std::uint32_t all = (std::uint32_t{1} << n) - 1;
  for (const auto& [call, logs] : workedBy) {
    for (std::size_t k = 0; k < n; ++k) {
      if (!(logs >> k & 1)) continue;
      ++c.callsWorked[k];
      if (logs == std::uint32_t{1} << k) ++c.callsOnlyHere[k];
    }
    if (logs == all && n > 1) c.callsAllWorked.push_back(call);
  }
  std::sort(c.callsAllWorked.begin(), c.callsAllWorked.end());

  // The multipliers a rival has on a band and yours lacks there.
  std::set<std::pair<std::string, int>> yours;
  for (const MultWorked& m : logAt(0).mults) yours.insert({m.key, m.band});
  for (std::size_t r = 1; r < n; ++r) {
    std::vector<MissingMult> missing;
    for (const MultWorked& m : logAt(r).mults) {
      if (!yours.count({m.key, m.band})) missing.push_back({r, m.key, m.band, m.minute});
    }
    // By band (160 m first, the other bands last), then by time, then by key.
    auto bandOrder = [](int b) { return b == 0 ? 7 : b; };
    std::stable_sort(missing.begin(), missing.end(),
                     [&](const MissingMult& a, const MissingMult& b) {
                       if (a.band != b.band) return bandOrder(a.band) < bandOrder(b.band);
                       if (a.minute != b.minute) return a.minute < b.minute;
                       return a.key < b.key;
                     });
    c.missingMults.insert(c.missingMults.end(), missing.begin(), missing.end());
  }
}

// The claimed score of the header as a number, or -1 where it holds none (digits, with commas
// or points between thousands allowed).
std::int64_t claimedNumber(const std::string& text) {
  std::string digits;
  for (char ch : text) {
    if (ch >= '0' && ch <= '9') {
      digits += ch;
    } else if (ch != ',' && ch != '.' && ch != ' ') {
      return -1;
    }
  }
  if (digits.empty() || digits.size() > 15) return -1;
  std::int64_t v = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), v);
  return v;
}

void summaryTable(Comparison& c) {
  const std::size_t n = c.compared.size();
  bool claims = false;
  for (std::size_t k = 0; k < n; ++k)
    claims |= claimedNumber(c.logs[c.compared[k]].claimedScore) >= 0;
  c.sortedBy = c.scoresKnown && n > 0 ? SortKey::kScore
               : claims               ? SortKey::kClaimedScore
                                      : SortKey::kQsos;
  for (std::size_t k = 0; k < n; ++k) {
    const ReadLog& log = c.logs[c.compared[k]];
    TableRow row;
    row.log = c.compared[k];
    switch (c.sortedBy) {
      case SortKey::kScore:
        row.sortScore = log.score->score;
        break;
      case SortKey::kClaimedScore:
        row.sortScore = claimedNumber(log.claimedScore);
        break;
      case SortKey::kQsos:
        row.sortScore = log.net;
        break;
    }
    c.table.push_back(row);
  }
  // Highest first; equal scores by more counted QSOs, then in the order given.
  std::stable_sort(c.table.begin(), c.table.end(), [&](const TableRow& a, const TableRow& b) {
    if (a.sortScore != b.sortScore) return a.sortScore > b.sortScore;
    return c.logs[a.log].net > c.logs[b.log].net;
  });
  // Equal scores (and counted QSOs) share a rank, in the whole table and in a category.
  struct Last {
    std::int64_t score = 0;
    int net = 0, rank = 0, count = 0;
  };
  auto rankAfter = [](Last& last, std::int64_t score, int net) {
    ++last.count;
    if (last.count == 1 || last.score != score || last.net != net) last.rank = last.count;
    last.score = score;
    last.net = net;
    return last.rank;
  };
  Last all;
  std::map<std::string, Last> inCategory;
  for (TableRow& row : c.table) {
    const ReadLog& log = c.logs[row.log];
    row.rank = rankAfter(all, row.sortScore, log.net);
    row.categoryRank = rankAfter(inCategory[log.category], row.sortScore, log.net);
  }
}

}  // namespace

Comparison compareLogs(std::vector<ReadLog> logs, bool sideBySide) {
  Comparison c;
  c.logs = std::move(logs);
  c.sideBySide = sideBySide;
  pickCompared(c);
  c.scoresKnown = !c.compared.empty();
  for (std::size_t i : c.compared) c.scoresKnown = c.scoresKnown && c.logs[i].score.has_value();
  alignTimes(c);
  if (sideBySide && !c.compared.empty()) sideBySideFigures(c);
  summaryTable(c);
  return c;
}

LeftOutCount leftOutCount(const Comparison& c) {
  LeftOutCount n;
  for (const ReadLog& log : c.logs) {
    if (log.compared()) continue;
    ++n.logs;
    n.unreadable = n.unreadable || log.leftOut == LeftOutKind::kUnreadable;
  }
  return n;
}

const char* bandLabel(int band) {
  static constexpr const char* kLabels[kLogBands] = {"other", "160", "80", "40", "20", "15", "10"};
  return band >= 0 && band < kLogBands ? kLabels[band] : "other";
}

double runPercent(const RunShare& r) {
  const std::int64_t told = r.run.qsos + r.searchPounce.qsos;
  if (r.cannotSplit || told == 0) return -1;
  return 100.0 * static_cast<double>(r.run.qsos) / static_cast<double>(told);
}

}  // namespace qvn::compare
