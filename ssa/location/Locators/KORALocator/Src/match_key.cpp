// Match keys over the matching library.
#include "Src/korageo_library.h"

#include "korageo_mkey.h"
#include "le_instance.h"
#include "le_text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

const char *const LABEL = "ssa/location/Locators/KORALocator/Src/MKey";

// The key name of a standardisation file: its name up to the first ".".
char *key_name_of(const char *file)
{
  const char *slash = std::strrchr(file, '/');
  const char *name = slash != nullptr ? slash + 1 : file;
  const std::size_t length = std::strcspn(name, ".");
  char *copy = static_cast<char *>(std::malloc(length + 1));
  if (copy != nullptr) {
    std::memcpy(copy, name, length);
    copy[length] = '\0';
  }
  return copy;
}

} // namespace

extern "C" {

int32_t MKey_init(KORA_LIB *library, MKey *key, const char *stan_file)
{
  if (key == nullptr || stan_file == nullptr)
    return -65;
  key->mk = nullptr;
  key->Name = nullptr;
  if (KORA_mkInit(library, &key->mk) != KORA_OK)
    return korageo::trace_failed_check(LABEL, __LINE__, "KORA_mkInit", LE_MKEY_INIT_FAILED,
                                       stan_file);
  key->Name = key_name_of(stan_file);
  if (key->Name == nullptr) {
    KORA_mkClose(key->mk);
    key->mk = nullptr;
    return korageo::trace_failed_check(LABEL, __LINE__, "key->Name", -12);
  }
  return 0;
}

int32_t MKey_close(MKey *key, int32_t free_handle)
{
  if (key == nullptr)
    return -65;
  if (free_handle && key->mk != nullptr) {
    KORA_mkFree(key->mk, key->Name != nullptr ? key->Name : "");
    KORA_mkClose(key->mk);
    key->mk = nullptr;
  }
  std::free(key->Name);
  key->Name = nullptr;
  return 0;
}

int32_t MKey_set_field_value(MKey *key, const char *field, const char *value)
{
  if (key == nullptr || field == nullptr || value == nullptr)
    return -65;
  char upper[256];
  std::size_t i = 0;
  for (; i < 255 && value[i] != '\0'; ++i)
    upper[i] = static_cast<char>(TOUPPER(value[i]));
  upper[i] = '\0';
  if (KORA_mkSet(key->mk, key->Name, field, upper) != KORA_OK) {
    char info[LE_ERROR_INFO_SIZE];
    std::snprintf(info, sizeof info, "%s = %s", field, upper);
    return korageo::trace_failed_check(LABEL, __LINE__, "KORA_mkSet", LE_MKEY_SET_FAILED, info);
  }
  return 0;
}

int32_t MKey_get_field_value(MKey *key, const char *field, char *buffer, int32_t size)
{
  if (buffer == nullptr || size < 1)
    return -65;
  const int16_t bounded = static_cast<int16_t>(size > INT16_MAX ? INT16_MAX : size);
  if (key == nullptr || KORA_mkGetBuf(key->mk, key->Name, field, buffer, bounded) != KORA_OK) {
    buffer[0] = '\0';
    return -1;
  }
  Trim(buffer);
  return 0;
}

int32_t MKey_reset(MKey *key)
{
  return key != nullptr && KORA_mkClear(key->mk, key->Name) == KORA_OK ? 0 : -1;
}

int32_t MKey_save_values(MKey *key, char *buffer)
{
  return key != nullptr && KORA_mkCopy(key->mk, key->Name, buffer) == KORA_OK ? 0 : -1;
}

int32_t MKey_load_values(MKey *key, const char *buffer)
{
  return key != nullptr && KORA_mkCopyFromString(key->mk, key->Name, buffer) == KORA_OK ? 0 : -1;
}

int32_t MKey_get_num_vars(MKey *key, int32_t *count)
{
  int16_t fields = 0;
  if (key == nullptr || count == nullptr ||
      KORA_mkGetNumFields(key->mk, key->Name, &fields) != KORA_OK)
    return -1;
  *count = fields;
  return 0;
}

int32_t MKey_get_var_info(MKey *key, int32_t index, char *name, int32_t *length)
{
  if (name == nullptr || length == nullptr)
    return -65;
  int16_t field_length = 0;
  if (key == nullptr || index < 0 || index >= INT16_MAX ||
      KORA_mkGetFieldDef(key->mk, key->Name, static_cast<int16_t>(index + 1), name, nullptr,
                         nullptr, &field_length) != KORA_OK) {
    name[0] = '\0';
    return -1;
  }
  *length = field_length;
  return 0;
}

int32_t MKey_output_mkey_fields(MKey *key, void **outputs, int16_t *indicators)
{
  if (key == nullptr || outputs == nullptr || indicators == nullptr)
    return -65;
  int16_t count = 0;
  if (KORA_mkGetNumFields(key->mk, key->Name, &count) != KORA_OK)
    return korageo::trace_failed_check(LABEL, __LINE__, "KORA_mkGetNumFields",
                                       LE_ERROR_GETTING_MKEY_ATTRIBUTES);
  for (int16_t i = 0; i < count; ++i) {
    if (outputs[i] == nullptr)
      continue;
    char name[KORA_MAX_NAME + 1];
    char value[KORA_MAX_VALUE + 1];
    int16_t length = 0;
    if (KORA_mkGetFieldDef(key->mk, key->Name, static_cast<int16_t>(i + 1), name, nullptr, nullptr,
                           &length) != KORA_OK ||
        KORA_mkGet(key->mk, key->Name, name, value) != KORA_OK)
      return korageo::trace_failed_check(LABEL, __LINE__, "KORA_mkGet",
                                         LE_ERROR_GETTING_MKEY_ATTRIBUTES);
    Trim(value);
    char *output = static_cast<char *>(outputs[i]);
    const std::size_t copied = strnlen(value, static_cast<std::size_t>(length));
    std::memcpy(output, value, copied);
    output[copied] = '\0';
    indicators[i] = 2;
  }
  return 0;
}

} // extern "C"
