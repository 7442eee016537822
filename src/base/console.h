// Output sinks for the console and the report file, and the console input of typed names.
// Every text is formatted in one place; log text is always an argument, never a format.
#pragma once

#include <cstdio>
#include <cstring>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace qvn {

// A destination for formatted text: the console, the report file or a test buffer.
class Sink {
 public:
  virtual ~Sink() = default;
  virtual void write(const char* data, std::size_t size) = 0;
  // Passes on what is held back, so that it is seen (a console) or lands (a file).
  virtual void flush() {}

  // printf-style output; the compiler checks every call's format against its arguments.
  __attribute__((format(printf, 2, 3))) void out(const char* format, ...);
  // Plain text, written as it stands.
  void text(std::string_view s) { write(s.data(), s.size()); }
  // A control sequence of the program's own (the terminal's clearing and cursor moves): written
  // as it stands even where control characters of other text are shown visibly.
  virtual void control(std::string_view s) { write(s.data(), s.size()); }
};

// Writes to a C stream (standard output, or the report file). A held sink gathers the many
// short texts of a report and writes them in large blocks. The stream stays its owner's.
class FileSink : public Sink {
 public:
  explicit FileSink(std::FILE* f, bool held = false) : f_(f), held_(held) {}
  ~FileSink() override { flush(); }
  void write(const char* data, std::size_t size) override;
  void flush() override;
  // Drops what is held and not yet passed on.
  void discard() { used_ = uncopied_ = 0; }
  // Bytes written to the sink so far, held ones too.
  std::size_t taken() const { return taken_; }
  // Appends to `copy` everything written from now on, as it goes to the stream (the report's
  // text, for the HTML report that shows it whole, where the file cannot be read back);
  // nullptr stops it.
  void keepCopy(std::string* copy) {
    copy_ = copy;
    uncopied_ = used_;  // held already: written before
  }
  // Passes on what is held and lets go of the stream, which its owner may close now; true when
  // every text was passed on without an error. The sink writes nothing afterwards.
  bool finish();

 private:
  static constexpr std::size_t kBlock = 1 << 16;
  void put(const char* data, std::size_t size);
  std::FILE* f_;
  bool held_;
  bool failed_ = false;
  std::unique_ptr<char[]> pending_;  // a held sink's block, allocated at its first write
  std::size_t used_ = 0;
  std::string* copy_ = nullptr;
  std::size_t uncopied_ = 0;  // bytes at the start of the held block that the copy leaves out
  std::size_t taken_ = 0;
};

// Collects everything in memory (tests, the fuzzer).
class StringSink : public Sink {
 public:
  void write(const char* data, std::size_t size) override { text.append(data, size); }
  std::string text;
};

// Passes everything on to another sink and keeps what was written since the last mark, up to a
// fixed length: the console text of one step of the run, for its document.
class RecordingSink : public Sink {
 public:
  explicit RecordingSink(Sink& to) : to_(to) {}
  void write(const char* data, std::size_t size) override {
    if (muted_) return;
    const std::size_t room = kKept - used_;
    if (held_ && size > room) release();  // too much to hold back: it goes out after all
    if (!held_) to_.write(data, size);
    const std::size_t n = size < kKept - used_ ? size : kKept - used_;
    std::memcpy(kept_ + used_, data, n);
    used_ += n;
  }
  void flush() override {
    if (!held_) to_.flush();
  }
  void mark() { used_ = 0; }
  std::string_view sinceMark() const { return std::string_view(kept_, used_); }

  // Holds back what is written from the mark on, to pass it on later or drop it.
  void hold() { held_ = true; }
  void release() {
    if (!held_) return;
    held_ = false;
    to_.write(kept_, used_);
  }
  void drop() { held_ = false; }
  // Drops everything written while muted.
  void mute(bool on) { muted_ = on; }

 private:
  static constexpr std::size_t kKept = 2048;
  Sink& to_;
  char kept_[kKept];
  std::size_t used_ = 0;
  bool held_ = false;
  bool muted_ = false;
};

// The console text as a terminal shows it: passed on to another sink, every control character
// of the text shown visibly while `visible` is set: the C0 controls but the line feed and the
// tab as ^@ to ^_, DEL as ^?, the C1 controls (U+0080 to U+009F, and a byte 0x80 to 0x9F that
// is no part of a UTF-8 character) as \u0080 or \x80, the bidirectional-text controls
// (U+202A to U+202E, U+2066 to U+2069) as \u202a. A log's text can then neither move the
// cursor, clear the screen, set the window's title nor reach the clipboard of whoever runs it.
// Unset, every byte passes as it is. A control() sequence always passes as it is.
class VisibleControls : public Sink {
 public:
  VisibleControls(Sink& to, bool visible) : to_(&to), visible_(visible) {}
  ~VisibleControls() override { passHeld(); }
  void write(const char* data, std::size_t size) override;
  void flush() override;
  void control(std::string_view s) override;
  // From now on the text goes to `to`, shown visibly or not; what is held goes first.
  void moveTo(Sink& to, bool visible);

 private:
  void passHeld();
  Sink* to_;
  bool visible_;
  char held_[4];  // the first bytes of a UTF-8 character that the next write ends
  std::size_t heldSize_ = 0;
};

// The console as the run sees it: where texts go, where typed names come from, and whether
// it is a terminal that can be cleared and can place the cursor; and standard error, where the
// console text goes once an output file takes standard output (nullptr: it stays on out).
struct Console {
  Sink& out;
  std::istream& in;
  bool terminal = false;
  Sink* err = nullptr;
  bool errTerminal = false;  // standard error is a terminal
};

// The longest file name that may be typed at a prompt.
constexpr std::size_t kMaxTypedName = 4096;

// One typed line: the whole line without its line end (a CR right before the LF is dropped
// too, as the log's reading drops it). A last line without a line end that holds characters
// counts. Nothing at end of input. Reading stops past kMaxTypedName characters: tooLong.
struct TypedLine {
  std::optional<std::string> text;
  bool tooLong = false;
};
TypedLine readTypedLine(std::istream& in);

}  // namespace qvn
