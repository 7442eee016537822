// The exchanges of NAQP and NA-SPRINT: a name and a location (QTH), NA-SPRINT's after a serial
// number each. A missing location counts as "DX".
#include "reader/qso.h"
#include "reader/scanner.h"

namespace qvn {

namespace {

const FieldRules kWord{FirstChar::kNone, CopyRule::kWord};

const FieldRules kSentName{FirstChar::kLetter, CopyRule::kWord, false, "Transmitted name"};
const FieldRules kReceivedName{FirstChar::kLetter, CopyRule::kLineWordCR, false, "Received name"};

const FieldRules kSentSerial{FirstChar::kDigit, CopyRule::kDigitRun, false,
                             "Transmitted QSO number"};
const FieldRules kReceivedSerial{FirstChar::kDigit, CopyRule::kDigitRun, false,
                                 "Received QSO number"};

bool endsLine(char c) { return c == '\n' || c == '\r'; }

// The fields of NAQP and NA-SPRINT up to the received name: the sent name and QTH, the received
// call and name, each name after its serial number where the contest has them. False after a
// field error. A template, so that each layout has its own copy inlined, without the question.
template <bool Serials>
bool readNamesAndCall(QsoRecord& r) {
  if (Serials && !readField(r, r.txnr, kSentSerial)) return false;
  if (!readField(r, r.txname, kSentName)) return false;
  readField(r, r.txqth, kWord);
  readField(r, r.qso.rxcall, kWord);
  r.qso.rxcallend = r.col;
  if (Serials && !readField(r, r.rxnr, kReceivedSerial)) return false;
  return readField(r, r.qso.rxname, kReceivedName);
}

}  // namespace

RecordOutcome readNaqpExchange(QsoRecord& r, const HeaderFacts& h) {
  Contact& q = r.qso;
  if (!readNamesAndCall<false>(r)) return RecordOutcome::kFatal;
  if (endsLine(r.cabrecord[r.col])) {
    q.rxqth.set("DX");
  } else {
    std::size_t stored = 0;
    readField(r, q.rxqth, {FirstChar::kNone, CopyRule::kLineWordCR}, &stored);
    // A QTH of 0 or 1 is the transmitter field of a station that sent no QTH.
    if (stored == 0 || q.rxqth[0] == '0' || q.rxqth[0] == '1') q.rxqth.set("DX");
  }
  if (h.multi2 != 0) readTransmitterField(r);
  return RecordOutcome::kNext;
}

RecordOutcome readNaSprintExchange(QsoRecord& r) {
  Contact& q = r.qso;
  if (!readNamesAndCall<true>(r)) return RecordOutcome::kFatal;
  if (endsLine(r.cabrecord[r.col])) {
    q.rxqth.set("DX");
  } else {
    std::size_t stored = 0;
    readField(r, q.rxqth, {FirstChar::kNone, CopyRule::kLineWord}, &stored);
    if (stored == 0 || q.rxqth[0] == '\r') q.rxqth.set("DX");
  }
  return RecordOutcome::kNext;
}

}  // namespace qvn
