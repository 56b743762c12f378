// Seeds of the address locator's text readers: RD list values, names for
// Soundex, addresses with connectors and reverse templates.
#include "common/seed_corpus.h"

#include <string>

VLM_FUZZ_SEEDS(fuzz_korageo_reference_texts)
{
  int n = 0;
  const auto add = [&](char reader, const std::string &text) {
    seeds.add("seed-" + std::to_string(n++), std::string(1, reader) + text);
  };
  for (const char *value : {"STREETS_T,\"Street segments\"", "STNAME,text,Y,TRUE ; comment\r\n",
                            "CODE,text,Y,SX(STNAME, 1, 2)", "Zeta", ",,,"})
    add('\0', value);
  for (const char *name : {"Robert", "Tymczak", "12 Main", "  o'hara", "\xC9mile", ""})
    add('\1', name);
  for (const char *address : {"MAIN ST AND OAK AVE", "ANDERSON ST", "AND MAIN", "MAIN&OAK",
                              "1ST AT 2ND", "  MAIN ST AND  "})
    add('\2', address);
  for (const char *format : {"{FL} %STNAME% %STTYPE%", "%NOPE%[%Pre \\STNAME\\ Post%]",
                             "{\\TL\\ block}", "%unterminated", "{FR"})
    add('\3', std::string("\1\36") + format);
}
