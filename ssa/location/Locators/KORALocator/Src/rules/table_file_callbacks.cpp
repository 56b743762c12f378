// The matching library's file callbacks over in-memory rule files: each
// takes the library context first and forwards to the file operation.
#include "korageo_rule_files.h"

namespace
{

TBL_FILE *file_of(void *file)
{
  return static_cast<TBL_FILE *>(file);
}

void *open_rule(KORA_LIB *, const char *name, const char *mode)
{
  return tbl_fopen(name, mode);
}
int32_t close_rule(KORA_LIB *, void *file)
{
  return tbl_fclose(file_of(file));
}
int32_t flush_rule(KORA_LIB *, void *file)
{
  return tbl_fflush(file_of(file));
}
int32_t end_of_rule(KORA_LIB *, void *file)
{
  return tbl_feof(file_of(file));
}
int32_t seek_rule(KORA_LIB *, void *file, long offset, int whence)
{
  return tbl_fseek(file_of(file), offset, whence);
}
void rewind_rule(KORA_LIB *, void *file)
{
  tbl_rewind(file_of(file));
}
int32_t getc_rule(KORA_LIB *, void *file)
{
  return tbl_fgetc(file_of(file));
}
char *gets_rule(KORA_LIB *, char *buffer, int32_t size, void *file)
{
  return tbl_fgets(buffer, size, file_of(file));
}
size_t read_rule(KORA_LIB *, void *buffer, size_t size, size_t count, void *file)
{
  return tbl_fread(buffer, size, count, file_of(file));
}
size_t write_rule(KORA_LIB *, const void *bytes, size_t size, size_t count, void *file)
{
  return tbl_fwrite(bytes, size, count, file_of(file));
}

template <class Function> KORA_CALLBACK callback(Function function)
{
  return reinterpret_cast<KORA_CALLBACK>(function);
}

} // namespace

extern "C" int32_t tbl_install_callbacks(KORA_LIB *lib)
{
  const KORA_CALLBACK callbacks[] = {
      callback(open_rule), callback(close_rule),  callback(flush_rule), callback(end_of_rule),
      callback(seek_rule), callback(rewind_rule), callback(getc_rule),  callback(gets_rule),
      callback(read_rule), callback(write_rule),
  };
  for (int32_t code = KORA_CB_OPEN; code <= KORA_CB_WRITE; ++code) {
    const int32_t status = KORA_cbSet(lib, code, callbacks[code - KORA_CB_OPEN]);
    if (status != KORA_OK)
      return status;
  }
  return 0;
}
