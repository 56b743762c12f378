// String arrays, the administration banner and the administration
// database name.
#include "vlm_record_checks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" VL_ERROR_CODE VLS_allocate_string_array(char ***cell, int32_t count, int32_t width)
{
  if (cell == nullptr)
    return -65;
  if (count < 1 || width < 1)
    return -66;
  const size_t rows = static_cast<size_t>(count);
  const size_t row_size = static_cast<size_t>(width);
  void *block = std::calloc(1, rows * sizeof(char *) + rows * row_size);
  if (block == nullptr)
    return -1;
  auto **pointers = static_cast<char **>(block);
  char *strings = reinterpret_cast<char *>(pointers + rows);
  for (size_t i = 0; i < rows; ++i)
    pointers[i] = strings + i * row_size;
  *cell = pointers;
  return 0;
}

extern "C" void VLS_print_banner(FILE *stream, const char *edition, const char *utility)
{
  static constexpr const char *kRelease = "9.1";
  std::fputc('\n', stream);
  if (edition != nullptr)
    std::fprintf(stream, "Velmor %s %s\n", kRelease, edition);
  else
    std::fprintf(stream, "Velmor %s \n", kRelease);
  std::fprintf(stream, "%s \t Administration Utility\n", utility);
  std::fprintf(stream, "%s\n", "-----------------------------------------------------");
}

extern "C" VL_ERROR_CODE VLS_GetAdmnDatabase(int32_t, int32_t flag, const char *dbms_name,
                                             char *result)
{
  if (dbms_name == nullptr || flag == 0)
    return -1;
  const char *name = "vlm";
  if (std::strcmp(dbms_name, "SQLSERVER") != 0) {
    const char *setting = std::getenv("VLM_DATABASE");
    if (setting != nullptr)
      name = setting;
  }
  std::strncpy(result, name, VLS_ADMIN_DATABASE_SIZE - 1);
  result[VLS_ADMIN_DATABASE_SIZE - 1] = '\0';
  return 0;
}
