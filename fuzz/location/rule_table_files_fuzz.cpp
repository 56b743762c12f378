// Rule files served from memory, as the rule table hands them over: the
// bytes are written into an in-memory file, read back as lines and by
// bytes, and read by the matching library's standardisation-file reader
// through the file callbacks.
#include "korageo_rule_files.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{

TBL_FILE *g_served = nullptr;

// Opens the file the input was written into; the library closes it.
void *open_served(KORA_LIB *, const char *, const char *)
{
  TBL_FILE *file = g_served;
  g_served = nullptr;
  return file;
}

TBL_FILE *file_of(const uint8_t *data, size_t size)
{
  TBL_FILE *file = tbl_fcreate();
  if (file == nullptr)
    abort();
  if (tbl_fwrite(data, 1, size, file) != size)
    abort();
  tbl_rewind(file);
  return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size > 1 << 16)
    return 0;
  TBL_FILE *file = file_of(data, size);
  char line[64];
  int32_t lines = 0;
  while (tbl_fgets(line, sizeof line, file) != nullptr) {
    if (std::strlen(line) > sizeof line - 1)
      __builtin_trap();
    ++lines;
  }
  if (tbl_feof(file) != 1 || (size > 0 && lines == 0))
    __builtin_trap();
  if (size > 0 && (tbl_fseek(file, 1, 2) != 0 || tbl_fgetc(file) != data[size - 1]))
    __builtin_trap();
  tbl_fclose(file);

  KORA_LIB *lib = nullptr;
  KORA_MK *mk = nullptr;
  if (KORA_LibInit(&lib) == 0 || tbl_install_callbacks(lib) != 0 ||
      KORA_cbSet(lib, KORA_CB_OPEN, reinterpret_cast<KORA_CALLBACK>(open_served)) != 0 ||
      KORA_mkInit(lib, &mk) != KORA_OK)
    abort();
  g_served = file_of(data, size);
  KORA_STAN *stan = nullptr;
  if (KORA_asStanComp("rule.stn", &stan, mk, nullptr) == KORA_OK)
    KORA_asCloseStan(stan);
  tbl_fclose(g_served); // when the library did not open it
  g_served = nullptr;
  KORA_mkClose(mk);
  KORA_LibFree(lib);
  return 0;
}
