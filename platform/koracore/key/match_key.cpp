// Match keys: named sets of fields with their values.
#include "key/kora_key.h"

#include <algorithm>
#include <cstring>

namespace kora
{

int16_t role_of_word(const std::string &word)
{
  static const char *const kWords[] = {"HOUSE",  "PREDIR",   "NAME",    "TYPE",
                                       "SUFDIR", "UNITTYPE", "UNITNUM", "ZONE"};
  std::string base = upper(word);
  int16_t second = 0;
  if (!base.empty() && base.back() == '2') {
    base.pop_back();
    second = kSecondStreet;
  }
  for (int16_t i = 0; i < 8; ++i)
    if (base == kWords[i])
      return static_cast<int16_t>(i + 1 + second);
  return 0;
}

KeyField *KeyDef::find(const char *field)
{
  if (field == nullptr)
    return nullptr;
  for (KeyField &candidate : fields)
    if (equal_ignoring_case(candidate.name, field))
      return &candidate;
  return nullptr;
}

const KeyField *KeyDef::find(const char *field) const
{
  return const_cast<KeyDef *>(this)->find(field);
}

KeyField *KeyDef::find_role(int16_t role)
{
  for (KeyField &candidate : fields)
    if (candidate.role == role)
      return &candidate;
  return nullptr;
}

std::string key_name_of_file(const char *file)
{
  std::string name(file);
  const std::size_t slash = name.find_last_of('/');
  if (slash != std::string::npos)
    name.erase(0, slash + 1);
  const std::size_t dot = name.find('.');
  if (dot != std::string::npos)
    name.erase(dot);
  return name;
}

} // namespace kora

kora::KeyDef *KORA_MK::find(const char *key)
{
  if (key == nullptr)
    return nullptr;
  for (kora::KeyDef &candidate : keys)
    if (kora::equal_ignoring_case(candidate.name, key))
      return &candidate;
  return nullptr;
}

namespace
{

int32_t find_field(KORA_MK *mk, const char *key, const char *field, kora::KeyField **out)
{
  if (mk == nullptr || key == nullptr || field == nullptr)
    return KORA_ERR_ARGUMENT;
  kora::KeyDef *def = mk->find(key);
  if (def == nullptr)
    return KORA_ERR_UNKNOWN_KEY;
  *out = def->find(field);
  return *out != nullptr ? KORA_OK : KORA_ERR_UNKNOWN_FIELD;
}

int32_t find_key(KORA_MK *mk, const char *key, kora::KeyDef **out)
{
  if (mk == nullptr || key == nullptr)
    return KORA_ERR_ARGUMENT;
  *out = mk->find(key);
  return *out != nullptr ? KORA_OK : KORA_ERR_UNKNOWN_KEY;
}

} // namespace

extern "C" {

int32_t KORA_mkInit(KORA_LIB *lib, KORA_MK **mk)
{
  if (lib == nullptr || mk == nullptr)
    return KORA_ERR_ARGUMENT;
  *mk = kora::make<KORA_MK>(lib, lib);
  return *mk != nullptr ? KORA_OK : KORA_ERR_MEMORY;
}

int32_t KORA_mkClose(KORA_MK *mk)
{
  if (mk == nullptr)
    return KORA_ERR_ARGUMENT;
  kora::destroy(mk->lib, mk);
  return KORA_OK;
}

int32_t KORA_mkFree(KORA_MK *mk, const char *key)
{
  kora::KeyDef *def = nullptr;
  const int32_t status = find_key(mk, key, &def);
  if (status != KORA_OK)
    return status;
  mk->keys.erase(mk->keys.begin() + (def - mk->keys.data()));
  return KORA_OK;
}

int32_t KORA_mkClear(KORA_MK *mk, const char *key)
{
  kora::KeyDef *def = nullptr;
  const int32_t status = find_key(mk, key, &def);
  if (status != KORA_OK)
    return status;
  for (kora::KeyField &field : def->fields)
    field.value.clear();
  return KORA_OK;
}

int32_t KORA_mkSet(KORA_MK *mk, const char *key, const char *field, const char *value)
{
  kora::KeyField *target = nullptr;
  const int32_t status = find_field(mk, key, field, &target);
  if (status != KORA_OK)
    return status;
  if (value == nullptr)
    return KORA_ERR_ARGUMENT;
  try {
    target->value.assign(value, strnlen(value, static_cast<std::size_t>(target->length)));
  } catch (const std::bad_alloc &) {
    return KORA_ERR_MEMORY;
  }
  return KORA_OK;
}

int32_t KORA_mkGet(KORA_MK *mk, const char *key, const char *field, char *buffer)
{
  kora::KeyField *source = nullptr;
  const int32_t status = find_field(mk, key, field, &source);
  if (status != KORA_OK)
    return status;
  if (buffer == nullptr)
    return KORA_ERR_ARGUMENT;
  std::memcpy(buffer, source->value.c_str(), source->value.size() + 1);
  return KORA_OK;
}

int32_t KORA_mkGetBuf(KORA_MK *mk, const char *key, const char *field, char *buffer, int16_t size)
{
  kora::KeyField *source = nullptr;
  const int32_t status = find_field(mk, key, field, &source);
  if (status != KORA_OK)
    return status;
  if (buffer == nullptr || size < 1)
    return KORA_ERR_ARGUMENT;
  const std::size_t count = std::min(source->value.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, source->value.data(), count);
  buffer[count] = '\0';
  return KORA_OK;
}

int32_t KORA_mkGetNumFields(KORA_MK *mk, const char *key, int16_t *count)
{
  kora::KeyDef *def = nullptr;
  const int32_t status = find_key(mk, key, &def);
  if (status != KORA_OK)
    return status;
  if (count == nullptr)
    return KORA_ERR_ARGUMENT;
  *count = static_cast<int16_t>(def->fields.size());
  return KORA_OK;
}

int32_t KORA_mkGetFieldDef(KORA_MK *mk, const char *key, int16_t index, char *name, int16_t *role,
                           int16_t *offset, int16_t *length)
{
  kora::KeyDef *def = nullptr;
  const int32_t status = find_key(mk, key, &def);
  if (status != KORA_OK)
    return status;
  if (name == nullptr || length == nullptr || index < 1 ||
      static_cast<std::size_t>(index) > def->fields.size())
    return KORA_ERR_ARGUMENT;
  int16_t at = 0;
  for (int16_t i = 0; i < index - 1; ++i)
    at = static_cast<int16_t>(at + def->fields[static_cast<std::size_t>(i)].length);
  const kora::KeyField &field = def->fields[static_cast<std::size_t>(index - 1)];
  std::memcpy(name, field.name.c_str(), field.name.size() + 1);
  if (role != nullptr)
    *role = field.role;
  if (offset != nullptr)
    *offset = at;
  *length = field.length;
  return KORA_OK;
}

int32_t KORA_mkCopy(KORA_MK *mk, const char *key, char *buffer)
{
  kora::KeyDef *def = nullptr;
  const int32_t status = find_key(mk, key, &def);
  if (status != KORA_OK)
    return status;
  if (buffer == nullptr)
    return KORA_ERR_ARGUMENT;
  char *at = buffer;
  for (const kora::KeyField &field : def->fields) {
    std::memset(at, ' ', static_cast<std::size_t>(field.length));
    std::memcpy(at, field.value.data(), field.value.size());
    at += field.length;
  }
  *at = '\0';
  return KORA_OK;
}

int32_t KORA_mkCopyFromString(KORA_MK *mk, const char *key, const char *buffer)
{
  kora::KeyDef *def = nullptr;
  const int32_t status = find_key(mk, key, &def);
  if (status != KORA_OK)
    return status;
  if (buffer == nullptr)
    return KORA_ERR_ARGUMENT;
  const char *at = buffer;
  try {
    for (kora::KeyField &field : def->fields) {
      // Stop at the text's end: a short text leaves the later fields empty.
      const std::size_t count = strnlen(at, static_cast<std::size_t>(field.length));
      std::string value(at, count);
      at += count;
      const std::size_t last = value.find_last_not_of(' ');
      value.erase(last == std::string::npos ? 0 : last + 1);
      field.value = value;
    }
  } catch (const std::bad_alloc &) {
    return KORA_ERR_MEMORY;
  }
  return KORA_OK;
}

} // extern "C"
