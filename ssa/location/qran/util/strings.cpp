#include "util/strings.h"

#include <cctype>
#include <cstring>

char *Trim(char *text)
{
  size_t end = std::strlen(text);
  while (end > 0 && std::isspace(static_cast<unsigned char>(text[end - 1])))
    --end;
  text[end] = '\0';
  size_t start = 0;
  while (std::isspace(static_cast<unsigned char>(text[start])))
    ++start;
  std::memmove(text, text + start, end - start + 1);
  return text;
}

void StripQuotas(char *&text)
{
  if (text[0] == '"')
    ++text;
  const size_t length = std::strlen(text);
  if (length > 0 && text[length - 1] == '"')
    text[length - 1] = '\0';
}

std::optional<std::string> GetKeyword(const char *name, int32_t count, const char *const *list)
{
  const size_t length = std::strlen(name);
  for (int32_t i = 0; i < count; ++i) {
    const char *entry = list[i];
    if (entry != nullptr && std::strncmp(entry, name, length) == 0 && entry[length] == '=')
      return std::string(entry + length + 1);
  }
  return std::nullopt;
}

void AnsiUpperBuff(char *text, uint32_t length)
{
  for (uint32_t i = 0; i < length; ++i)
    text[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
}
