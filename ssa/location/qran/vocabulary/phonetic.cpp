#include "qran_vocabulary.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace
{

constexpr size_t kTableSize = 91;

char ClassOf(char c)
{
  const auto code = static_cast<unsigned char>(c);
  return code < kTableSize ? CharacterTable[code] : '\0';
}

bool IsDigit(char c)
{
  return c >= '0' && c <= '9';
}

// The letters and digits of the text, upper-cased.
std::string Letters(const char *text)
{
  std::string kept;
  for (const char *p = text; *p != '\0'; ++p)
    if (std::isalnum(static_cast<unsigned char>(*p)))
      kept.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(*p))));
  return kept;
}

std::string LeadingDigits(const std::string &letters)
{
  size_t end = 0;
  while (end < letters.size() && IsDigit(letters[end]))
    ++end;
  return letters.substr(0, end);
}

// The key of the letters: the first kept, then each class unless it
// repeats the last character's class (digits always kept) while the key is
// shorter than `repeat_limit`.
std::string ClassKey(const std::string &letters, size_t repeat_limit)
{
  if (letters.empty())
    return {};
  if (IsDigit(letters[0]))
    return LeadingDigits(letters);
  std::string key(1, letters[0]);
  for (size_t i = 1; i < letters.size(); ++i) {
    const char k = ClassOf(letters[i]);
    if (k == ClassOf(key.back()) && !IsDigit(k) && key.size() < repeat_limit)
      continue;
    key.push_back(k);
  }
  return key;
}

char *Output(const std::string &value, char *output)
{
  std::memcpy(output, value.c_str(), value.size() + 1);
  return output;
}

std::string LongKey(const char *text)
{
  return ClassKey(Letters(text), std::string::npos);
}

std::string Normalized(const char *text)
{
  std::string kept;
  for (const char *p = text; *p != '\0'; ++p) {
    if (!std::isalnum(static_cast<unsigned char>(*p)) || (!kept.empty() && *p == kept.back()))
      continue;
    kept.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(*p))));
  }
  return kept;
}

// One pass over both texts, forwards or backwards: matches less misses.
int32_t MatchScore(const std::string &a, const std::string &b, bool forward)
{
  const auto size_a = static_cast<long>(a.size());
  const auto size_b = static_cast<long>(b.size());
  const long step = forward ? 1 : -1;
  long i = forward ? 0 : size_a - 1;
  long j = forward ? 0 : size_b - 1;
  int32_t score = 0;
  while (i >= 0 && i < size_a && j >= 0 && j < size_b) {
    if (a[static_cast<size_t>(i)] == b[static_cast<size_t>(j)]) {
      ++score;
      i += step;
      j += step;
      continue;
    }
    --score;
    const long next = j + step;
    if (next >= 0 && next < size_b && a[static_cast<size_t>(i)] == b[static_cast<size_t>(next)])
      j = next;
    else
      i += step;
  }
  return score;
}

} // namespace

extern "C" {

// Indexed by character code; digits at 48-57, letters at 65-90.
const char CharacterTable[91] = {
    0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
    0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
    0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   '0', '1', '2', '3', '4', '5', '6', '7', '8',
    '9', 0,   0,   0,   0,   0,   0,   0,   'A', 'B', 'C', 'D', 'A', 'B', 'C', 'H', 'A', 'C', 'C',
    'L', 'M', 'M', 'A', 'B', 'C', 'R', 'C', 'D', 'A', 'B', 'W', 'C', 'A', 'C',
};

const uint8_t Ct1[91] = {
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
    0,  0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 0,  0,  0,  0,  0,  0,  0,  11, 12, 13, 14,
    11, 12, 13, 15, 11, 13, 13, 16, 17, 17, 11, 12, 13, 18, 13, 14, 11, 12, 19, 13, 11, 13,
};

const char SexSortTable[91] = {
    0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
    0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
    0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   '0', '1', '2', '3', '4', '5', '6', '7', '8',
    '9', 0,   0,   0,   0,   0,   0,   0,   'A', 'G', 'K', 'S', 'B', 'H', 'L', 'U', 'C', 'M', 'N',
    'V', 'W', 'X', 'D', 'I', 'O', 'Y', 'P', 'T', 'E', 'J', 'Z', 'Q', 'F', 'R',
};

const char Ct2[20] = {'\0', '0', '1', '2', '3', '4', '5', '6', '7', '8',
                      '9',  'A', 'B', 'C', 'D', 'H', 'L', 'M', 'R', 'W'};

char *Soundex(const char *text, char *output)
{
  const std::string letters = Letters(text);
  std::string key = ClassKey(letters, 5);
  if (!key.empty() && !IsDigit(key[0]) && letters.size() >= 7 && key.size() > 6) {
    key[5] = ClassOf(letters.back());
    key.resize(6);
  }
  return Output(key, output);
}

char *LongSoundex(const char *text, char *output)
{
  return Output(LongKey(text), output);
}

char *Normalize(const char *text, char *output)
{
  return Output(Normalized(text), output);
}

int32_t GetMatchCoeff(const char *first, const char *second)
{
  const std::string a = Normalized(first);
  const std::string b = Normalized(second);
  const auto longest = static_cast<int32_t>(std::max(a.size(), b.size()));
  if (a.empty() || b.empty())
    return 0;
  const int32_t forward = MatchScore(a, b, true);
  const int32_t forward_coefficient = forward > 0 ? forward * 85 / longest : 0;
  const int32_t backward_coefficient = MatchScore(a, b, false) * 85 / longest;
  const int32_t best = std::max(forward_coefficient, backward_coefficient);
  return best > 0 ? best : 0;
}

int SoundexCompFunc(const char *first, const char *second)
{
  return std::strcmp(LongKey(first).c_str(), LongKey(second).c_str());
}

int SoundexSortFunc(const char *first, const char *second)
{
  const int by_key = SoundexCompFunc(first, second);
  return by_key != 0 ? by_key : std::strcmp(first, second);
}

int SoundexSortPointerFunc(const void *first, const void *second)
{
  return SoundexSortFunc(*static_cast<const char *const *>(first),
                         *static_cast<const char *const *>(second));
}

} // extern "C"
