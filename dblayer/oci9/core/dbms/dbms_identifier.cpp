// Whether a user-given name may stand unquoted in SQL.
#include <cctype>
#include <cstring>
#include <new>
#include <string>

#include "core/instance.h"
#include "core/names/upper_case.h"
#include "vlm_dbms.h"

namespace
{

constexpr VL_ERROR_CODE kInvalidIdentifier = -322;
constexpr size_t kShortName = 258;

// Code pages whose bytes above 127 are no name characters, and the one
// whose direction marks 0xFD and 0xFE are.
bool refuses_high_bytes(int32_t number)
{
  return number == 48 || number == 44 || number == 34 || number == 35 || number == 12;
}
constexpr int32_t kDirectionMarksCodepage = 43;

bool is_name_byte(unsigned char c, const CODEPAGE_INFO *codepage)
{
  const int32_t number = codepage ? codepage->number : 0;
  if (c > 127 && refuses_high_bytes(number))
    return false;
  if (number == kDirectionMarksCodepage && (c == 0xFD || c == 0xFE))
    return true;
  return std::isalnum(c) || c == '_' || c == '$' || c == '@' || c == '#' || c == '.';
}

// Bytes of the character at p: 1, or 2 or 4 for a multibyte character
// (never past the end of the text).
size_t character_length(const unsigned char *p, const CODEPAGE_INFO *codepage)
{
  if (!codepage || codepage->width == 1)
    return 1;
  const int32_t lead = CODEPAGE_isleadbyte(codepage, p[0], p[1]);
  size_t length = lead == 0 ? 1 : lead == 2 ? 4 : 2;
  for (size_t i = 1; i < length; ++i) {
    if (p[i] == '\0')
      return i;
  }
  return length;
}

} // namespace

extern "C" VL_ERROR_CODE DB_check_identifier(DB_INSTANCE *instance, const char *name)
{
  if (!name || name[0] == '\0')
    return 0;
  const size_t length = std::strlen(name);
  std::string copy;
  try {
    copy.assign(length > kShortName ? 4 * length + 1 : kShortName + 1, '\0');
  } catch (const std::bad_alloc &) {
    return -12;
  }
  std::memcpy(copy.data(), name, length);
  const CODEPAGE *codepage = instance ? instance->init.codepage : nullptr;
  if (codepage && codepage->convert)
    CODEPAGE_tonative(copy.data(), static_cast<int32_t>(copy.size()), codepage);
  const CODEPAGE_INFO *info = db_names_codepage(instance);

  const auto *p = reinterpret_cast<const unsigned char *>(copy.c_str());
  size_t step = character_length(p, info);
  if (step == 1 && !std::isalpha(p[0]) && p[0] != '"')
    return kInvalidIdentifier;
  for (p += step; *p != '\0'; p += step) {
    step = character_length(p, info);
    if (step == 1 && !is_name_byte(*p, info))
      return kInvalidIdentifier;
  }
  return 0;
}
