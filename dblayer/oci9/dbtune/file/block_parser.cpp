// The keyword block parser of the storage keyword file.
#include "dbtune/file/block_parser.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <strings.h>

#include "core/names/upper_case.h"
#include "dbtune/file/param_names.h"
#include "dbtune/layer_config_values.h"
#include "dbtune/old_params/old_clauses.h"

namespace
{

using vlmdb::dbtune::find_param_name;
using vlmdb::dbtune::integer_in;
using vlmdb::dbtune::ParamName;
using vlmdb::dbtune::real_in;
using vlmdb::dbtune::Target;
using vlmdb::dbtune::ValueClass;

constexpr int32_t kOutOfMemory = -12;
constexpr int32_t kNameLength = DB_DBTUNE_NAME_SIZE - 1;

bool is_blank(char c)
{
  return c == ' ' || c == '\t';
}

bool is_control(char c)
{
  return std::iscntrl(static_cast<unsigned char>(c)) != 0;
}

bool at_line_end(char c)
{
  return c == '\0' || c == '\n';
}

void cut_comment(char *line)
{
  if (char *hash = std::strchr(line, '#'))
    *hash = '\0';
}

// Moves the line to start at its first character that is not a blank, a
// tab or (with `newlines`) a line end.
void shift_to_text(char *line, bool newlines)
{
  std::size_t skip = 0;
  while (is_blank(line[skip]) || (newlines && line[skip] == '\n'))
    ++skip;
  if (skip > 0)
    std::memmove(line, line + skip, std::strlen(line + skip) + 1);
}

// The length of the line's first word (up to a blank, tab or line end).
std::size_t word_length(const char *line)
{
  return std::strcspn(line, " \t\n");
}

void copy_word(const char *line, char *word)
{
  const std::size_t length = std::min<std::size_t>(word_length(line), kNameLength);
  std::memcpy(word, line, length);
  word[length] = '\0';
}

// The value text in a buffer of DB_DBTUNE_VALUE_SIZE bytes: a text that
// fills it is longer than a configuration string may be.
class ValueText
{
public:
  explicit ValueText(char *text) : text_(text), length_(std::strlen(text)) {}
  void add(char c)
  {
    if (length_ < DB_DBTUNE_VALUE_SIZE - 1) {
      text_[length_++] = c;
      text_[length_] = '\0';
    }
  }

private:
  char *text_;
  std::size_t length_;
};

bool ends_copy(char c)
{
  return at_line_end(c) || is_control(c) || c == '"' || c == '\\';
}

// Copies the first character and the following ones up to a control
// character, a double quote or a backslash; true when a double quote
// stopped it.
bool copy_run(const char *p, ValueText &out)
{
  out.add(*p++);
  while (!ends_copy(*p))
    out.add(*p++);
  return *p == '"';
}

const char *skip_blanks_and_controls(const char *p)
{
  while (!at_line_end(*p) && (is_blank(*p) || is_control(*p)))
    ++p;
  return p;
}

// A configuration string from the text after the name into `value`; true
// when its opening quote is still open.
bool read_config_string(const char *rest, char *value)
{
  value[0] = '\0';
  const char *p = skip_blanks_and_controls(rest);
  if (at_line_end(*p))
    return false;
  const bool quoted = *p == '"';
  if (quoted && *++p == '"')
    return false;
  if (at_line_end(*p))
    return quoted;
  ValueText out(value);
  const bool closed = copy_run(p, out);
  return quoted && !closed;
}

// The word of the word classes: an opening double quote skipped when
// `quotes`, then the first character whatever it is and the following ones
// up to a blank, control character or (with `quotes`) double quote.
std::string read_word(const char *rest, bool quotes)
{
  const char *p = skip_blanks_and_controls(rest);
  if (quotes && *p == '"')
    ++p;
  if (at_line_end(*p))
    return {};
  std::string word(1, *p++);
  while (!at_line_end(*p) && !is_blank(*p) && !is_control(*p) && !(quotes && *p == '"'))
    word += *p++;
  return word;
}

bool starts_with(const std::string &text, const char *prefix)
{
  return strncasecmp(text.c_str(), prefix, std::strlen(prefix)) == 0;
}

bool is_logfile_keyword(const char *keyword)
{
  return std::strstr(keyword, "LOGFILE_") || std::strstr(keyword, "logfile_");
}

// The records of the block.
struct Records {
  DB_INSTANCE *instance;
  DB_LAYER_CONFIG *layer;
  DB_LOGFILE_CONFIG *logfile;
  DB_RASTER_CONFIG *raster;
  const char *keyword;
  // A value that did not fit its field; empty while every value fitted.
  mutable std::string too_long;

  char *field(const ParamName &entry) const
  {
    switch (entry.target) {
    case Target::Layer:
    case Target::SystemTable:
      return reinterpret_cast<char *>(layer) + entry.offset;
    case Target::Logfile:
      return reinterpret_cast<char *>(logfile) + entry.offset;
    case Target::Raster:
      return reinterpret_cast<char *>(raster) + entry.offset;
    default:
      return nullptr;
    }
  }
  int32_t *integer(uint32_t offset) const
  {
    return reinterpret_cast<int32_t *>(reinterpret_cast<char *>(layer) + offset);
  }
  // Puts a value into a field of `size` bytes; false, noted, for a longer
  // value.
  bool put(char *field, std::size_t size, std::string_view value) const
  {
    if (value.size() >= size) {
      too_long = value;
      return false;
    }
    std::memcpy(field, value.data(), value.size());
    field[value.size()] = '\0';
    return true;
  }
};

// The 16-bit session-table switch: the leading signed decimal integer.
uint16_t session_switch(const char *value)
{
  const char *p = value;
  const bool negative = *p == '-';
  if (*p == '+' || *p == '-')
    ++p;
  int32_t number = 0;
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p)
    number = std::min(number * 10 + (*p - '0'), 65535);
  return static_cast<uint16_t>(negative ? -number : number);
}

void store_config_string(const Records &records, const ParamName &entry, const char *value)
{
  switch (entry.target) {
  case Target::SystemTable:
    if (strncasecmp(records.keyword, "DATA_DICTIONARY", 15) != 0)
      return;
    [[fallthrough]];
  case Target::Layer:
  case Target::Logfile:
  case Target::Raster:
    records.put(records.field(entry), entry.size, value);
    return;
  case Target::SessionTempTable:
    records.logfile->SESSION_TEMP_TABLE = session_switch(value);
    return;
  default:
    return;
  }
}

// SDO_DIMNAME_n, SDO_LB_n, SDO_UB_n, SDO_TOLERANCE_n: the dimension n - 1.
int32_t dimension_of(const char *name)
{
  return name[std::strlen(name) - 1] - '1';
}

enum SharedDimension : int32_t { kXLower, kXUpper, kYLower, kYUpper, kTolerance, kNoShared };

void set_shared(DB_LAYER_CONFIG *layer, int32_t which, double value)
{
  double *shared[] = {&layer->DIM_X_LOWER, &layer->DIM_X_UPPER, &layer->DIM_Y_LOWER,
                      &layer->DIM_Y_UPPER, &layer->DIM_TOLERANCE};
  *shared[which] = value;
  layer->dim_given[which] = 0;
}

// The real number of an Oracle Spatial bound or tolerance, or of a
// normalized layer's extent; the text recorded, empty for none.
std::string read_real(const Records &records, const char *name, const char *rest)
{
  static constexpr const char *kShared[] = {"DIM_X_LOWER", "DIM_X_UPPER", "DIM_Y_LOWER",
                                            "DIM_Y_UPPER", "DIM_TOLERANCE"};
  const bool tolerance = strncasecmp(name, "SDO_TOLERANCE_", 14) == 0;
  const auto number = real_in(rest, strcasecmp(name, "DIM_TOLERANCE") != 0);
  if (!number)
    return {};
  DB_LAYER_CONFIG *layer = records.layer;
  if (strncasecmp(name, "SDO_", 4) == 0) {
    const int32_t n = dimension_of(name);
    DB_LAYER_CONFIG_SDO_DIM &dimension = layer->SDO_DIM[n];
    int32_t shared = kNoShared;
    if (tolerance) {
      dimension.SDO_TOLERANCE = *number;
      shared = n < 2 ? kTolerance : kNoShared;
    } else if (strncasecmp(name, "SDO_LB_", 7) == 0) {
      dimension.SDO_LB = *number;
      shared = n == 0 ? kXLower : n == 1 ? kYLower : kNoShared;
    } else {
      dimension.SDO_UB = *number;
      shared = n == 0 ? kXUpper : n == 1 ? kYUpper : kNoShared;
    }
    if (shared != kNoShared)
      set_shared(layer, shared, *number);
  } else {
    for (int32_t which = kXLower; which <= kTolerance; ++which) {
      if (strcasecmp(name, kShared[which]) == 0)
        set_shared(layer, which, *number);
    }
  }
  char text[64];
  std::snprintf(text, sizeof text, tolerance ? "%.12lf" : "%lf", *number);
  return text;
}

std::string read_keyword_set(const Records &records, const char *name, const char *rest)
{
  const std::string word = read_word(rest, true);
  DB_LAYER_CONFIG *layer = records.layer;
  if (strcasecmp(name, "SDO_VERIFY") == 0 || strcasecmp(name, "VERIFY_GEOMETRY") == 0) {
    int32_t truth = -1;
    if (starts_with(word, "TRUE"))
      truth = 1;
    else if (starts_with(word, "FALSE"))
      truth = 0;
    if (truth < 0)
      return {};
    layer->VERIFY_GEOMETRY = truth;
    if (strcasecmp(name, "SDO_VERIFY") == 0)
      layer->SDO_VERIFY = truth;
    return truth ? "TRUE" : "FALSE";
  }
  if (strcasecmp(name, "SDO_INDEX") == 0) {
    for (const char *kind : {"FIXED", "HYBRID", "RTREE", "VLMGRID"}) {
      if (strcasecmp(word.c_str(), kind) == 0) {
        std::snprintf(layer->SDO_INDEX, sizeof layer->SDO_INDEX, "%s", kind);
        return kind;
      }
    }
    return {};
  }
  if (strcasecmp(word.c_str(), "POINT") != 0)
    return {};
  std::snprintf(layer->SDO_LAYER_GTYPE, sizeof layer->SDO_LAYER_GTYPE, "POINT");
  return "POINT";
}

std::string read_word_value(const Records &records, const char *name, const char *rest)
{
  std::string word = read_word(rest, true);
  if (word.empty())
    return word;
  DB_LAYER_CONFIG *layer = records.layer;
  if (strcasecmp(name, "GEOMETRY_STORAGE") == 0 || strcasecmp(name, "ATTRIBUTE_BINARY") == 0) {
    char upper[DB_LAYER_CONFIG_WORD_SIZE] = {};
    if (!records.put(upper, sizeof upper, word))
      return {};
    UPPERCASE(records.instance, upper, sizeof upper);
    char *field = strcasecmp(name, "GEOMETRY_STORAGE") == 0 ? layer->GEOMETRY_STORAGE
                                                             : layer->ATTRIBUTE_BINARY;
    std::memcpy(field, upper, sizeof upper);
    return upper;
  }
  if (strcasecmp(name, "SDO_TABLESPACE") == 0)
    return records.put(layer->SDO_TABLESPACE, sizeof layer->SDO_TABLESPACE, word) ? word
                                                                                       : "";
  char *dimension_name = layer->SDO_DIM[dimension_of(name)].SDO_DIMNAME;
  return records.put(dimension_name, DB_LAYER_CONFIG_DIMNAME_SIZE, word) ? word : "";
}

std::string read_integer(const Records &records, const ParamName &entry, const char *rest)
{
  const auto number = integer_in(rest);
  if (!number || *number < entry.low || *number > entry.high)
    return {};
  if (entry.value_class == ValueClass::OldInteger)
    *reinterpret_cast<int32_t *>(records.field(entry)) = *number;
  else
    *records.integer(entry.offset) = *number;
  if (entry.second_offset != 0)
    *records.integer(entry.second_offset) = *number;
  return std::to_string(*number);
}

std::string read_old_word(const Records &records, const ParamName &entry, const char *rest)
{
  const std::string word = read_word(rest, false);
  if (word.empty())
    return word;
  if (entry.target == Target::IndexTablespace) {
    char *field = is_logfile_keyword(records.keyword) ? records.logfile->INDEX_TABLESPACE
                                                      : records.layer->INDEX_TABLESPACE;
    return records.put(field, DB_LAYER_CONFIG_WORD_SIZE, word) ? word : "";
  }
  return records.put(records.field(entry), entry.size, word) ? word : "";
}

// The value of every class but the configuration string, stored into its
// record; the text recorded, empty when nothing is stored.
std::string read_value(const Records &records, const ParamName &entry, const char *name,
                       const char *rest)
{
  switch (entry.value_class) {
  case ValueClass::Word:
    return read_word_value(records, name, rest);
  case ValueClass::KeywordSet:
    return read_keyword_set(records, name, rest);
  case ValueClass::Integer:
  case ValueClass::OldInteger:
    return read_integer(records, entry, rest);
  case ValueClass::Real:
    return read_real(records, name, rest);
  case ValueClass::OldWord:
    return read_old_word(records, entry, rest);
  case ValueClass::OldMaxExtents: {
    char *field = records.field(entry);
    S_set_max_extents(rest, field);
    return field;
  }
  default:
    return {};
  }
}

// The row a value too long for its field came in, cut to the row's
// fields.
void refuse_row(const char *keyword, const char *name, const char *value, DB_DBTUNE_ROW *row)
{
  std::strncpy(row->keyword, keyword, sizeof row->keyword);
  std::strncpy(row->parameter_name, name, sizeof row->parameter_name);
  std::snprintf(row->config_string, sizeof row->config_string, "%s", value);
}

} // namespace

bool db_dbtune_block_keyword(const char *line, char *keyword)
{
  keyword[0] = '\0';
  while (is_blank(*line))
    ++line;
  if (std::strncmp(line, "##", 2) != 0 || line[2] == '#')
    return false;
  const char *p = line + 2;
  if (at_line_end(*p))
    return false;
  std::size_t length = 1;
  while (!at_line_end(p[length]) && !is_blank(p[length]) && p[length] != '\r')
    ++length;
  length = std::min<std::size_t>(length, kNameLength);
  std::memcpy(keyword, p, length);
  keyword[length] = '\0';
  return true;
}

int32_t S_read_next_param_line(char *line, char *word, FILE *stream)
{
  for (;;) {
    if (!std::fgets(line, DB_DBTUNE_LINE_SIZE, stream)) {
      line[0] = word[0] = '\0';
      return DB_DBTUNE_END_OF_FILE;
    }
    if (std::strcmp(line, "\n") == 0)
      continue;
    cut_comment(line);
    shift_to_text(line, true);
    if (line[0] == '\0')
      continue;
    copy_word(line, word);
    return 0;
  }
}

int32_t S_read_config_continuation(char *value, char *line, char *word, FILE *stream)
{
  char piece[DB_DBTUNE_CONTINUATION_SIZE];
  ValueText out(value);
  bool closed = false;
  for (;;) {
    if (!std::fgets(piece, sizeof piece, stream)) {
      line[0] = word[0] = '\0';
      return DB_DBTUNE_END_OF_FILE;
    }
    if (std::strcmp(piece, "\n") == 0)
      continue;
    cut_comment(piece);
    shift_to_text(piece, true);
    if (piece[0] == '\0')
      continue;
    copy_word(piece, word);
    if (closed || S_is_dbtune_param_name(word)) {
      std::memcpy(line, piece, std::strlen(piece) + 1);
      return 0;
    }
    out.add(' ');
    const char *p = skip_blanks_and_controls(piece);
    if (at_line_end(*p))
      continue;
    closed = copy_run(p, out);
    out.add(' ');
  }
}

int32_t S_parse_keyword_block(DB_INSTANCE *instance, FILE *stream, DB_LAYER_CONFIG *layer_config,
                              DB_LOGFILE_CONFIG *logfile_config, DB_RASTER_CONFIG *raster_config,
                              int32_t parse_only, const char *keyword, DB_DBTUNE_ROW_LIST *rows,
                              char *line, DB_DBTUNE_ROW *refused)
{
  const Records records{instance, layer_config, logfile_config, raster_config, keyword, {}};
  char word[DB_DBTUNE_NAME_SIZE];
  char value[DB_DBTUNE_VALUE_SIZE];
  bool at_end = false;
  while (!at_end) {
    cut_comment(line);
    shift_to_text(line, false);
    copy_word(line, word);
    if (word[0] == '\0') {
      if (!std::fgets(line, DB_DBTUNE_LINE_SIZE, stream))
        break;
      continue;
    }
    if (strncasecmp(word, "END", 3) == 0)
      break;
    const ParamName *entry = find_param_name(word);
    const char *rest = line + word_length(line);
    value[0] = '\0';
    bool open = false;
    if (entry && entry->value_class == ValueClass::ConfigString)
      open = read_config_string(rest, value);
    else if (entry)
      std::snprintf(value, sizeof value, "%s", read_value(records, *entry, word, rest).c_str());

    char name[DB_DBTUNE_NAME_SIZE];
    std::memcpy(name, word, sizeof name);
    const int32_t advance = open ? S_read_config_continuation(value, line, word, stream)
                                 : S_read_next_param_line(line, word, stream);
    at_end = advance == DB_DBTUNE_END_OF_FILE;
    // A value that cannot be held whole stops the block: nothing is cut.
    if (std::strlen(value) >= DB_DBTUNE_CONFIG_SIZE)
      records.too_long = value;
    else if (value[0] != '\0' && entry->value_class == ValueClass::ConfigString)
      store_config_string(records, *entry, value);
    if (!records.too_long.empty()) {
      if (refused)
        refuse_row(keyword, name, records.too_long.c_str(), refused);
      return DB_DBTUNE_VALUE_TOO_LONG;
    }
    if (value[0] == '\0')
      continue;
    if (parse_only == 0 && S_add_dbtune_row(rows, keyword, name, value) != 0)
      return kOutOfMemory;
    layer_config->found_count =
        static_cast<uint16_t>(std::min<int32_t>(layer_config->found_count + 100, UINT16_MAX));
  }
  return 0;
}
