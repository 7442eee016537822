// Output sinks for the console and the report file, and the console input of typed names.
// Every text is formatted in one place; log text is always an argument, never a format.
#pragma once

#include <cstdio>
#include <istream>
#include <optional>
#include <string>

namespace qvn {

// A destination for formatted text: the console, the report file or a test buffer.
class Sink {
 public:
  virtual ~Sink() = default;
  virtual void write(const char* data, std::size_t size) = 0;

  // printf-style output; the compiler checks every call's format against its arguments.
  __attribute__((format(printf, 2, 3))) void out(const char* format, ...);
};

// Writes to a C stream (standard output, or the report file).
class FileSink : public Sink {
 public:
  explicit FileSink(std::FILE* f) : f_(f) {}
  void write(const char* data, std::size_t size) override;
  void flush();

 private:
  std::FILE* f_;
};

// Collects everything in memory (tests, the fuzzer).
class StringSink : public Sink {
 public:
  void write(const char* data, std::size_t size) override { text.append(data, size); }
  std::string text;
};

// The console as the run sees it: where texts go, where typed names come from, and whether
// it is a terminal that can be cleared and can place the cursor.
struct Console {
  Sink& out;
  std::istream& in;
  bool terminal = false;
};

// Reads one typed line: the whole line without its line end (a CR before the LF is dropped
// too). A last line without a line end that holds characters counts. Nothing at end of input.
std::optional<std::string> readTypedLine(std::istream& in);

}  // namespace qvn
