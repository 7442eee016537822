// Keyword isolation and the header keywords: values are read from after the ':', upper-cased,
// cut to their field, stored, and echoed to the report and then to the console.
#include "reader/header.h"

#include <cstring>

#include "contest/contest.h"

namespace qvn {

void isolateKeyword(Store& s) {
  // The keyword is the text up to and with the first ':' within the first 31 characters.
  const char* line = s.record.cabrecord;
  if (std::memcmp(line, "QSO:", 4) == 0) {  // most lines of a log: the first ':' is the fourth
    s.record.thiscabheader.set("QSO:");
    s.record.j = 4;
    return;
  }
  int i = 0;
  while (i < 31 && line[i] != '\0' && line[i] != ':') ++i;
  if (i < 31 && line[i] == ':') {
    s.record.thiscabheader.set(std::string_view(line, static_cast<std::size_t>(i) + 1));
    s.record.j = i + 1;
  } else {
    s.record.thiscabheader.clear();  // no ':' within the limit: not a keyword line
    s.record.j = 0;
  }
}

namespace {

// Reads the header value from j: blanks skipped, then every character up to the first CR or LF
// (or the end of the text), upper-cased, cut to the field's capacity.
template <std::size_t N>
void readValue(const Store& s, FixedText<N>& field, std::size_t limit = FixedText<N>::kCapacity) {
  const char* p = s.record.cabrecord + s.record.j;
  while (*p == ' ') ++p;
  char value[256];
  std::size_t n = 0;
  for (; *p != '\0' && *p != '\r' && *p != '\n'; ++p) {
    char c = *p;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (n < limit && n < sizeof value - 1) value[n++] = c;
  }
  field.set(std::string_view(value, n));
}

// Echoes a stored header value after its keyword, to the report and then to the console.
template <std::size_t N>
void echo(Run& run, const char* keyword, const FixedText<N>& value) {
  run.rep().out("\n%s %s", keyword, value.c_str());
  run.con().out("\n%s %s", keyword, value.c_str());
}

}  // namespace

namespace {

// Keeps a header line as read, without its line end, for the run's document.
void keepHeaderLine(Store& s) {
  LogFacts& f = s.facts;
  if (s.record.thiscabheader.empty()) return;  // no keyword: not a header line
  if (f.headerlinecount < kKeptHeaderLines) {
    std::string_view line(s.record.cabrecord.data());
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    f.headerlines[f.headerlinecount].set(line);
  }
  ++f.headerlinecount;
}

}  // namespace

void handleHeaderRecord(Run& run) {
  Store& s = run.s;
  keepHeaderLine(s);
  const FixedText<32>& k = s.record.thiscabheader;
  if (k == "CONTEST:") {
    readValue(s, s.header.contestname);
    echo(run, "CONTEST:", s.header.contestname);
  } else if (k == "CATEGORY-OPERATOR:") {
    readValue(s, s.header.category);
    categoryRead(s);
    if (s.reading.modern) s.header.categorykeyword.set("CATEGORY-OPERATOR:");
    s.header.cabversion = 3;
    if (s.header.category.beginsWith("SINGLE-OP")) s.header.singleop = 1;
    if (s.header.category.beginsWith("MULTI-OP")) s.header.singleop = 0;
    echo(run, "CATEGORY-OPERATOR:", s.header.category);
  } else if (k == "CATEGORY-TRANSMITTER:") {
    readValue(s, s.header.categoryTx);
    s.header.cabversion = 3;
    if (s.header.categoryTx.beginsWith("TWO")) s.header.multi2 = 1;
    echo(run, "CATEGORY-TRANSMITTER:", s.header.categoryTx);
  } else if (k == "CATEGORY:") {
    if (s.header.cabversion == 3) return;  // a Cabrillo-3 header names the category otherwise
    readValue(s, s.header.category);
    categoryRead(s);
    if (s.reading.modern) s.header.categorykeyword.set("CATEGORY:");
    if (s.header.category.beginsWith("SINGLE-OP")) s.header.singleop = 1;
    if (s.header.category.beginsWith("MULTI-TWO")) s.header.multi2 = 1;
    echo(run, "CATEGORY:", s.header.category);
  } else if (k == "ARRL-SECTION:" || (s.reading.modern && k == "LOCATION:")) {
    // Today's logs give the section, or DX, as the LOCATION:.
    readValue(s, s.header.buffer);
    if (s.header.buffer == "DX") s.header.arrlsectionisdx = 1;
  } else if (s.reading.modern && k == "CATEGORY-MODE:") {
    readValue(s, s.header.buffer);
    if (s.header.buffer.contains("MIXED")) {
      s.header.modemixed = true;
      categoryRead(s);
    }
  } else if (k == "CALLSIGN:") {
    readValue(s, s.header.callsign);
    echo(run, "CALLSIGN:", s.header.callsign);
  } else if (k == "OPERATORS:") {
    readValue(s, s.header.operators, 98);
    echo(run, "OPERATORS:", s.header.operators);
  }
}

}  // namespace qvn
