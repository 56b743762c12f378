// The table of built-in functions and the helpers they share.
#include "TableACG/builtins/builtin_functions.h"
#include "TableACG/builtins/builtin_procs.h"

#include "le_status.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace korageo
{
namespace
{

struct Builtin {
  const char *name;
  CfgFunctionProc proc;
};

const Builtin kBuiltins[] = {
    {"SX", builtins::SX},
    {"ISX", builtins::ISX},
    {"RSX", builtins::RSX},
    {"LastWordSX", builtins::LastWordSX},
    {"ZoneSX", builtins::ZoneSX},
    {"SpellSens", builtins::SpellSens},
    {"NYRange", builtins::NYRange},
    {"GridRange", builtins::GridRange},
    {"Concat", builtins::Concat},
    {"Substr", builtins::Substr},
    {"Token", builtins::Token},
    {"Metaphone", builtins::Metaphone},
    {"IMetaphone", builtins::IMetaphone},
    {"Minimum", builtins::Minimum},
    {"Maximum", builtins::Maximum},
};

} // namespace

CfgFunctionProc builtin_function(const char *name, int32_t *status)
{
  *status = 0;
  if (name != nullptr)
    for (const Builtin &builtin : kBuiltins)
      if (std::strcmp(name, builtin.name) == 0)
        return builtin.proc;
  *status = LE_VLMACG_INVALID_LIBRARY_FUNC;
  return nullptr;
}

namespace builtins
{

int32_t write_output_column(void *buffer, int32_t size, const char *name, int32_t type,
                            int32_t column_size)
{
  if (buffer == nullptr || size < static_cast<int32_t>(sizeof(VL_COLUMN_DEF)))
    return -1;
  VL_COLUMN_DEF column{};
  std::strncpy(column.column_name, name, sizeof column.column_name - 1);
  column.vlm_type = type;
  column.size = column_size;
  column.nulls_allowed = 1;
  column.row_id_type = 3;
  std::memcpy(buffer, &column, sizeof column);
  return 0;
}

void write_text(void *buffer, int32_t size, std::string_view text)
{
  const size_t room = size > 0 ? static_cast<size_t>(size) - 1 : 0;
  const size_t length = text.size() < room ? text.size() : room;
  if (length > 0)
    std::memcpy(buffer, text.data(), length);
  static_cast<char *>(buffer)[length] = '\0';
}

int32_t write_integer(void *buffer, int32_t size, int32_t value)
{
  if (buffer == nullptr || size < static_cast<int32_t>(sizeof value))
    return -1;
  std::memcpy(buffer, &value, sizeof value);
  return 0;
}

bool whole_number(const char *text, int32_t *value)
{
  if (text == nullptr)
    return false;
  const char *c = text;
  while (*c == ' ' || *c == '\t')
    ++c;
  if (*c == '+' || *c == '-')
    ++c;
  if (*c < '0' || *c > '9')
    return false;
  char *end = nullptr;
  errno = 0;
  const long long read = std::strtoll(text, &end, 10);
  if (errno != 0 || *end != '\0' || read < INT32_MIN || read > INT32_MAX)
    return false;
  *value = static_cast<int32_t>(read);
  return true;
}

std::string folded(const char *text, size_t limit)
{
  std::string out;
  if (text != nullptr)
    for (const char *c = text; *c != '\0' && out.size() < limit; ++c)
      out += static_cast<char>(to_roman_capital(static_cast<unsigned char>(*c)));
  return out;
}

} // namespace builtins
} // namespace korageo
