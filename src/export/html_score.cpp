// The page's view of the claimed score: the card, the table and the chart read the score's
// figures only; each line of the chart carries its last value in data- attributes.
#include "export/html_score.h"

#include <string>

#include "base/grouped_number.h"
#include "report/report.h"

namespace qvn::html {

namespace {

// Writes the score by the rules in three forms onto the caller's Page: a card, a table by band and
// an SVG chart. Each form asks scored() first. Where there is no score, the card and the table
// print the sentence from whyNoScore in place of the figures, and the chart writes nothing and
// returns false. Table rows and chart points come from the score's figures, while totals come from
// the scorer, so the scorer must be there before anything reads them. The RunScore is read and
// left unchanged.
std::string_view trimmedName(std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

// A value of an axis as few characters as it takes: 500, 2500, 40k, 1.5M, 30M.
std::string compact(long long v) {
  // Only exact tenths of a million take the M form, so no digit is lost: 1500000 gives 15 tenths
  // and "1.5M", 30000000 gives 300 tenths and "30M".
  if (v >= 1000000 && v % 100000 == 0) {
    const long long tenths = v / 100000;
    return std::to_string(tenths / 10) + (tenths % 10 ? "." + std::to_string(tenths % 10) : "") +
           "M";
  }
  // A value that missed the M form can still land here: 1250000 is no whole number of tenths and
  // becomes "1250k". 12500 is no whole thousand and keeps all its digits.
  if (v >= 10000 && v % 1000 == 0) return std::to_string(v / 1000) + "k";
  return std::to_string(v);
}

void number(Page& p, std::int64_t n) { p.raw(groupedNumber(n)); }

void cell(Page& p, long long n) { p.raw("<td>").num(n).raw("</td>"); }

// The states that break out of the switch share the last sentence. kScored gets here when the
// scorer is null, since scored() then fails too.
const char* whyNoScore(const RunScore& s) {
  switch (s.state) {
    case ScoreState::kNoRules:
      return "qvn knows no scoring rules for this contest.";
    case ScoreState::kNoCountryFile:
      return "The contest's rules need a country file, and none could be read (cty.dat in the "
             "working folder, or --cty FILE).";
    case ScoreState::kNotAsked:
    case ScoreState::kScored:
      break;
  }
  return "The log holds no QSO to score.";
}

// Both tests are needed: the callers dereference the scorer right after this returns true.
bool scored(const RunScore& s) { return s.state == ScoreState::kScored && s.scorer != nullptr; }

}  // namespace

void appendScoreCard(Page& p, const RunScore& s) {
  p.raw("<div id=\"score-card\"><dt>Score by the rules</dt><dd>");
  if (!scored(s)) {
    p.raw("\u2013<small>").text(whyNoScore(s)).raw("</small></dd></div>");
    return;
  }
  const scoring::ScoreTotals& t = s.scorer->totals();
  p.raw("<span data-score=\"").num(t.score).raw("\">");
  number(p, t.score);
  p.raw("</span><small>").num(t.qsos).raw(" QSOs, ");
  number(p, t.points);
  p.raw(" points, ").num(t.multipliers).raw(" multipliers");
  // A claim must come with figures.difference set, and a difference other than zero with
  // figures.differencePercent, as both are dereferenced here.
  if (s.claim) {
    p.raw("; claimed ");
    number(p, *s.claim);
    if (*s.figures.difference != 0) {
      p.raw(" (");
      // The sign comes from the difference and the digits from the absolute percentage, so the
      // minus can be the typographic one: a percentage of -2.5 reads "(−2.5 %)".
      p.raw(*s.figures.difference > 0 ? "+" : "\u2212");
      p.decimal1(std::abs(*s.figures.differencePercent)).raw(" %)");
    }
  }
  p.raw("</small></dd></div>");
}

void appendScoreTable(Page& p, const RunScore& s) {
  p.raw("<div class=\"scroll\"><table id=\"score\"><caption>The score by the ");
  // Without a contest row the caption still reads as a sentence: "The score by the contest's
  // rules".
  p.text(s.contest.row ? s.contest.row->name : std::string_view("contest's"));
  p.raw(" rules</caption>");
  if (!scored(s)) {
    p.raw("<tbody><tr><td class=\"t\">").text(whyNoScore(s)).raw("</td></tr></tbody>");
    p.raw("</table></div>\n");
    return;
  }
  const ScoreFigures& f = s.figures;
  p.raw("<thead><tr><th scope=\"col\">Band</th><th scope=\"col\">QSOs</th>");
  p.raw("<th scope=\"col\">Dupes</th><th scope=\"col\">Points</th>");
  // The same multTypes list, in the same order, drives the head, the body and the foot. A change
  // to one of the three loops must go into the others, or the cells slip under the wrong heads.
  for (scoring::MultType type : f.multTypes)
    p.raw("<th scope=\"col\">").raw(scoreColumnOf(type)).raw("</th>");
  p.raw("</tr></thead><tbody>");
  for (const ScoreTableRow& row : f.rows) {
    p.raw("<tr><th scope=\"row\">");
    if (row.band == scoring::Band::kNone) {
      p.raw("no band");
    } else {
      p.text(scoring::bandName(row.band));
    }
    if (row.mode) p.raw(" ").raw(scoreModeText(*row.mode));
    p.raw("</th>");
    cell(p, row.totals.qsos);
    cell(p, row.totals.dupes);
    cell(p, row.totals.points);
    // The totals are indexed by the type's enum value, not by its position in multTypes.
    for (scoring::MultType type : f.multTypes)
      cell(p, row.totals.mults[static_cast<std::size_t>(type)]);
    p.raw("</tr>");
  }
  const scoring::ScoreTotals& t = s.scorer->totals();
  p.raw("</tbody><tfoot><tr><th scope=\"row\">Total</th>");
  cell(p, t.qsos);
  cell(p, t.dupes);
  cell(p, t.points);
  for (scoring::MultType type : f.multTypes) cell(p, t.multsByType[static_cast<std::size_t>(type)]);
  p.raw("</tr></tfoot></table></div>\n<p class=\"note\" id=\"score-line\">Score ");
  number(p, t.score);
  // The formula is spelled out only where QTCs count: 1000 points, 200 QTCs and 50 weighted
  // multipliers read "(1,000 QSO points + 200 QTCs) × 50 weighted multipliers", apart from the
  // grouping mark.
  if (t.qtcs > 0) {
    p.raw(" = (");
    number(p, t.points);
    p.raw(" QSO points + ");
    number(p, t.qtcs);
    p.raw(" QTCs) \u00d7 ");
    number(p, t.weightedMultipliers);
    p.raw(" weighted multipliers");
  }
  if (s.claim) {
    p.raw("; claimed ");
    number(p, *s.claim);
  }
  p.raw(". Countries from ");
  if (s.countriesUsed) {
    p.text(s.countryFile.name);
    if (s.countryFile.status == ScoreCountryFileStatus::kFitted)
      p.raw(", a fitted file that lacks the zones and whole calls the score needs");
  } else {
    p.raw(s.northAmericaByPrefix ? "the prefix blocks of the USA, Canada and Mexico"
                                 : "no country file");
  }
  p.raw(".</p>\n");
}

bool appendScoreChart(Page& p, const RunModel& m, const TimeAxis& axis) {
  const RunScore& s = m.score;
  if (!scored(s) || s.figures.steps.empty()) return false;
  const scoring::ScoreTotals& t = s.scorer->totals();
  // One of the two being above zero is enough to draw, which is why each scale below has its own
  // guard against zero.
  if (t.score <= 0 && t.multipliers <= 0) return false;
  // The description is built once on a page of its own and handed to the drawing of each layout.
  Page alt(256);
  alt.raw("The score by the ").text(trimmedName(s.contest.row->name)).raw(" rules over time: ");
  alt.raw(groupedNumber(t.score)).raw(" at the end, with ").num(t.multipliers);
  alt.raw(" multipliers.");
  const std::string text = alt.take();
  openFigure(p, "score", "The score and the multipliers over time, by the contest's rules");
  for (const Layout& l : kLayouts) {
    const TimeAxis a = axisFor(axis, l);
    // Two panels over one time axis: the score above, the multipliers below.
    const double panel = l.width < kTabletFrom ? 100 : 130;
    // Heights follow from the panel: 100 puts the score at 20 to 120 and the multipliers at 146 to
    // 230, 130 puts them at 20 to 150 and 176 to 290. The 26 between them leaves room for the
    // lower panel's title.
    const double scoreTop = 20, scoreBottom = scoreTop + panel, multTop = scoreBottom + 26,
                 bottom = multTop + panel - 16;
    openDrawing(p, "score", l, bottom + timeAxisHeight(l, a), text);
    // A top of 1 stands in for zero, so that the scale keeps a range to divide by.
    const Scale score(scoreBottom, scoreTop, t.score > 0 ? t.score : 1, 4);
    const Scale mults(bottom, multTop, t.multipliers > 0 ? t.multipliers : 1, 4);
    auto valueAxis = [&](const Scale& scale, const char* title) {
      for (long long v = 0; v <= scale.top; v += scale.step) {
        const double y = scale.at(static_cast<double>(v));
        line(p, "grid", a.left, y, a.right, y);
        fitLabel(p, l, a.left - 6, y + 4, compact(v), "end", "small");
      }
      line(p, "axis", a.left, scale.low, a.left, scale.high);
      fitLabel(p, l, a.left + 4, scale.high - 6, title, "start", "small");
    };
    valueAxis(score, "Score");
    valueAxis(mults, "Multipliers");
    fitTimeAxis(p, l, a, bottom, multTop);
    // The two lines, a point after every step of the score's timeline within the axis.
    auto polyline = [&](const char* cls, const Scale& scale, bool multipliers) {
      p.raw("<polyline class=\"").raw(cls).raw("\" data-last=\"");
      p.num(multipliers ? t.multipliers : t.score).raw("\" points=\"");
      bool first = true;
      for (const ScorePoint& point : s.figures.steps) {
        // A step is drawn at the end of its minute: the totals reached in minute 0 stand at minute
        // 1.
        const std::optional<long> at = timelineTime(m.figures, point.minute + 1);
        // Steps without a date or outside the axis are skipped, while data-last still carries the
        // final total.
        if (!at || *at < a.start || *at > a.end) continue;
        const double v =
            multipliers ? point.totals.multipliers : static_cast<double>(point.totals.score);
        // The flag follows points written, not steps seen, so skipped early steps leave no leading
        // space.
        if (!first) p.raw(" ");
        first = false;
        p.coord(a.x(*at)).raw(",").coord(scale.at(v));
      }
      p.raw("\"/>");
    };
    polyline("line", score, false);
    polyline("mline", mults, true);
    closeDrawing(p);
  }
  closeFigure(p);
  return true;
}

}  // namespace qvn::html
