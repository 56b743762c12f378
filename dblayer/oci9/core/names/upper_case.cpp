#include "core/names/upper_case.h"

#include "core/instance.h"

const CODEPAGE_INFO *db_names_codepage(const DB_INSTANCE *instance)
{
  const CODEPAGE *codepage = instance ? instance->init.codepage : nullptr;
  if (!codepage)
    return nullptr;
  if (codepage->convert || codepage->client.number == 0)
    return &codepage->native;
  return &codepage->client;
}

char *UPPERCASE(DB_INSTANCE *instance, char *text, int32_t size)
{
  const CODEPAGE *codepage = instance ? instance->init.codepage : nullptr;
  if (codepage && codepage->convert)
    return VLS_CpgToUpper(text, size, codepage);
  return VLS_ToUpper(text, db_names_codepage(instance));
}

char *LOWERCASE(DB_INSTANCE *instance, char *text, int32_t size, int32_t codepage_flag)
{
  const CODEPAGE *codepage = instance ? instance->init.codepage : nullptr;
  if (codepage_flag && codepage && codepage->convert)
    return VLS_CpgToLower(text, size, codepage);
  return VLS_ToLower(text, db_names_codepage(instance));
}
