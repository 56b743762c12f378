// The built-ins of phonetic codes and the spelling test: SX, ISX, RSX,
// LastWordSX, ZoneSX, Metaphone, IMetaphone and SpellSens.
#include "TableACG/builtins/builtin_functions.h"
#include "TableACG/builtins/builtin_procs.h"

#include "korageo_routines.h"

#include <algorithm>
#include <string>

namespace korageo::builtins
{
namespace
{

constexpr size_t kCodedLength = 1024;

bool letter_or_digit(char c)
{
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The Soundex code of length `n` of `capitals` into the buffer.
int32_t write_soundex(const std::string &capitals, int32_t n, void *buffer, int32_t size)
{
  if (buffer == nullptr || size < n + 1)
    return -1;
  soundex_code(capitals.c_str(), n, static_cast<char *>(buffer));
  return 0;
}

// The one text parameter of a one-text function; false for bad arguments.
bool one_text(int32_t count, char **parameters)
{
  return count >= 1 && parameters != nullptr;
}

} // namespace

int32_t SX(int32_t count, char **parameters, void *buffer, int32_t size, void *)
{
  if (count == 0)
    return write_output_column(buffer, size, "Soundex", kStringType, 4);
  if (!one_text(count, parameters))
    return -1;
  return write_soundex(folded(parameters[0], kCodedLength), 4, buffer, size);
}

int32_t ISX(int32_t count, char **parameters, void *buffer, int32_t size, void *)
{
  if (count == 0)
    return write_output_column(buffer, size, "Soundex", kIntegerType, 0);
  if (!one_text(count, parameters))
    return -1;
  const char *text = parameters[0];
  if (text == nullptr || text[0] == '\0')
    return write_integer(buffer, size, 0);
  char code[5];
  soundex_code(folded(text, kCodedLength).c_str(), 4, code);
  const int32_t value =
      1000 * (code[0] - 64) + 100 * (code[1] - 48) + 10 * (code[2] - 48) + (code[3] - 48);
  return write_integer(buffer, size, value);
}

int32_t RSX(int32_t count, char **parameters, void *buffer, int32_t size, void *)
{
  if (count == 0)
    return write_output_column(buffer, size, "RevSoundex", kStringType, 4);
  if (!one_text(count, parameters) || buffer == nullptr || size < 5)
    return -1;
  const char *text = parameters[0];
  if (text == nullptr || text[0] == '\0') {
    write_text(buffer, size, "");
    return 0;
  }
  std::string capitals = folded(text, kCodedLength);
  std::reverse(capitals.begin(), capitals.end());
  return write_soundex(capitals, 4, buffer, size);
}

int32_t LastWordSX(int32_t count, char **parameters, void *buffer, int32_t size, void *)
{
  if (count == 0)
    return write_output_column(buffer, size, "LastWordSoundex", kStringType, 4);
  if (!one_text(count, parameters) || buffer == nullptr || size < 5)
    return -1;
  const char *text = parameters[0];
  if (text == nullptr) {
    write_text(buffer, size, "");
    return 0;
  }
  // The word begins after the last character that is neither a letter nor
  // a digit and has one after it.
  const std::string whole = folded(text, std::string::npos);
  size_t start = 0;
  for (size_t i = whole.size(); i-- > 1;)
    if (letter_or_digit(whole[i]) && !letter_or_digit(whole[i - 1])) {
      start = i;
      break;
    }
  return write_soundex(whole.substr(start, kCodedLength), 4, buffer, size);
}

int32_t ZoneSX(int32_t count, char **parameters, void *buffer, int32_t size, void *)
{
  if (count == 0)
    return write_output_column(buffer, size, "ZoneSoundex", kStringType, 5);
  if (!one_text(count, parameters))
    return -1;
  const char *text = parameters[0];
  if (text != nullptr)
    while (*text == '0')
      ++text;
  return write_soundex(folded(text, 267), 5, buffer, size);
}

int32_t Metaphone(int32_t count, char **parameters, void *buffer, int32_t size, void *)
{
  if (count == 0)
    return write_output_column(buffer, size, "Metaphone", kStringType, 4);
  if (count != 1 || parameters == nullptr || buffer == nullptr || size < 5)
    return -1;
  write_text(buffer, 5, metaphone_code(parameters[0]));
  return 0;
}

int32_t IMetaphone(int32_t count, char **parameters, void *buffer, int32_t size, void *)
{
  if (count == 0)
    return write_output_column(buffer, size, "Metaphone", kIntegerType, 0);
  if (count != 1 || parameters == nullptr)
    return -1;
  int32_t value = 0;
  for (const char c : metaphone_code(parameters[0]))
    value = value * 36 + (c >= 'A' ? c - 'A' + 10 : c - '0');
  return write_integer(buffer, size, value);
}

// The property holds the address of a pointer to the generator's spelling
// threshold; without one (the evaluator's calls) the process-wide
// threshold decides.
int32_t SpellSens(int32_t count, char **parameters, void *buffer, int32_t size, void *property)
{
  if (count == 0)
    return write_output_column(buffer, size, "SpellSens", kIntegerType, 0);
  if (count < 2 || parameters == nullptr || parameters[0] == nullptr || parameters[1] == nullptr)
    return -1;
  const auto *threshold = property != nullptr ? *static_cast<int32_t *const *>(property) : nullptr;
  const int32_t apart = threshold != nullptr ? _strprox(parameters[0], parameters[1], *threshold)
                                             : strprox(parameters[0], parameters[1]);
  return write_integer(buffer, size, apart == 0 ? 1 : 0);
}

} // namespace korageo::builtins
