// In-memory rule files over the database's geocoding rule table.
#include "Src/korageo_library.h"

#include "korageo_rule_files.h"
#include "le_instance.h"
#include "le_status.h"
#include "vlm_connection.h"
#include "vlm_geocoding_api.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace
{

const char *const LABEL = "ssa/location/Locators/KORALocator/Src/TableFiles";

// Grows the content to hold `needed` bytes: the larger of that and twice
// the capacity. False when memory runs out (the file unchanged).
bool reserve(TBL_FILE *file, int64_t needed)
{
  if (needed <= file->capacity)
    return true;
  int64_t capacity = 2 * static_cast<int64_t>(file->capacity);
  if (capacity < needed)
    capacity = needed;
  if (capacity > std::numeric_limits<int32_t>::max())
    return false;
  auto *grown =
      static_cast<unsigned char *>(std::realloc(file->data, static_cast<size_t>(capacity)));
  if (grown == nullptr)
    return false;
  std::memset(grown + file->capacity, 0, static_cast<size_t>(capacity - file->capacity));
  file->data = grown;
  file->capacity = static_cast<int32_t>(capacity);
  return true;
}

// A rule-table status: the table has no row of the name.
constexpr int32_t RULE_NOT_FOUND = -362;

// Where the rule table's writer puts a rule: the file, and the largest
// object the connection takes.
struct RuleSink {
  TBL_FILE *file;
  int32_t limit;
};

// The writer handed to the rule table: a rule larger than the connection's
// large-object limit is refused before the content grows.
size_t write_rule(const void *bytes, size_t size, size_t count, FILE *target)
{
  auto *sink = reinterpret_cast<RuleSink *>(target);
  if (size != 0 && sink->limit > 0 && count > static_cast<size_t>(sink->limit) / size)
    return 0;
  return tbl_fwrite(bytes, size, count, sink->file);
}

} // namespace

extern "C" {

TBL_FILE *tbl_fcreate(void)
{
  auto *file = static_cast<TBL_FILE *>(std::calloc(1, sizeof(TBL_FILE)));
  if (file != nullptr)
    file->data = static_cast<unsigned char *>(std::calloc(1, TBL_FILE_CAPACITY));
  if (file == nullptr || file->data == nullptr) {
    std::free(file);
    korageo::trace_failed_check(LABEL, __LINE__, "tbl_fcreate", -12);
    return nullptr;
  }
  file->tag = TBL_FILE_TAG;
  file->capacity = TBL_FILE_CAPACITY;
  return file;
}

TBL_FILE *tbl_fopen(const char *name, const char *mode)
{
  (void)mode;
  LE_INSTANCE *instance = nullptr;
  int32_t status = LE_find_active_instance(&instance);
  if (status != 0) {
    korageo::trace_failed_call(LABEL, __LINE__, "LE_find_active_instance", status);
    return nullptr;
  }
  void *connection = nullptr;
  status = LE_get_instance_attr(instance, &LE_ENV_CONNECTION, &connection);
  if (status != 0 || connection == nullptr) {
    korageo::trace_failed_call(LABEL, __LINE__, "LE_get_instance_attr(LE_ENV_CONNECTION)", -1);
    return nullptr;
  }
  TBL_FILE *file = tbl_fcreate();
  if (file == nullptr)
    return nullptr;
  auto *handle = static_cast<VL_CONNECTION *>(connection);
  RuleSink sink{file, handle->max_blob_size};
  status = VLS_connection_export_gcdrule_file_proc(handle, name, write_rule,
                                                   reinterpret_cast<FILE *>(&sink));
  if (status == 0) {
    file->position = 0;
    return file;
  }
  tbl_fclose(file);
  if (status == RULE_NOT_FOUND) {
    LE_instance_clean_errors(instance);
    korageo::trace_failed_check(LABEL, __LINE__, "VLS_connection_export_gcdrule_file_proc",
                                LE_GCDRULE_NOT_FOUND, name);
  } else {
    korageo::trace_failed_call(LABEL, __LINE__, "VLS_connection_export_gcdrule_file_proc", status);
  }
  return nullptr;
}

int32_t tbl_fclose(TBL_FILE *file)
{
  if (file == nullptr)
    return -1;
  std::free(file->data);
  std::free(file);
  return 0;
}

int32_t tbl_fflush(TBL_FILE *file)
{
  (void)file;
  return 0;
}

int32_t tbl_feof(TBL_FILE *file)
{
  return file == nullptr || file->position >= file->length ? 1 : 0;
}

int32_t tbl_fseek(TBL_FILE *file, long offset, int32_t whence)
{
  if (file == nullptr)
    return -1;
  int64_t target;
  switch (whence) {
  case 0:
    target = offset;
    break;
  case 1:
    target = static_cast<int64_t>(file->position) + offset;
    break;
  case 2:
    target = static_cast<int64_t>(file->length) - offset;
    break;
  default:
    return -1;
  }
  if (target < 0 || target > static_cast<int64_t>(file->length) - 1)
    return -1;
  file->position = static_cast<int32_t>(target);
  return 0;
}

void tbl_rewind(TBL_FILE *file)
{
  if (file != nullptr)
    file->position = 0;
}

int32_t tbl_fgetc(TBL_FILE *file)
{
  if (file == nullptr || file->position >= file->length)
    return -1;
  return file->data[file->position++];
}

char *tbl_fgets(char *buffer, int32_t size, TBL_FILE *file)
{
  if (file == nullptr || buffer == nullptr || size < 1 || file->position >= file->length)
    return nullptr;
  const unsigned char *start = file->data + file->position;
  const int32_t left = file->length - file->position;
  const auto *feed =
      static_cast<const unsigned char *>(std::memchr(start, '\n', static_cast<size_t>(left)));
  const int32_t line = feed != nullptr ? static_cast<int32_t>(feed - start) + 1 : left;
  file->position += line;
  int32_t copied = line < size - 1 ? line : size - 1;
  std::memcpy(buffer, start, static_cast<size_t>(copied));
  if (copied >= 2 && buffer[copied - 2] == '\r' && buffer[copied - 1] == '\n') {
    buffer[copied - 2] = '\n';
    --copied;
  }
  buffer[copied] = '\0';
  return buffer;
}

size_t tbl_fread(void *buffer, size_t size, size_t count, TBL_FILE *file)
{
  if (file == nullptr || buffer == nullptr || size == 0 || file->position >= file->length)
    return 0;
  const size_t left = static_cast<size_t>(file->length - file->position);
  const size_t wanted = count > left / size ? left / size : count;
  std::memcpy(buffer, file->data + file->position, wanted * size);
  file->position += static_cast<int32_t>(wanted * size);
  return wanted;
}

size_t tbl_fwrite(const void *bytes, size_t size, size_t count, TBL_FILE *file)
{
  if (file == nullptr || bytes == nullptr)
    return 0;
  if (size != 0 && count > static_cast<size_t>(std::numeric_limits<int32_t>::max()) / size)
    return 0;
  const int64_t n = static_cast<int64_t>(size * count);
  const int64_t end = static_cast<int64_t>(file->position) + n;
  if (end > std::numeric_limits<int32_t>::max() || !reserve(file, end))
    return 0;
  if (end > file->length)
    file->length = static_cast<int32_t>(end);
  std::memcpy(file->data + file->position, bytes, static_cast<size_t>(n));
  file->position = static_cast<int32_t>(end);
  return count;
}

int32_t tbl_fprintf(TBL_FILE *file, const char *format, ...)
{
  (void)file;
  (void)format;
  return 0;
}

} // extern "C"
