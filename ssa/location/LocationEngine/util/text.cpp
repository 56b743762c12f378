// Trimming, unquoting, copying and ASCII case-insensitive comparison.
#include "le_text.h"

#include <cctype>
#include <cstring>

namespace
{

bool is_blank(char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

// Rows of 16 codes; 97 to 122 ("a" to "z") hold 65 to 90.
// clang-format off
extern "C" const int32_t ASCII_UPPER[128] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
    16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
    32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47,
    48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63,
    64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79,
    80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95,
    96, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79,
    80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 123, 124, 125, 126, 127,
};
// clang-format on

extern "C" char *Trim(char *text)
{
  if (text == nullptr)
    return nullptr;
  size_t end = strlen(text);
  while (end > 0 && is_blank(text[end - 1]))
    --end;
  size_t start = 0;
  while (start < end && is_blank(text[start]))
    ++start;
  memmove(text, text + start, end - start);
  text[end - start] = '\0';
  return text;
}

extern "C" char *Unquote(char *text, char quote)
{
  if (text == nullptr)
    return nullptr;
  const size_t length = strlen(text);
  if (length >= 2 && text[0] == quote && text[length - 1] == quote) {
    memmove(text, text + 1, length - 2);
    text[length - 2] = '\0';
  }
  return text;
}

extern "C" char *estrcpy(char *target, const char *source)
{
  const size_t length = strlen(source);
  memcpy(target, source, length + 1);
  return target + length;
}

extern "C" int32_t TOUPPER(int32_t c)
{
  if (c >= 0 && c < 128)
    return ASCII_UPPER[c];
  if (c >= 128 && c <= 255)
    return toupper(c);
  if (c >= -128 && c < 0) {
    // A signed character: upper-cased as its unsigned byte, answered signed.
    const int upper = toupper(c + 256);
    return upper >= 128 ? upper - 256 : upper;
  }
  return c;
}

extern "C" int32_t STRICMP(const char *a, const char *b)
{
  if (a == nullptr)
    a = "";
  if (b == nullptr)
    b = "";
  for (;; ++a, ++b) {
    const int32_t difference = TOUPPER(*a) - TOUPPER(*b);
    if (difference != 0 || *a == '\0')
      return difference;
  }
}
