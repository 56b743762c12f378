#include "qran_vocabulary.h"

#include <cctype>
#include <strings.h>

extern "C" const char *GetTranslationByTable(char *text, const QRANTranslation *table)
{
  if (text == nullptr || table == nullptr)
    return nullptr;
  text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  for (const QRANTranslation *row = table; row->key != nullptr && row->key[0] != '\0'; ++row)
    if (strcasecmp(row->key, text) == 0)
      return row->abbreviation;
  return nullptr;
}
