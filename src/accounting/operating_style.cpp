// The split's feeding: the frequency word of each counted QSO's record read again with its
// tenths, its radio told from the transmitter field, and each decision kept for its minute.
#include "accounting/operating_style.h"

#include <algorithm>

#include "accounting/band_table.h"
#include "base/digit_run.h"

namespace qvn {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The word of text that begins at or after `at` (blanks skipped): its start and length.
std::string_view wordFrom(const char* text, std::size_t& at) {
  while (text[at] != '\0' && isBlank(text[at])) ++at;
  const std::size_t start = at;
  while (text[at] != '\0' && !isBlank(text[at])) ++at;
  return {text + start, at - start};
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

namespace {

// frequencyOfRecord, its whole kHz read a character at a time or, where the record lies in a
// padded buffer, 8 at once.
template <bool kPadded>
LogFrequency frequencyOf(const char* recordText) {
  const char* at = recordText;
  if (at[0] == 'Q' && at[1] == 'S' && at[2] == 'O' && at[3] == ':') {
    at += 4;
  } else {
    while (*at != '\0' && *at != ':') ++at;
    if (*at == ':') ++at;
  }
  while (*at == ' ' || *at == '\t') ++at;
  const char* p = at;
  std::uint32_t khz = 0;
  if constexpr (kPadded) {
    const words::DigitRun run = words::digitRun8(at);  // more than 8 digits: p stops at a digit
    khz = run.value;
    p += run.length;
  } else {
    // wraps past 9 digits, which the slow path reads
    for (unsigned d; (d = static_cast<unsigned char>(*p) - '0') <= 9; ++p) khz = khz * 10 + d;
  }
  const std::ptrdiff_t digits = p - at;
  if (digits > 0 && digits <= 8) {
    const auto tenths = static_cast<std::int32_t>(khz * 10);
    if (*p == '\0' || isBlank(*p)) return {tenths, false};
    if (*p == '.' && isDigit(p[1]) && (p[2] == '\0' || isBlank(p[2])))
      return {tenths + (p[1] - '0'), true};
  }
  while (*p != '\0' && !isBlank(*p)) ++p;
  return readLogFrequency({at, static_cast<std::size_t>(p - at)});
}

}  // namespace

LogFrequency frequencyOfRecord(const char* recordText) { return frequencyOf<false>(recordText); }

LogFrequency frequencyOfPaddedRecord(const char* recordText) {
  return frequencyOf<true>(recordText);
}

namespace {

// The words of text from `at` on, up to `stop` (or the end of the text when stop is npos):
// how many, and the last of them.
int wordsFrom(const char* text, std::size_t at, std::size_t stop, std::string_view& last) {
  int n = 0;
  for (;;) {
    std::string_view w = wordFrom(text, at);
    if (w.empty() || static_cast<std::size_t>(w.data() - text) >= stop) return n;
    last = w;
    ++n;
  }
}

bool singleDigit(std::string_view w) { return w.size() == 1 && w[0] >= '0' && w[0] <= '9'; }

// The first record fed: does it end in a transmitter field that its layout did not take? The
// sent exchange is the words between the own call (the sixth word: QSO: freq mode date time
// call) and the received call, which ends at rxcallend; the received exchange the words after.
bool endsInUntakenField(const char* recordText, const Contact& qso) {
  const std::size_t callEnd = static_cast<std::size_t>(std::max(qso.rxcallend, 0));
  std::size_t callStart = callEnd;
  while (callStart > 0 && !isBlank(recordText[callStart - 1])) --callStart;
  std::size_t at = 0;
  for (int w = 0; w < 6; ++w) wordFrom(recordText, at);
  std::string_view last;
  const int sent = wordsFrom(recordText, at, callStart, last);
  const int received = wordsFrom(recordText, callEnd, std::string_view::npos, last);
  return received == sent + 1 && singleDigit(last);
}

// The radio of the record: its transmitter field, told apart by its text, in the order of first
// use; the radio of the record before when this one names none.
int radioOf(StyleState& st, const char* recordText, const Contact& qso, int band) {
  if (!qso.transmitterread && !st.untakenField && !st.perBand) return st.lastRadio;  // most logs
  std::string_view name;
  if (st.perBand) {
    name = splitBandName(band);
  } else if (qso.transmitterread) {
    name = qso.transmitterfield.view();
  } else if (st.untakenField) {
    std::string_view last;
    wordsFrom(recordText, static_cast<std::size_t>(std::max(qso.rxcallend, 0)),
              std::string_view::npos, last);
    if (singleDigit(last)) name = last;
  }
  if (name.empty()) return st.lastRadio;
  if (st.radios > 0 && st.radioNames[st.lastRadio] == name) return st.lastRadio;
  int r = 0;
  while (r < st.radios && !(st.radioNames[r] == name)) ++r;
  if (r == st.radios) {
    if (st.radios == kSplitRadios) {
      r = kSplitRadios - 1;  // the ninth and later radios share the last id
    } else {
      st.radioNames[st.radios++].set(name);
    }
  }
  st.lastRadio = r;
  return r;
}

// Keeps each decision of the last add() or finish() for its minute of the timeline.
void keepDecisions(StyleState& st) {
  for (const SplitDecision& d : st.split.decided()) {
    if (d.minute < 0 || d.minute > kMaxMinute) continue;
    StyleMinute& m = st.minutes[d.minute];
    const int k = static_cast<int>(d.cls);
    if (m.qsos[k] < UINT16_MAX) ++m.qsos[k];
    m.band[k] = d.band;
  }
}

}  // namespace

void feedOperatingStyle(OperatingStyle& style, const char* recordText, const Contact& qso,
                        const DupeSheet& sheet, const HourTotals& hours,
                        const HeaderFacts& header) {
  if (!style.asked || sheet.notadupe != 1) return;
  if (!style.state) style.state = std::make_unique<StyleState>();
  StyleState& st = *style.state;
  if (!st.firstSeen) {
    st.firstSeen = true;
    st.perBand =
        header.categoryTx.beginsWith("UNLIMITED") || header.category.beginsWith("MULTI-MULTI");
    st.untakenField = !qso.transmitterread && endsInUntakenField(recordText, qso);
  }
  const LogFrequency f = frequencyOf<true>(recordText);
  SplitQso q;
  q.minute = static_cast<int>(std::min<unsigned>(hours.qsotime, 1u << 30));
  q.band = qso.vhfband != 0 ? 6 + qso.vhfband : qso.band;
  q.freqTenths = f.tenths;
  q.tenthsWritten = f.tenthsWritten;
  q.mode = qso.mode >= 1 && qso.mode <= 3 ? static_cast<SplitMode>(qso.mode) : SplitMode::kUnknown;
  q.radio = radioOf(st, recordText, qso, q.band);
  st.split.add(q);
  keepDecisions(st);
}

void workOutOperatingStyle(OperatingStyle& style) {
  if (!style.asked || style.workedOut) return;
  if (!style.state) style.state = std::make_unique<StyleState>();
  style.state->split.finish();
  keepDecisions(*style.state);
  style.workedOut = true;
}

std::string_view splitBandName(int band) {
  static constexpr const char* kHf[7] = {"", "160", "80", "40", "20", "15", "10"};
  if (band >= 0 && band <= 6) return kHf[band];
  if (band - 6 <= kVhfBands && band < kSplitBands) return kVhfBandNames[band - 6];
  return "";
}

}  // namespace qvn
