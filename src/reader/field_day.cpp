// The exchange of FIELD-DAY: the category (number of transmitters and class, "2A") and the ARRL
// section on each side. A section that stores nothing keeps the previous record's.
#include "reader/qso.h"
#include "reader/scanner.h"

namespace qvn {

namespace {
const FieldRules kWord{FirstChar::kNone, CopyRule::kWord};
}  // namespace

RecordOutcome readFieldDayExchange(QsoRecord& r) {
  if (!readField(r, r.txname,
                 {FirstChar::kSevenBit, CopyRule::kWord, false, "Transmitted category"}))
    return RecordOutcome::kFatal;
  readField(r, r.txqth, kWord);
  readField(r, r.qso.rxcall, kWord);
  r.qso.rxcallend = r.col;
  if (!readField(r, r.qso.rxname,
                 {FirstChar::kSevenBit, CopyRule::kWord, false, "Received category"}))
    return RecordOutcome::kFatal;
  // A section that stores nothing keeps the previous record's section, and that is tallied.
  readField(r, r.qso.rxqth, {FirstChar::kNone, CopyRule::kLineWord});
  return RecordOutcome::kNext;
}

}  // namespace qvn
