// The parameter names of the storage keyword file: how the parser reads
// each value, which record field it fills, and whether the export quotes it.
#pragma once

#include <stdint.h>

#include <span>

namespace vlmdb::dbtune
{

enum class ValueClass : uint8_t {
  ConfigString, // a storage clause or text, quoted or bare, maybe over several lines
  Word,         // a word with an optional opening quote
  KeywordSet,   // a word of a fixed set
  Integer,
  Real,
  OldWord,       // old per-table values: a word, quotes meaning nothing
  OldInteger,    //   a number in its range
  OldMaxExtents, //   a MAXEXTENTS word
};

// The record a value goes to.
enum class Target : uint8_t {
  None,             // only the row is recorded
  Layer,            // the layer record's field
  Logfile,          // the logfile record's field
  Raster,           // the raster record's field
  SystemTable,      // the layer record's field, for DATA_DICTIONARY keywords only
  SessionTempTable, // the logfile record's 16-bit switch
  IndexTablespace,  // the logfile record's for log-file keywords, else the layer record's
};

struct ParamName {
  const char *name;
  ValueClass value_class;
  Target target;
  uint32_t offset; // of the field in its record
  uint32_t size;
  uint32_t second_offset; // a second integer field it fills (0: none)
  int32_t low, high;      // the range of an integer
  uint8_t prefix_length;  // matched on this many letters (0: the whole name)
  bool ends_string;       // ends an open configuration string
};

// Every entry, in the table's order.
std::span<const ParamName> param_names();
// The entry of a parameter name, in any case; null for an unknown name.
const ParamName *find_param_name(const char *name);

} // namespace vlmdb::dbtune

// 1 for a known parameter name or "END" (any case): a line starting with it
// ends an open configuration string. B_INDEX_RASTER, A_INDEX_RASTER and
// UI_TOPOLOGY_TEXT do not.
int32_t S_is_dbtune_param_name(const char *name);
// 1 when the export writes the parameter's configuration string between
// double quotes.
int32_t S_is_quoted_dbtune_param(const char *name);
