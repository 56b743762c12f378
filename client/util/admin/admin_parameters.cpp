// Parsers of the parameter texts of administration tools.
#include "vlm_admin_parameters.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <strings.h>
#include <vector>

namespace
{

constexpr VL_ERROR_CODE no_memory = -13;
constexpr VL_ERROR_CODE invalid_pointer = -65;
constexpr VL_ERROR_CODE invalid_value = -66;
constexpr VL_ERROR_CODE bad_index_value = -317;
constexpr VL_ERROR_CODE bad_index_type = -318;

struct IndexKeyword {
  const char *name;
  int32_t kind;
};

constexpr std::array<IndexKeyword, 9> index_keywords = {{
    {"GRID", VLS_SPIDX_GRID},
    {"MULTI_GRID", VLS_SPIDX_GRID},
    {"DBTUNE", VLS_SPIDX_DBTUNE},
    {"NONE", VLS_SPIDX_NONE},
    {"RTREE", VLS_SPIDX_RTREE},
    {"FIXED", VLS_SPIDX_FIXED},
    {"FIXED_QUADTREE", VLS_SPIDX_FIXED},
    {"HYBRID", VLS_SPIDX_HYBRID},
    {"HYBRID_QUADTREE", VLS_SPIDX_HYBRID},
}};

constexpr std::array<const char *, 3> index_prefixes = {"SPIDX_", "SP_IDX_", "SPATIAL_INDEX_"};

// Fields of `text` split at runs of any of `delimiters`.
std::vector<std::string> split(std::string_view text, std::string_view delimiters)
{
  std::vector<std::string> fields;
  size_t start = text.find_first_not_of(delimiters);
  while (start != std::string_view::npos) {
    const size_t end = text.find_first_of(delimiters, start);
    fields.emplace_back(text.substr(start, end - start));
    start = end == std::string_view::npos ? end : text.find_first_not_of(delimiters, end);
  }
  return fields;
}

// The field's leading decimal number; false when none was read, it
// overflows or it is not finite ("nan", "inf").
bool leading_number(const std::string &field, double *value)
{
  errno = 0;
  char *end = nullptr;
  const double number = std::strtod(field.c_str(), &end);
  if (end == field.c_str() || !std::isfinite(number))
    return false;
  *value = number;
  return true;
}

bool starts_with_nocase(std::string_view text, const char *prefix)
{
  const size_t n = std::strlen(prefix);
  return text.size() >= n && strncasecmp(text.data(), prefix, n) == 0;
}

// The kind an abbreviated keyword names, or VLS_SPIDX_INVALID.
int32_t keyword_kind(std::string_view field)
{
  for (const char *prefix : index_prefixes)
    if (starts_with_nocase(field, prefix)) {
      field.remove_prefix(std::strlen(prefix));
      break;
    }
  if (field.empty())
    return VLS_SPIDX_INVALID;
  for (const IndexKeyword &keyword : index_keywords)
    if (field.size() <= std::strlen(keyword.name) &&
        strncasecmp(field.data(), keyword.name, field.size()) == 0)
      return keyword.kind;
  return VLS_SPIDX_INVALID;
}

} // namespace

VL_ERROR_CODE VLS_parse_spatial_index_parameters(void *, const char *text, int32_t *kind,
                                                 double *value1, double *value2, double *value3)
{
  if (text == nullptr || *text == '\0')
    return invalid_value;
  if (kind == nullptr || value1 == nullptr || value2 == nullptr || value3 == nullptr)
    return invalid_pointer;
  *kind = VLS_SPIDX_INVALID;
  *value1 = *value2 = *value3 = 0;
  if (std::strlen(text) > 127)
    return invalid_value;

  // The first field keeps an empty text; later runs of commas count as one.
  const std::string_view whole(text);
  const size_t comma = whole.find(',');
  std::vector<std::string> fields{std::string(whole.substr(0, comma))};
  if (comma != std::string_view::npos)
    for (std::string &field : split(whole.substr(comma + 1), ","))
      fields.push_back(std::move(field));

  double number = 0;
  bool keyword_grid = false;
  double *targets[3] = {value1, value2, value3};
  if (leading_number(fields[0], &number) && number > 0) {
    *kind = VLS_SPIDX_GRID;
    *value1 = number;
    targets[0] = value2;
    targets[1] = value3;
    targets[2] = nullptr;
  } else if (leading_number(fields[0], &number)) {
    const double truncated = std::trunc(number);
    if (truncated < VLS_SPIDX_HYBRID)
      return bad_index_type;
    *kind = static_cast<int32_t>(truncated);
  } else {
    *kind = keyword_kind(fields[0]);
    if (*kind == VLS_SPIDX_INVALID)
      return bad_index_type;
    keyword_grid = *kind == VLS_SPIDX_GRID;
  }

  const int32_t k = *kind;
  const bool second_allowed = k == VLS_SPIDX_GRID || k == VLS_SPIDX_DBTUNE || k == VLS_SPIDX_FIXED ||
                              k == VLS_SPIDX_HYBRID;
  const bool third_allowed = k == VLS_SPIDX_GRID || k == VLS_SPIDX_DBTUNE || k == VLS_SPIDX_HYBRID;
  const bool allowed[3] = {second_allowed, third_allowed, keyword_grid};
  for (size_t i = 1; i < fields.size(); ++i) {
    if (i > 3 || !allowed[i - 1] || targets[i - 1] == nullptr || !leading_number(fields[i], &number))
      return bad_index_value;
    *targets[i - 1] = number;
  }
  if (fields.size() == 1 && (keyword_grid || k == VLS_SPIDX_FIXED || k == VLS_SPIDX_HYBRID))
    return bad_index_value;
  if (fields.size() == 2 && k == VLS_SPIDX_HYBRID)
    return bad_index_value;
  return 0;
}

VL_ERROR_CODE VLS_parse_rowid_column_parameters(void *, const char *text, char *column,
                                                int32_t *kind, int32_t *minimum_id)
{
  if (text == nullptr || *text == '\0')
    return invalid_value;
  if (column == nullptr || kind == nullptr || minimum_id == nullptr)
    return invalid_pointer;
  column[0] = '\0';
  *kind = VLS_ROWID_BY_SYSTEM;
  *minimum_id = 0;
  if (std::strlen(text) >= VLS_ROWID_TEXT_SIZE)
    return invalid_value;
  const std::vector<std::string> fields = split(text, " .,\n");
  if (fields.empty())
    return invalid_value;
  std::memcpy(column, fields[0].c_str(), fields[0].size() + 1);
  if (fields.size() < 2)
    return 0;
  if (strcasecmp(fields[1].c_str(), "VLM") == 0)
    *kind = VLS_ROWID_BY_SYSTEM;
  else if (strcasecmp(fields[1].c_str(), "USER") == 0 || strcasecmp(fields[1].c_str(), "USR") == 0)
    *kind = VLS_ROWID_BY_USER;
  else
    return invalid_value;
  if (fields.size() < 3)
    return 0;
  errno = 0;
  char *end = nullptr;
  const long number = std::strtol(fields[2].c_str(), &end, 10);
  if (end == fields[2].c_str() || errno == ERANGE || number > INT32_MAX || number < INT32_MIN) {
    *minimum_id = -1;
    return invalid_value;
  }
  *minimum_id = number >= 1 ? static_cast<int32_t>(number) : -1;
  return 0;
}

VL_ERROR_CODE VLS_parse_column_list(void *, const char *text, const char *delimiters,
                                    int32_t *count, char ***list)
{
  if (text == nullptr || *text == '\0')
    return invalid_value;
  if (count == nullptr || list == nullptr)
    return invalid_pointer;
  *count = 0;
  *list = nullptr;
  if (std::strlen(text) > 1023)
    return invalid_value;
  std::string separators = ",\n";
  if (delimiters != nullptr && *delimiters != '\0') {
    if (std::strlen(delimiters) > 126)
      return invalid_value;
    separators = std::string(delimiters) + '\n';
  }
  const std::vector<std::string> fields = split(text, separators);
  if (fields.empty())
    return invalid_value;

  constexpr size_t step = 5;
  size_t capacity = step;
  auto **entries = static_cast<char **>(std::calloc(capacity, sizeof(char *)));
  if (entries == nullptr)
    return no_memory;
  int32_t stored = 0;
  VL_ERROR_CODE rc = 0;
  for (const std::string &field : fields) {
    if (static_cast<size_t>(stored) == capacity) {
      auto **grown = static_cast<char **>(std::realloc(entries, (capacity + step) * sizeof(char *)));
      if (grown == nullptr) {
        rc = no_memory;
        break;
      }
      std::memset(grown + capacity, 0, step * sizeof(char *));
      entries = grown;
      capacity += step;
    }
    char *copy = strdup(field.c_str());
    if (copy == nullptr) {
      rc = no_memory;
      break;
    }
    entries[stored++] = copy;
  }
  *count = stored;
  *list = entries;
  return rc;
}
