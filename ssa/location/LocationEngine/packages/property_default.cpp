// The default property package: a property kept as one block of a name
// field and a value field, each with room for its NUL.
#include "le_property.h"

#include "le_trace.h"

#include <cstdlib>
#include <cstring>

namespace
{

constexpr const char *LABEL = "ssa/location/LocationEngine/ServicePackages";

struct PropertyRecord {
  char name[LE_MAX_PROP_NAME];
  char value[LE_MAX_PROP_VALUE + 1];
};

// Copies at most `size` - 1 characters of `source` and the NUL.
void copy_cut(char *target, const char *source, size_t size)
{
  const size_t length = strnlen(source, size - 1);
  memcpy(target, source, length);
  target[length] = '\0';
}

int32_t create(void **out)
{
  if (out == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "out", -65);
  *out = calloc(1, sizeof(PropertyRecord));
  if (*out == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "calloc(1, sizeof(PropertyRecord))", -12);
  return 0;
}

int32_t free_record(void *record)
{
  free(record);
  return 0;
}

int32_t get_property(const void *record, char *buffer)
{
  if (record == nullptr || buffer == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "record && buffer", -65);
  copy_cut(buffer, static_cast<const PropertyRecord *>(record)->name, LE_MAX_PROP_NAME);
  return 0;
}

int32_t get_value(const void *record, char *buffer)
{
  if (record == nullptr || buffer == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "record && buffer", -65);
  copy_cut(buffer, static_cast<const PropertyRecord *>(record)->value, LE_MAX_PROP_VALUE + 1);
  return 0;
}

int32_t duplicate(const void *source, void *target)
{
  if (source == nullptr || target == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "source && target", -65);
  memcpy(target, source, sizeof(PropertyRecord));
  return 0;
}

int32_t set_property(void *record, const char *name)
{
  if (record == nullptr || name == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "record && name", -65);
  copy_cut(static_cast<PropertyRecord *>(record)->name, name, LE_MAX_PROP_NAME);
  return 0;
}

int32_t set_value(void *record, const char *value)
{
  if (record == nullptr || value == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "record && value", -65);
  copy_cut(static_cast<PropertyRecord *>(record)->value, value, LE_MAX_PROP_VALUE + 1);
  return 0;
}

} // namespace

extern "C" const LE_PROPERTY_PACKAGE g_DEFAULTPropertyPackage = {
    create, free_record, get_property, get_value, duplicate, set_property, set_value,
};
