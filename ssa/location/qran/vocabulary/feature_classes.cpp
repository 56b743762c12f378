#include "qran_vocabulary.h"

#include <array>
#include <cctype>
#include <cstring>

namespace
{

constexpr int32_t kFeatureClassCount = 191;
constexpr int32_t kUnclassified = 190;
constexpr int32_t kFirstNonRoad = 59;

// A run of codes of one letter and major digit: minor digits first..last.
struct CodeRun {
  char letter;
  char major;
  char first_minor;
  char last_minor;
};

constexpr CodeRun kCodeRuns[] = {
    {'A', '0', '0', '8'}, {'A', '1', '0', '8'}, {'A', '2', '0', '8'}, {'A', '3', '0', '8'},
    {'A', '4', '0', '8'}, {'A', '5', '0', '3'}, {'A', '6', '0', '5'}, {'A', '7', '0', '3'},
    {'B', '0', '0', '3'}, {'B', '1', '0', '3'}, {'B', '2', '0', '3'}, {'B', '3', '0', '3'},
    {'B', '4', '0', '0'}, {'B', '5', '0', '2'}, {'C', '0', '0', '0'}, {'C', '1', '0', '0'},
    {'C', '2', '0', '0'}, {'C', '3', '0', '1'}, {'D', '0', '0', '0'}, {'D', '1', '0', '0'},
    {'D', '2', '0', '9'}, {'D', '3', '0', '7'}, {'D', '4', '0', '4'}, {'D', '5', '0', '5'},
    {'D', '6', '0', '6'}, {'D', '7', '0', '1'}, {'D', '8', '0', '5'}, {'D', '9', '0', '1'},
    {'E', '0', '0', '0'}, {'E', '1', '0', '0'}, {'E', '2', '0', '2'}, {'F', '0', '0', '0'},
    {'F', '1', '0', '5'}, {'F', '2', '0', '5'}, {'F', '3', '0', '0'}, {'F', '4', '0', '0'},
    {'F', '5', '0', '0'}, {'F', '6', '0', '0'}, {'F', '7', '0', '4'}, {'F', '8', '0', '2'},
    {'H', '0', '0', '2'}, {'H', '1', '0', '3'}, {'H', '2', '0', '2'}, {'H', '3', '0', '2'},
    {'H', '4', '0', '2'}, {'H', '5', '0', '1'}, {'H', '5', '3', '3'}, {'H', '6', '0', '0'},
    {'H', '7', '0', '5'}, {'H', '8', '0', '1'}, {'X', '0', '0', '0'},
};

using CodeText = std::array<char, 4>;

// The code texts by class number, with an empty entry behind X00.
const std::array<CodeText, kFeatureClassCount + 1> &Codes()
{
  static const auto codes = [] {
    std::array<CodeText, kFeatureClassCount + 1> built{};
    size_t index = 0;
    for (const CodeRun &run : kCodeRuns)
      for (char minor = run.first_minor; minor <= run.last_minor; ++minor)
        built[index++] = {run.letter, run.major, minor, '\0'};
    return built;
  }();
  return codes;
}

// The first class of each letter that is not A.
struct LetterStart {
  char letter;
  int32_t first;
};
constexpr LetterStart kLetterStarts[] = {{'B', 59},  {'C', 79},  {'D', 84}, {'E', 132},
                                         {'F', 137}, {'H', 162}, {'X', 190}};

} // namespace

extern "C" {

const int32_t cfcc_a_groups[9] = {0, 9, 18, 27, 36, 45, 49, 55, 59};

int32_t GetCFCC(const char *text)
{
  if (text == nullptr || text[0] == '\0' || text[1] == '\0')
    return kUnclassified;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  const auto &codes = Codes();
  if (letter == 'A') {
    for (int group = 0; group < 8; ++group) {
      if (codes[static_cast<size_t>(cfcc_a_groups[group])][1] != text[1])
        continue;
      for (int32_t i = cfcc_a_groups[group]; i < cfcc_a_groups[group + 1]; ++i)
        if (codes[static_cast<size_t>(i)][2] == text[2])
          return i;
      return kUnclassified;
    }
    return kUnclassified;
  }
  for (const LetterStart &start : kLetterStarts) {
    if (start.letter != letter)
      continue;
    for (int32_t i = start.first; codes[static_cast<size_t>(i)][0] != '\0'; ++i)
      if (codes[static_cast<size_t>(i)][1] == text[1] &&
          codes[static_cast<size_t>(i)][2] == text[2])
        return i;
    return kUnclassified;
  }
  return kUnclassified;
}

const char *GetCFCCCode(int32_t index)
{
  const bool known = index >= 0 && index < kFeatureClassCount;
  return Codes()[static_cast<size_t>(known ? index : kUnclassified)].data();
}

int CFCCIsStreet(int32_t index)
{
  return index >= 0 && index < kFirstNonRoad;
}

} // extern "C"
