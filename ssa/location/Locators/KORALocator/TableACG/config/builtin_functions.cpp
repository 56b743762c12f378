// The built-in functions of function variables. Soundex ("SX") is built;
// the other names of the table wait for the expression functions.
#include "Src/korageo_library.h"
#include "TableACG/config/builtin_functions.h"

#include "le_status.h"

#include <cctype>
#include <cstring>
#include <string>

namespace korageo
{
namespace
{

VL_COLUMN_DEF output_column(const char *name, int32_t type, int32_t size)
{
  VL_COLUMN_DEF column{};
  std::strncpy(column.column_name, name, sizeof column.column_name - 1);
  column.vlm_type = type;
  column.size = size;
  column.nulls_allowed = 1;
  column.row_id_type = 3;
  return column;
}

// SX(text): the Soundex code of length 4 of the folded text (its first
// 1024 characters); "0000" for a null text.
int32_t SX(int32_t count, char **parameters, void *buffer, int32_t size, void *)
{
  if (buffer == nullptr)
    return -1;
  if (count == 0) {
    if (size < static_cast<int32_t>(sizeof(VL_COLUMN_DEF)))
      return -1;
    const VL_COLUMN_DEF column = output_column("Soundex", 5, 4);
    std::memcpy(buffer, &column, sizeof column);
    return 0;
  }
  if (count < 0 || parameters == nullptr || size < 5)
    return -1;
  std::string folded;
  if (parameters[0] != nullptr)
    for (const char *c = parameters[0]; *c != '\0' && folded.size() < 1024; ++c)
      folded += static_cast<char>(to_roman_capital(static_cast<unsigned char>(*c)));
  soundex_code(folded.c_str(), 4, static_cast<char *>(buffer));
  return 0;
}

int soundex_class(unsigned char c)
{
  switch (c) {
  case 'B': case 'F': case 'P': case 'V':
    return 1;
  case 'C': case 'G': case 'J': case 'K': case 'Q': case 'S': case 'X': case 'Z':
    return 2;
  case 'D': case 'T':
    return 3;
  case 'L':
    return 4;
  case 'M': case 'N':
    return 5;
  case 'R':
    return 6;
  case 'A': case 'E': case 'H': case 'I': case 'O': case 'U': case 'W': case 'Y':
    return 7;
  default:
    return 8;
  }
}

bool letter_or_digit(unsigned char c)
{
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The names of the table whose code is not built yet.
const char *const kWaiting[] = {"ISX",      "RSX",       "LastWordSX", "ZoneSX",     "SpellSens",
                                "NYRange",  "GridRange", "Concat",     "Substr",     "Token",
                                "Metaphone", "IMetaphone", "Minimum",  "Maximum"};

} // namespace

unsigned char to_roman_capital(unsigned char b)
{
  if (b >= 'a' && b <= 'z')
    return static_cast<unsigned char>(b - 'a' + 'A');
  switch (b) {
  case 0x8A: case 0x9A: case 0xDF:
    return 'S';
  case 0x8C: case 0x9C:
    return 'O';
  case 0x8E: case 0x9E:
    return 'Z';
  case 0x9F: case 0xDD: case 0xFD: case 0xFF:
    return 'Y';
  case 0xC7: case 0xE7:
    return 'C';
  case 0xD0: case 0xF0:
    return 'D';
  case 0xD1: case 0xF1:
    return 'N';
  case 0xD8: case 0xF8:
    return 'O';
  case 0xDE: case 0xFE:
    return 'T';
  default:
    break;
  }
  if ((b >= 0xC0 && b <= 0xC6) || (b >= 0xE0 && b <= 0xE6))
    return 'A';
  if ((b >= 0xC8 && b <= 0xCB) || (b >= 0xE8 && b <= 0xEB))
    return 'E';
  if ((b >= 0xCC && b <= 0xCF) || (b >= 0xEC && b <= 0xEF))
    return 'I';
  if ((b >= 0xD2 && b <= 0xD6) || (b >= 0xF2 && b <= 0xF6))
    return 'O';
  if ((b >= 0xD9 && b <= 0xDC) || (b >= 0xF9 && b <= 0xFC))
    return 'U';
  return b;
}

void soundex_code(const char *folded, int32_t n, char *out)
{
  std::memset(out, '0', static_cast<size_t>(n));
  out[n] = '\0';
  const auto *c = reinterpret_cast<const unsigned char *>(folded);
  while (*c != '\0' && !letter_or_digit(*c))
    ++c;
  if (*c == '\0')
    return;
  int32_t written = 0;
  bool digits = false;
  int previous = 0;
  for (bool first = true; *c != '\0' && written < n; ++c, first = false) {
    if (*c >= '0' && *c <= '9')
      digits = true;
    if (digits) {
      if (letter_or_digit(*c))
        out[written++] = static_cast<char>(*c);
      continue;
    }
    const int code = soundex_class(*c);
    if (first) {
      out[written++] = static_cast<char>(*c);
      previous = code;
      continue;
    }
    if (code == 8 || code == previous)
      continue;
    previous = code;
    if (code != 7)
      out[written++] = static_cast<char>('0' + code);
  }
}

CfgFunctionProc builtin_function(const char *name, int32_t *status)
{
  *status = 0;
  if (name != nullptr && std::strcmp(name, "SX") == 0)
    return SX;
  for (const char *waiting : kWaiting)
    if (name != nullptr && std::strcmp(name, waiting) == 0) {
      *status = KORAGEO_NOT_BUILT;
      return nullptr;
    }
  *status = LE_VLMACG_INVALID_LIBRARY_FUNC;
  return nullptr;
}

} // namespace korageo
