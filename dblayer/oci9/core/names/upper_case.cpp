#include "core/names/upper_case.h"

#include "core/instance.h"
#include "vlm_codepage.h"

char *UPPERCASE(DB_INSTANCE *instance, char *text, int32_t size)
{
  return VLS_CpgToUpper(text, size, instance ? instance->init.codepage : nullptr);
}
