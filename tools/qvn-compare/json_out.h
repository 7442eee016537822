// A JSON document written as it is built, straight into a text: the cross-check's documents,
// one a log, which a tree of nodes would take many times as long to build and print.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qvn::compare {

// Writes objects, arrays, keys and values in order, each member or element on a line of its
// own, indented one blank a level (as nlohmann's dump(1) lays a document out). Text values and
// keys are made valid UTF-8 (other bytes read as Latin-1) and escaped as JSON requires: the
// quote, the backslash and every control character. The caller keeps to JSON's order: a key
// before each member's value, every object and array closed.
// Example: JsonOut j(text); j.beginObject().key("a").value(1).key("b").null().end();
// gives {\n "a": 1,\n "b": null\n}.
class JsonOut {
 public:
  explicit JsonOut(std::string& out) : out_(out) {}

  JsonOut& beginObject() { return open('{'); }
  JsonOut& beginArray() { return open('['); }
  JsonOut& end();
  JsonOut& key(std::string_view name);
  JsonOut& value(std::string_view text);
  JsonOut& value(const char* text) { return value(std::string_view(text)); }
  JsonOut& value(std::int64_t n);
  JsonOut& value(int n) { return value(std::int64_t{n}); }
  JsonOut& value(std::uint32_t n) { return value(std::int64_t{n}); }
  JsonOut& value(std::uint64_t n);
  JsonOut& value(double x);
  JsonOut& value(bool b);
  JsonOut& null();

 private:
  JsonOut& open(char bracket);
  void beforeValue();
  void string(std::string_view text);

  std::string& out_;
  std::vector<char> open_;        // the brackets open, innermost last
  std::vector<bool> hasMembers_;  // [level] a member or element was written
  bool afterKey_ = false;
};

}  // namespace qvn::compare
