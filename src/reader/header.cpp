// Keyword isolation and the header keywords: values are read from after the ':', upper-cased,
// cut to their field, stored, and echoed to the report and then to the console.
#include "reader/header.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "contest/contest.h"

namespace qvn {

void isolateKeyword(QsoRecord& r) {
  // The keyword is the text up to and with the first ':' within the first 31 characters.
  const char* line = r.cabrecord;
  if (std::memcmp(line, "QSO:", 4) == 0) {  // most lines of a log: the first ':' is the fourth
    r.thiscabheader.set("QSO:");
    r.j = 4;
    return;
  }
  int i = 0;
  while (i < 31 && line[i] != '\0' && line[i] != ':') ++i;
  if (i < 31 && line[i] == ':') {
    r.thiscabheader.set(std::string_view(line, static_cast<std::size_t>(i) + 1));
    r.j = i + 1;
  } else {
    r.thiscabheader.clear();  // no ':' within the limit: not a keyword line
    r.j = 0;
  }
}

namespace {

// Reads the header value from j: blanks skipped, then every character up to the first CR or LF
// (or the end of the text), upper-cased, cut to the field's capacity.
template <std::size_t N>
void readValue(const char* line, int j, FixedText<N>& field,
               std::size_t limit = FixedText<N>::kCapacity) {
  const char* p = line + j;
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
void echo(Sink& report, Sink& console, const char* keyword, const FixedText<N>& value) {
  report.out("\n%s %s", keyword, value.c_str());
  console.out("\n%s %s", keyword, value.c_str());
}

// Keeps a header line as read, without its line end, for the run's document.
void keepHeaderLine(const QsoRecord& r, LogFacts& f) {
  if (r.thiscabheader.empty()) return;  // no keyword: not a header line
  if (f.headerlinecount < kKeptHeaderLines) {
    std::string_view line(r.cabrecord.data());
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    f.headerlines[f.headerlinecount].set(line);
  }
  ++f.headerlinecount;
}

// Adds the calls of an OPERATORS: value (separated by blanks or commas) that the list does not
// hold yet, in their order, to the list of the header's operators.
void addOperatorCalls(std::string_view value, FixedText<1024>& calls) {
  std::string list(calls.view());
  auto holds = [&list](std::string_view call) {
    for (std::size_t at = 0; at < list.size();) {
      const std::size_t end = std::min(list.find(' ', at), list.size());
      if (std::string_view(list).substr(at, end - at) == call) return true;
      at = end + 1;
    }
    return false;
  };
  while (!value.empty()) {
    const std::size_t start = value.find_first_not_of(" \t,");
    if (start == std::string_view::npos) break;
    value.remove_prefix(start);
    const std::string_view call = value.substr(0, value.find_first_of(" \t,"));
    value.remove_prefix(call.size());
    if (holds(call)) continue;
    constexpr std::size_t room = FixedText<1024>::kCapacity;
    if (list.size() + (list.empty() ? 0 : 1) + call.size() > room) continue;
    if (!list.empty()) list.push_back(' ');
    list.append(call);
  }
  calls.set(list);
}

}  // namespace

std::string contestNameOfLine(std::string_view piece) {
  QsoRecord r;
  const std::string_view cut = piece.substr(0, kRecordBytes - 1);
  std::memcpy(r.cabrecord.data(), cut.data(), cut.size());
  r.cabrecord.data()[cut.size()] = '\0';
  isolateKeyword(r);
  FixedText<64> name;
  readValue(r.cabrecord, r.j, name);
  return std::string(name.view());
}

void handleHeaderRecord(const QsoRecord& r, HeaderFacts& h, LogFacts& facts, Sink& report,
                        Sink& console) {
  keepHeaderLine(r, facts);
  const FixedText<32>& k = r.thiscabheader;
  const char* line = r.cabrecord;
  if (k == "CONTEST:") {
    readValue(line, r.j, h.contestname);
    h.contestlineat = r.pieceat + 1;
    echo(report, console, "CONTEST:", h.contestname);
  } else if (k == "CATEGORY-OPERATOR:") {
    readValue(line, r.j, h.category);
    categoryRead(h);
    if (h.modern) h.categorykeyword.set("CATEGORY-OPERATOR:");
    h.cabversion = 3;
    if (h.category.beginsWith("SINGLE-OP")) h.singleop = 1;
    if (h.category.beginsWith("MULTI-OP")) h.singleop = 0;
    echo(report, console, "CATEGORY-OPERATOR:", h.category);
  } else if (k == "CATEGORY-TRANSMITTER:") {
    readValue(line, r.j, h.categoryTx);
    h.cabversion = 3;
    if (h.categoryTx.beginsWith("TWO")) h.multi2 = 1;
    echo(report, console, "CATEGORY-TRANSMITTER:", h.categoryTx);
  } else if (k == "CATEGORY:") {
    if (h.cabversion == 3) return;  // a Cabrillo-3 header names the category otherwise
    readValue(line, r.j, h.category);
    categoryRead(h);
    if (h.modern) h.categorykeyword.set("CATEGORY:");
    if (h.category.beginsWith("SINGLE-OP")) h.singleop = 1;
    if (h.category.beginsWith("MULTI-TWO")) h.multi2 = 1;
    echo(report, console, "CATEGORY:", h.category);
  } else if (k == "ARRL-SECTION:" || (h.modern && k == "LOCATION:")) {
    // Today's logs give the section, or DX, as the LOCATION:.
    readValue(line, r.j, h.buffer);
    if (h.buffer == "DX") h.arrlsectionisdx = 1;
  } else if (h.modern && k == "CATEGORY-MODE:") {
    readValue(line, r.j, h.buffer);
    if (h.buffer.contains("MIXED")) {
      h.modemixed = true;
      categoryRead(h);
    }
  } else if (k == "CALLSIGN:") {
    readValue(line, r.j, h.callsign);
    echo(report, console, "CALLSIGN:", h.callsign);
  } else if (k == "OPERATORS:") {
    readValue(line, r.j, h.operators, 98);
    FixedText<256> whole;
    readValue(line, r.j, whole);
    addOperatorCalls(whole.view(), h.operatorcalls);
    ++h.operatorlines;
    echo(report, console, "OPERATORS:", h.operators);
  }
}

}  // namespace qvn
