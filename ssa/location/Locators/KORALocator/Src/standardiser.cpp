// Standardisers over the matching library.
#include "Src/korageo_library.h"
#include "Src/rule_names.h"

#include "korageo_mkey.h"
#include "le_instance.h"

namespace
{

const char *const LABEL = "ssa/location/Locators/KORALocator/Src/Stan";

} // namespace

extern "C" {

int32_t Stan_init(KORA_LIB *library, KORA_STAN **handle, MKey *key, const char *stan_file)
{
  (void)library;
  if (handle == nullptr || key == nullptr || !korageo::is_bare_file_name(stan_file))
    return korageo::trace_failed_check(LABEL, __LINE__, "Stan_init arguments", LE_STAN_INIT_FAILED,
                                       stan_file != nullptr ? stan_file : "");
  *handle = nullptr;
  int16_t ignored = 0;
  if (KORA_asStanComp(stan_file, handle, key->mk, &ignored) != KORA_OK || *handle == nullptr)
    return korageo::trace_failed_check(LABEL, __LINE__, "KORA_asStanComp", LE_STAN_INIT_FAILED,
                                       stan_file);
  if (KORA_asSetNewFormats(*handle) != KORA_OK) {
    KORA_asCloseStan(*handle);
    *handle = nullptr;
    return korageo::trace_failed_check(LABEL, __LINE__, "KORA_asSetNewFormats", LE_STAN_INIT_FAILED,
                                       stan_file);
  }
  return 0;
}

int32_t Stan_standardize(KORA_STAN *handle, MKey *key, const char *address)
{
  (void)key;
  char tokens[256];
  char classes[256];
  int16_t flag = 1;
  if (address == nullptr ||
      KORA_asProcStan(handle, address, tokens, classes, &flag, address) != KORA_OK)
    return korageo::trace_failed_check(LABEL, __LINE__, "KORA_asProcStan", LE_STAN_PROC_FAILED,
                                       address != nullptr ? address : "");
  return 0;
}

int32_t Stan_close(KORA_STAN **handle)
{
  if (handle == nullptr)
    return 0;
  if (*handle != nullptr)
    KORA_asCloseStan(*handle);
  *handle = nullptr;
  return 0;
}

} // extern "C"
