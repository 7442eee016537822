// The line being read and the fields of its QSO: record, and what the run keeps of the log as a
// whole: its names, the header lines as read, how far the reading went.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "accounting/contact.h"
#include "base/fixed_text.h"
#include "base/problem.h"
#include "base/wide.h"

namespace qvn {

// A piece of the log: at most 254 characters and its NUL.
//
// The padding of the wide reads: the field scans, the line reader and the alias scan of the
// country file read 16 characters at once from any character of what they scan, and a short
// field is copied as the 8 or 16 bytes from its first character. So every buffer that they
// read is a wide::Padded<N>: N bytes for the text and wide::kRoom (16) behind them, zero-filled
// (the record, the line reader's buffer); and the texts that are read 8 or 16 bytes at once
// are FixedText<8> and FixedText<16>, zero-filled too, read within their N bytes.
constexpr std::size_t kRecordBytes = 256;
using RecordText = wide::Padded<kRecordBytes>;
static_assert(sizeof(RecordText) == kRecordBytes + wide::kRoom);

// --modern, the general layout (reader/call_position.h): where the log's received calls stand,
// as the index among the fields after the sent call (-1 when no QSO: record of the log holds a
// word of a call's shape, or when the log could not be read again), and the call-shaped words
// that the log sends as its own exchange (each stands at one position before that index on more
// than half of the records).
struct CallPosition {
  bool sought = false;  // the log was looked through (once per reading)
  int index = -1;
  std::vector<std::string> sentWords;  // upper-cased
  bool isSentWord(std::string_view word) const;
};

struct QsoRecord {
  RecordText cabrecord;       // the current piece of the log, NUL-terminated within kRecordBytes
  std::uint64_t pieceat = 0;  // where the piece begins in the text read
  FixedText<32> thiscabheader;
  int j = 0;    // position after the keyword's ':'
  int col = 0;  // the scan cursor, a 0-based column of cabrecord
  FixedText<8> txfreq;
  FixedText<16> lasttxdate;
  FixedText<8> txtime;
  unsigned lasttxtimeint = 0;
  int timecompareswitch = 0;
  FixedText<16> txcall;
  FixedText<8> txrst, rxrst, txexch;
  FixedText<8> txnr;
  FixedText<6> rxnr;
  FixedText<16> txprecedent;
  FixedText<28> txcheck;
  FixedText<4> txsection;
  FixedText<12> txname;
  FixedText<4> txqth;
  CallPosition callposition;  // --modern, the general layout: where the received calls stand
  Contact qso;                // the fields that the accounting reads
  Problem problem;            // the problem of a record that could not be read
};

constexpr int kKeptHeaderLines = 200;

struct LogFacts {
  std::string cabfilename, outfilename;                   // used whole, whatever their length
  FixedText<kRecordBytes> headerlines[kKeptHeaderLines];  // each line without its line end
  int headerlinecount = 0;  // all header lines read, also those past the kept ones
  int linesread = 0;        // lines begun so far
  int line = 0;             // the log's number of the line being read (1-based)
  int qsorecords = 0;       // QSO: records met, counted before the record is read
};

}  // namespace qvn
