// Run or search-and-pounce as a part of the run's model: each counted QSO handed to the RunSplit
// with its radio, band, mode and the frequency as the log wrote it, and what the outputs read.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "accounting/contact.h"
#include "accounting/dupesheet.h"
#include "accounting/hours.h"
#include "accounting/run_split.h"
#include "base/fixed_text.h"
#include "contest/header_facts.h"

namespace qvn {

// One minute of the timeline as the band map reads it: per class, its QSOs and the band code of
// the last of them decided.
struct StyleMinute {
  std::uint16_t qsos[kQsoClasses] = {};  // [QsoClass] -> QSOs (stops at 65,535)
  std::uint8_t band[kQsoClasses] = {};   // [QsoClass] -> band code, see kSplitBands
};

// The state of the split, made at the first QSO fed: none on a run that no output asks it of.
struct StyleState {
  RunSplit split;
  // The radios told apart, in the order of their first QSO: the transmitter field as written.
  // Radio r of the split is radioNames[r]; the ninth and later share the last id.
  FixedText<6> radioNames[kSplitRadios];
  int radios = 0;
  int lastRadio = 0;  // a record that names no radio stays on the radio of the one before
  // A transmitter field that the exchange layout does not take (a log with no category that
  // says so): seen on the first QSO fed, one word more after the received call than the sent
  // exchange has, a single digit. Then every record's last word names its radio.
  bool untakenField = false;
  // A station per band (CATEGORY-TRANSMITTER: UNLIMITED, or the multi-multi category): each
  // band is a radio of its own, named by the band, whatever the transmitter field says.
  bool perBand = false;
  bool firstSeen = false;
  StyleMinute minutes[kMinuteCells];  // [timeline minute]
};

struct OperatingStyle {
  bool asked = false;                 // --json or --html asks for it (set before the reading)
  bool workedOut = false;             // every QSO decided: workOutOperatingStyle ran
  std::unique_ptr<StyleState> state;  // made at the first QSO fed, or when worked out

  // The split's figures, once worked out (nullptr before, and on a run not asked).
  const StyleState* figures() const { return workedOut ? state.get() : nullptr; }
};

// Hands a record's contact to the split when it was counted (not a dupe): its minute of the
// timeline, band code (the band of the hours, 6 + the VHF band above 10 m), mode class, radio,
// and the frequency as the record's text writes it, tenths included. The radio is the band for
// a log of a station per band (StyleState::perBand, from the header), else the transmitter
// field where the layout read one, else one the layout did not take (StyleState::untakenField),
// else radio 0. recordText is the record's NUL-terminated text, beginning with its keyword, in a
// buffer with wide::kRoom bytes of room behind its NUL (a wide::Padded, as the reader's record
// is): its frequency is read as frequencyOfPaddedRecord reads it.
// Does nothing when the split is not asked.
void feedOperatingStyle(OperatingStyle& style, const char* recordText, const Contact& qso,
                        const DupeSheet& sheet, const HourTotals& hours, const HeaderFacts& header);

// After the last record: decides every QSO still waiting, so that figures() holds every QSO fed.
// A run asked of with no QSO fed gets figures of none. Does nothing when the split is not asked.
void workOutOperatingStyle(OperatingStyle& style);

// The frequency as a QSO: record's text writes it: its first word after the keyword, which ends
// at the text's first ':', read as readLogFrequency reads it; the common forms, whole kHz and kHz
// with one tenth, in one pass, any other word by readLogFrequency itself.
LogFrequency frequencyOfRecord(const char* recordText);
// The same, its whole kHz read 8 characters at once (words::digitRun8): recordText must have
// wide::kRoom bytes of room behind its NUL, as the text of a wide::Padded buffer has.
LogFrequency frequencyOfPaddedRecord(const char* recordText);

// The band name of a band code: "160" to "10", "50" to "LIGHT" above 10 m; "" for code 0.
std::string_view splitBandName(int band);

}  // namespace qvn
