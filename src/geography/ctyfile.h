// The country file loader: CTY.DAT (or cty.dat) from the working folder into the prefix table,
// each country's primary prefix into Names in file order, and the index beside the table.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/console.h"
#include "base/files.h"
#include "base/text_file.h"
#include "geography/prefix_table.h"

namespace qvn {

// One alias of the country file as the reading rules give it, with its record.
struct CtyAlias {
  std::string alias;  // "=" included for a whole call; at most 13 characters
  int record = 0;     // 1-based country record number
};

struct CtyRecord {
  std::string header;       // the seven header fields with their colons, as read
  std::string prefixField;  // the primary prefix as read, whole
  std::string country;      // the primary prefix as the table keeps it: at most 5 characters
  std::string continent;    // continent code as read, at most 2 characters
};

// What readCountryFile hands on; either may be empty (every record kept, no alias seen).
struct CtyReader {
  std::function<bool(const CtyRecord&)> onRecord;  // false: the record's aliases are ignored
  std::function<void(std::string_view alias, int record)> onAlias;
};

// Reads a country file, already open, with the analyzer's reading rules, without its capacity:
// every record and every alias it would read, in file order. onRecord is called once a record's
// primary prefix is read, onAlias for every completed alias that fits an entry (13 characters).
// Reading goes on to the end of the file: a record that the end cuts short before its primary
// prefix is complete is not handed on, nor is an alias that the end cuts short.
void readCountryFile(TextFile& file, const CtyReader& reader);

// Loads the country file of the working folder into the prefix table (at the first QSO: record
// of a contest that uses countries): CTY.DAT, else cty.dat; the not-found messages (to the
// console and the report), the capacity of 5,500 aliases and its warning. Each console text is
// kept in ctynotices too.
void loadCountryFile(PrefixTable& table, FileSystem& files, const std::string& workdir,
                     Sink& console, Sink& report);

// Builds the index beside the prefix table from entries 1..numberofctydatcalls.
void indexPrefixTable(PrefixTable& table);

}  // namespace qvn
