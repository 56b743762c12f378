// Phonetic codes: the byte folding, Soundex with digits copied after the
// first one, and Metaphone.
#include "TableACG/builtins/builtin_functions.h"

#include <cstring>
#include <string_view>

namespace korageo
{
namespace
{

int soundex_class(unsigned char c)
{
  switch (c) {
  case 'B':
  case 'F':
  case 'P':
  case 'V':
    return 1;
  case 'C':
  case 'G':
  case 'J':
  case 'K':
  case 'Q':
  case 'S':
  case 'X':
  case 'Z':
    return 2;
  case 'D':
  case 'T':
    return 3;
  case 'L':
    return 4;
  case 'M':
  case 'N':
    return 5;
  case 'R':
    return 6;
  case 'A':
  case 'E':
  case 'H':
  case 'I':
  case 'O':
  case 'U':
  case 'W':
  case 'Y':
    return 7;
  default:
    return 8;
  }
}

bool letter_or_digit(unsigned char c)
{
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool vowel(char c)
{
  return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U';
}

bool front_vowel(char c)
{
  return c == 'E' || c == 'I' || c == 'Y';
}

// A letter that is not a vowel; the blank outside the word is none.
bool consonant(char c)
{
  return c >= 'A' && c <= 'Z' && !vowel(c);
}

// The word's letters in capitals with its initial pairs and final S
// reduced.
std::string metaphone_word(const char *text)
{
  std::string word;
  for (const char *c = text; *c != '\0'; ++c) {
    const unsigned char capital = to_roman_capital(static_cast<unsigned char>(*c));
    if (capital >= 'A' && capital <= 'Z')
      word += static_cast<char>(capital);
  }
  const std::string_view start(word.data(), word.size() < 2 ? word.size() : 2);
  if (start == "AE" || start == "GN" || start == "KN" || start == "PN" || start == "WR")
    word.erase(0, 1);
  if (!word.empty() && word[0] == 'X')
    word[0] = 'S';
  if (word.size() >= 2 && word[0] == 'W' && word[1] == 'H')
    word.erase(1, 1);
  if (!word.empty() && word.back() == 'S')
    word.pop_back();
  return word;
}

} // namespace

unsigned char to_roman_capital(unsigned char b)
{
  if (b >= 'a' && b <= 'z')
    return static_cast<unsigned char>(b - 'a' + 'A');
  switch (b) {
  case 0x8A:
  case 0x9A:
  case 0xDF:
    return 'S';
  case 0x8C:
  case 0x9C:
    return 'O';
  case 0x8E:
  case 0x9E:
    return 'Z';
  case 0x9F:
  case 0xDD:
  case 0xFD:
  case 0xFF:
    return 'Y';
  case 0xC7:
  case 0xE7:
    return 'C';
  case 0xD0:
  case 0xF0:
    return 'D';
  case 0xD1:
  case 0xF1:
    return 'N';
  case 0xD8:
  case 0xF8:
    return 'O';
  case 0xDE:
  case 0xFE:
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

std::string metaphone_code(const char *text)
{
  std::string code;
  if (text == nullptr)
    return code;
  const std::string word = metaphone_word(text);
  const size_t length = word.size();
  const auto at = [&](size_t i) { return i < length ? word[i] : ' '; };
  for (size_t i = 0; i < length && code.size() < 4; ++i) {
    const char letter = word[i];
    const char previous = i > 0 ? word[i - 1] : ' ';
    const char next = at(i + 1);
    const char after = at(i + 2);
    if (vowel(letter)) {
      if (i == 0)
        code += letter;
      continue;
    }
    if (letter == next)
      continue;
    switch (letter) {
    case 'B':
      if (!(i + 1 == length && previous == 'M'))
        code += 'B';
      break;
    case 'C':
      if (i >= 2 && previous == 'S' && front_vowel(next))
        break;
      if (i > 0 && next == 'I' && after == 'A')
        code += 'X';
      else if (front_vowel(next))
        code += 'S';
      else if (next == 'H')
        code += (i == 0 && consonant(after)) || (i >= 2 && previous == 'S') ? 'K' : 'X';
      else
        code += previous == 'C' ? 'C' : 'K';
      break;
    case 'D':
      code += next == 'G' && front_vowel(after) ? 'J' : 'T';
      break;
    case 'G':
      if (next == 'H' && i + 2 < length && !vowel(after))
        break;
      if (next == 'N' && (i + 2 == length || std::string_view(word).substr(i + 1) == "NED"))
        break;
      if (previous == 'D' && front_vowel(next))
        break;
      code += front_vowel(next) && previous != 'G' ? 'J' : 'K';
      break;
    case 'H':
      if (previous == 'C' || previous == 'S' || previous == 'P' || previous == 'T' ||
          previous == 'G')
        break;
      if (vowel(previous) && !vowel(next))
        break;
      code += 'H';
      break;
    case 'K':
      if (previous != 'C')
        code += 'K';
      break;
    case 'P':
      code += next == 'H' ? 'F' : 'P';
      break;
    case 'Q':
      code += 'K';
      break;
    case 'S':
      code += next == 'H' || (i >= 2 && next == 'I' && (after == 'O' || after == 'A')) ? 'X' : 'S';
      break;
    case 'T':
      if (i >= 2 && next == 'I' && (after == 'O' || after == 'A'))
        code += 'X';
      else if (next == 'H')
        code += i == 0 && consonant(after) ? 'T' : '0';
      else if (!(next == 'C' && after == 'H'))
        code += 'T';
      break;
    case 'V':
      code += 'F';
      break;
    case 'W':
    case 'Y':
      if (vowel(next))
        code += letter;
      break;
    case 'X':
      code += "KS";
      break;
    case 'Z':
      code += 'S';
      break;
    default:
      code += letter;
      break;
    }
  }
  return code;
}

} // namespace korageo
