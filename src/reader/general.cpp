// The general layout (--modern) of a contest outside the table: after the time, two equal halves,
// the sent call and exchange and the received call and exchange; an odd last field: transmitter.
#include "reader/qso.h"
#include "reader/scanner.h"

namespace qvn {

namespace {

constexpr int kMostFields = static_cast<int>(kRecordBytes) / 2;  // one character and a space each

bool endsRecord(char c) { return c == '\0' || c == '\n' || c == '\r'; }

}  // namespace

RecordOutcome readGeneralExchange(QsoRecord& r) {
  const char* p = r.cabrecord;
  // The fields after the sent call, to the line end.
  FieldSpan fields[kMostFields];
  int n = 0;
  int col = r.col;
  for (;;) {
    while (p[col] == ' ') ++col;
    if (endsRecord(p[col]) || n == kMostFields) break;
    const int start = col;
    while (p[col] != ' ' && !endsRecord(p[col])) ++col;
    fields[n++] = {static_cast<std::size_t>(start), static_cast<std::size_t>(col - start)};
  }
  r.col = col;
  auto text = [p](const FieldSpan& f) { return std::string_view(p + f.start, f.length); };

  // Every field, the sent call first: an odd last one is the transmitter's, the rest two halves.
  const int all = r.txcall.empty() ? 0 : n + 1;
  const bool transmitter = all % 2 == 1 && all >= 3;
  const int half = (transmitter ? all - 1 : all) / 2;
  if (half < 1) {
    fieldError(r, {FirstChar::kLetterOrDigit, CopyRule::kWord, false, "A received callsign"});
    return RecordOutcome::kFatal;
  }
  // The sent call is field 0 of all, fields[k] field k + 1: the received call is field half, and
  // each exchange runs from the field after its call up to the next call, or the transmitter.
  r.qso.rxcall.set(text(fields[half - 1]));
  r.qso.rxcallend = static_cast<int>(fields[half - 1].start + fields[half - 1].length);
  if (half >= 2) {
    r.txexch.set(text(fields[0]));
    r.qso.rxexch.set(text(fields[2 * half - 2]));
  } else {
    r.txexch.clear();
    r.qso.rxexch.clear();
  }
  // The transmitter field is taken from every record, dupes too.
  if (transmitter) r.qso.transmitterfield.set(text(fields[n - 1]));
  r.qso.transmitterread = transmitter;
  return RecordOutcome::kNext;
}

}  // namespace qvn
