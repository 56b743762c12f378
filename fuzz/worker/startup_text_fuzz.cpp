// The worker's database text (argument 3 from the listener or the client)
// split into database text and message language, and the language's file
// name parts checked.
#include <cstddef>
#include <cstdint>
#include <string>

#include "main/svr_startup_args.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  const std::string text(reinterpret_cast<const char *>(data), size);
  const std::string first = text.substr(0, text.find('\0'));
  SV_DatabaseText split = SV_split_database_text(first.c_str());
  SV_MessageLanguage language = SV_message_language(split.language, "WE8ISO8859P1");
  SV_plain_name(language.language);
  SV_plain_name(language.codeset);
  return 0;
}
