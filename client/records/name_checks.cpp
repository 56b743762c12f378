// Object-name checks and in-place case and blank trims.
#include "vlm_names.h"

#include <cctype>
#include <cstring>

namespace
{

constexpr char name_characters[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-";

bool is_trimmed(char c)
{
  return c == ' ' || c == '\t' || c == '\n';
}

} // namespace

extern "C" int32_t VLS_name_check(const char *name, int32_t mode)
{
  if (name == nullptr)
    return -1;
  const bool wide = mode == 1;
  const size_t length = strlen(name);
  if (length < 1 || length > (wide ? 32u : 14u))
    return -1;
  for (const char *p = name; *p != '\0'; ++p) {
    const auto byte = static_cast<unsigned char>(*p);
    if (wide && byte >= 128)
      continue;
    if (strchr(name_characters, *p) == nullptr)
      return -1;
  }
  return 0;
}

extern "C" char *VLS_UpperCase(char *text)
{
  for (char *p = text; *p != '\0'; ++p)
    *p = static_cast<char>(toupper(static_cast<unsigned char>(*p)));
  return text;
}

extern "C" char *VLS_LowerCase(char *text)
{
  for (char *p = text; *p != '\0'; ++p)
    *p = static_cast<char>(tolower(static_cast<unsigned char>(*p)));
  return text;
}

extern "C" void VLS_RemoveSpaces(char *text)
{
  if (text == nullptr)
    return;
  size_t end = strlen(text);
  while (end > 0 && is_trimmed(text[end - 1]))
    --end;
  text[end] = '\0';
  size_t start = 0;
  while (start < end && is_trimmed(text[start]))
    ++start;
  memmove(text, text + start, end - start + 1);
}
