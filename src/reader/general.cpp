// The general layout (--modern) of a contest outside the table: after the time, the sent call and
// exchange, the received call and exchange, and an odd last field, the transmitter.
#include "reader/call_position.h"
#include "reader/qso.h"
#include "reader/scanner.h"

namespace qvn {

namespace {

constexpr int kMostFields = static_cast<int>(kRecordBytes) / 2;  // one character and a space each

bool endsRecord(char c) { return c == '\0' || c == '\n' || c == '\r'; }

// Where the received call stands among the fields: at the log's position when the field there
// has a call's shape; else the line's own first call-shaped field that is not a word the log
// sends. -1 when no call stands on the line.
int receivedCallField(const QsoRecord& r, const FieldSpan* fields, int n) {
  const char* p = r.cabrecord;
  auto text = [p](const FieldSpan& f) { return std::string_view(p + f.start, f.length); };
  const CallPosition& at = r.callposition;
  if (at.index >= 0 && at.index < n && isCallShaped(text(fields[at.index]))) return at.index;
  for (int k = 0; k < n; ++k) {
    const std::string_view word = text(fields[k]);
    if (isCallShaped(word) && !at.isSentWord(word)) return k;
  }
  return -1;
}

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

  const int call = r.txcall.empty() ? -1 : receivedCallField(r, fields, n);
  if (call < 0) {
    // The column where the log's received calls stand, when the line reaches it.
    const int at = r.callposition.index;
    if (at >= 0 && at < n) r.col = static_cast<int>(fields[at].start);
    fieldError(r, {FirstChar::kLetterOrDigit, CopyRule::kWord, false, "A received callsign"});
    return RecordOutcome::kFatal;
  }
  // The sent exchange is the fields before the received call. The received exchange has as
  // many fields, and one more field after them is the transmitter's; a received exchange of
  // another length runs to the line end. Its last field is the one the tallies read.
  const bool transmitter = n == 2 * call + 2;
  const int received = transmitter ? n - 1 : n;  // the end of the received exchange
  r.qso.rxcall.set(text(fields[call]));
  r.qso.rxcallend = static_cast<int>(fields[call].start + fields[call].length);
  if (call >= 1) {
    r.txexch.set(text(fields[0]));
  } else {
    r.txexch.clear();
  }
  if (received > call + 1) {
    r.qso.rxexch.set(text(fields[received - 1]));
  } else {
    r.qso.rxexch.clear();
  }
  // The transmitter field is taken from every record, dupes too.
  if (transmitter) r.qso.transmitterfield.set(text(fields[n - 1]));
  r.qso.transmitterread = transmitter;
  return RecordOutcome::kNext;
}

}  // namespace qvn
