// The exchanges of NAQP, NA-SPRINT and FIELD-DAY: a name or category and a location. A missing
// NAQP or NA-SPRINT location counts as "DX"; FIELD-DAY has no such rule.
#include "accounting/dupesheet.h"
#include "accounting/tallies.h"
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
bool readNamesAndCall(Run& run) {
  Store& s = run.s;
  if (Serials && !readField(run, s.record.txnr, kSentSerial)) return false;
  if (!readField(run, s.record.txname, kSentName)) return false;
  readField(run, s.record.txqth, kWord);
  readField(run, s.record.rxcall, kWord);
  if (Serials && !readField(run, s.record.rxnr, kReceivedSerial)) return false;
  return readField(run, s.record.rxname, kReceivedName);
}

}  // namespace

RecordOutcome readNaqpExchange(Run& run) {
  Store& s = run.s;
  if (!readNamesAndCall<false>(run)) return RecordOutcome::kFatal;
  if (endsLine(s.record.cabrecord[s.record.col])) {
    s.record.rxqth.set("DX");
  } else {
    std::size_t stored = 0;
    readField(run, s.record.rxqth, {FirstChar::kNone, CopyRule::kLineWordCR}, &stored);
    // A QTH of 0 or 1 is the transmitter field of a station that sent no QTH.
    if (stored == 0 || s.record.rxqth[0] == '0' || s.record.rxqth[0] == '1')
      s.record.rxqth.set("DX");
  }
  if (s.header.multi2 != 0) readTransmitterField(run);
  UpdateDupesheet(run);
  naqpTallies(run);
  return RecordOutcome::kNext;
}

RecordOutcome readNaSprintExchange(Run& run) {
  Store& s = run.s;
  if (!readNamesAndCall<true>(run)) return RecordOutcome::kFatal;
  if (endsLine(s.record.cabrecord[s.record.col])) {
    s.record.rxqth.set("DX");
  } else {
    std::size_t stored = 0;
    readField(run, s.record.rxqth, {FirstChar::kNone, CopyRule::kLineWord}, &stored);
    if (stored == 0 || s.record.rxqth[0] == '\r') s.record.rxqth.set("DX");
  }
  UpdateDupesheet(run);
  naSprintTallies(run);
  return RecordOutcome::kNext;
}

RecordOutcome readFieldDayExchange(Run& run) {
  Store& s = run.s;
  if (!readField(run, s.record.txname,
                 {FirstChar::kSevenBit, CopyRule::kWord, false, "Transmitted category"}))
    return RecordOutcome::kFatal;
  readField(run, s.record.txqth, kWord);
  readField(run, s.record.rxcall, kWord);
  if (!readField(run, s.record.rxname,
                 {FirstChar::kSevenBit, CopyRule::kWord, false, "Received category"}))
    return RecordOutcome::kFatal;
  // A section that stores nothing keeps the previous record's section, and that is tallied.
  readField(run, s.record.rxqth, {FirstChar::kNone, CopyRule::kLineWord});
  UpdateDupesheet(run);
  fieldDayTallies(run);
  return RecordOutcome::kNext;
}

}  // namespace qvn
