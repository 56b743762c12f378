// Feeds arbitrary texts to the street library's readers of address words:
// the input is cut at NUL bytes into texts, and each text goes through the
// direction, street-type, feature-class, zone-class and state lookups, the
// phonetic keys and normal form, and is compared with the next text.
#include "qran_vocabulary.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  // Address words are short; long inputs only slow the run down.
  if (size > 1024)
    return 0;
  std::vector<std::string> texts(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      texts.emplace_back();
    else
      texts.back().push_back(static_cast<char>(data[i]));
  }
  for (size_t i = 0; i < texts.size(); ++i) {
    std::string text = texts[i];
    std::string output(text.size() + 1, '\0');
    GetDirection(text.c_str());
    GetDirectionTIGER(text.c_str());
    GetStreetType(text.c_str());
    GetStreetTypeTIGERAbbr(text.c_str());
    GetCFCC(text.c_str());
    GetZoneCC(text.c_str());
    StateIsAbbreviation(text.c_str());
    GetStateFIPS(text.c_str());
    Soundex(text.c_str(), output.data());
    LongSoundex(text.c_str(), output.data());
    Normalize(text.c_str(), output.data());
    GetTranslationByTable(text.data(), UnitTypeTransTable);
    const std::string &next = texts[(i + 1) % texts.size()];
    GetMatchCoeff(text.c_str(), next.c_str());
    SoundexSortFunc(text.c_str(), next.c_str());
  }
  return 0;
}
