// The standardisation-file reader of the matching library: any file either
// is refused or gives a key whose standardiser fills values that fit their
// fields.
#include "common/scratch_folder.h"

#include "kora.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{

const char *const kAddresses[] = {
    "123 N MAIN ST APT 4", "123-45 main st, sw", "12B & 5TH AVE E", "", "  ,,&&  ", "UNIT"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  const std::string path = vlm_fuzz::write_scratch_file("input.stn", data, size);
  if (path.empty())
    return 0;
  KORA_LIB *lib = nullptr;
  KORA_MK *mk = nullptr;
  if (KORA_LibInit(&lib) == 0 || KORA_mkInit(lib, &mk) != KORA_OK)
    abort();
  KORA_STAN *stan = nullptr;
  if (KORA_asStanComp(path.c_str(), &stan, mk, nullptr) == KORA_OK) {
    int16_t count = 0;
    if (KORA_mkGetNumFields(mk, "input", &count) != KORA_OK || count < 1)
      __builtin_trap();
    for (const char *address : kAddresses) {
      char tokens[256];
      char classes[256];
      int16_t flag = 1;
      if (KORA_asProcStan(stan, address, tokens, classes, &flag, address) != KORA_OK)
        __builtin_trap();
      for (int16_t i = 1; i <= count; ++i) {
        char name[KORA_MAX_NAME + 1];
        int16_t length = 0;
        char value[KORA_MAX_VALUE + 1];
        if (KORA_mkGetFieldDef(mk, "input", i, name, nullptr, nullptr, &length) != KORA_OK ||
            KORA_mkGet(mk, "input", name, value) != KORA_OK ||
            std::strlen(value) > static_cast<size_t>(length))
          __builtin_trap();
      }
    }
    KORA_asCloseStan(stan);
  }
  KORA_mkClose(mk);
  KORA_LibFree(lib);
  return 0;
}
