// Seeds of the location engine's text readers: tokenizer lines with their
// characters, identifiers written by the engine, and texts with variables.
#include "common/seed_corpus.h"

#include "le_guid.h"

#include <string>

VLM_FUZZ_SEEDS(fuzz_geocodecore_texts)
{
  const struct {
    const char *name;
    const char *characters; // separator, quotes, escape, stop, trim
    const char *text;
  } lines[] = {
      {"quoted", ",\"\"\\# ", "a,\"b,c\",d"},
      {"nested", ",()\\# ", "(a(b)c), d ,e"},
      {"escaped", ";''\\# ", "a\\;b;'c;d'#rest"},
      {"trimmed", "|\0\0\0\0 ", "  a | b  |c"},
  };
  for (const auto &line : lines) {
    std::string bytes(1, '\0');
    bytes.append(line.characters, 6);
    bytes += line.text;
    seeds.add(std::string("tokenize-") + line.name, bytes);
  }
  const GUID *guids[] = {&IID_IUnknown, &IID_ILocate, &LE_ENV_CONNECTION};
  int n = 0;
  for (const GUID *guid : guids) {
    char text[LE_GUID_TEXT_LENGTH + 1];
    CO_convert_guid_to_string(text, guid);
    seeds.add("guid-" + std::to_string(n++), std::string("\x01") + text);
  }
  seeds.add("guid-lower", std::string("\x01{daf80da7-78c2-11d2-aac6-00c04fa379e3}"));
  for (const char *text : {"$HOME/etc/x", "${HOME}\\etc", "$ cost", "${unclosed", "$A$B_1/${C}"})
    seeds.add(std::string("expand-") + std::to_string(n++),
              std::string("\x02") + std::string(1, '\x40') + text);
}
