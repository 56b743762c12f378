// Case-insensitive comparison and search, trimming and path joining.
#include "kpproj.h"

#include <cctype>
#include <cstring>

namespace
{

int upper(unsigned char c)
{
  return std::toupper(c);
}

bool is_blank(char c)
{
  return c == '\t' || c == '\r' || c == '\n' || c == '\b' || c == ' ';
}

} // namespace

extern "C" int kp_strcmp_ci(const char *a, const char *b)
{
  for (;; ++a, ++b) {
    const unsigned char ua = static_cast<unsigned char>(upper(static_cast<unsigned char>(*a)));
    const unsigned char ub = static_cast<unsigned char>(upper(static_cast<unsigned char>(*b)));
    if (ua != ub)
      return ua < ub ? -1 : 1;
    if (ua == '\0')
      return 0;
  }
}

extern "C" char *kp_strchr_ci(const char *s, int c)
{
  const int wanted = (c >= -128 && c <= 255) ? upper(static_cast<unsigned char>(c)) : c;
  for (;; ++s) {
    if (upper(static_cast<unsigned char>(*s)) == wanted)
      return const_cast<char *>(s);
    if (*s == '\0')
      return nullptr;
  }
}

extern "C" char *kp_strstr_ci(const char *haystack, const char *needle)
{
  if (*needle == '\0')
    return const_cast<char *>(haystack);
  for (; *haystack != '\0'; ++haystack) {
    const char *h = haystack;
    const char *n = needle;
    while (*n != '\0' &&
           upper(static_cast<unsigned char>(*h)) == upper(static_cast<unsigned char>(*n))) {
      ++h;
      ++n;
    }
    if (*n == '\0')
      return const_cast<char *>(haystack);
  }
  return nullptr;
}

extern "C" char *kp_trimstring(char *s)
{
  size_t begin = 0;
  while (is_blank(s[begin]))
    ++begin;
  size_t end = std::strlen(s);
  while (end > begin && is_blank(s[end - 1]))
    --end;
  std::memmove(s, s + begin, end - begin);
  s[end - begin] = '\0';
  return s;
}

extern "C" char *kp_pathcat(char *path, const char *component)
{
  const size_t length = std::strlen(path);
  if (length == 0 || path[length - 1] != '/')
    std::strcat(path, "/");
  std::strcat(path, component);
  return path;
}
