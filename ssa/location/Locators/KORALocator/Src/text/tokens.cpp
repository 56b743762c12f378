// Line tokens.
#include "korageo_routines.h"

#include <cstring>

extern "C" {

const char *find_tok(const char *text, const char *delimiters)
{
  return text + std::strcspn(text, delimiters);
}

int32_t get_tokens(char *line, int32_t count, const char *delimiters, char comment, char **tokens,
                   int32_t *number)
{
  static char empty[] = "";
  if (line == nullptr || delimiters == nullptr || tokens == nullptr || number == nullptr ||
      count < 1)
    return -65;
  if (comment != '\0') {
    char *mark = std::strchr(line, comment);
    if (mark != nullptr)
      *mark = '\0';
  }
  std::size_t end = std::strlen(line);
  while (end > 0 && (line[end - 1] == '\n' || line[end - 1] == '\r'))
    line[--end] = '\0';
  int32_t taken = 0;
  char *at = line;
  while (taken < count - 1) {
    at += std::strspn(at, delimiters);
    if (*at == '\0')
      break;
    tokens[taken++] = at;
    at = const_cast<char *>(find_tok(at, delimiters));
    if (*at == '\0')
      break;
    *at++ = '\0';
  }
  // The rest of the line after the last of count - 1 tokens is one more.
  if (taken == count - 1) {
    at += std::strspn(at, delimiters);
    if (*at != '\0')
      tokens[taken++] = at;
  }
  *number = taken;
  for (int32_t i = taken; i < count; ++i)
    tokens[i] = empty;
  return 0;
}

} // extern "C"
