// Checks of registration, version, locator and column records.
#include "vlm_record_checks.h"

#include <cstdlib>
#include <cstring>

namespace
{

bool empty(const char *text)
{
  return text == nullptr || text[0] == '\0';
}

bool known_column_type(int32_t type)
{
  return (type >= 1 && type <= 8) || type == 14 || type == 15;
}

} // namespace

extern "C" VL_ERROR_CODE VLS_verify_registration(const VL_REGINFO *reg)
{
  if (reg == nullptr)
    return -65;
  if (empty(reg->table_name))
    return -37;
  if ((reg->flags & VL_REG_ROWID_REQUIRED) != 0 && empty(reg->rowid_column))
    return -38;
  return 0;
}

extern "C" VL_ERROR_CODE VLS_verify_version(const VL_VERSIONINFO *version)
{
  if (version == nullptr)
    return -65;
  if (empty(version->name))
    return -171;
  if (version->state_id < 0)
    return -181;
  return 0;
}

extern "C" VL_ERROR_CODE VLS_verify_locator(const VL_LOCATORINFO *locator)
{
  if (locator == nullptr)
    return -65;
  if (empty(locator->name))
    return -274;
  if (empty(locator->category))
    return -273;
  if (static_cast<uint32_t>(locator->type) > 2)
    return -277;
  for (int32_t i = 0; i < locator->num_properties; ++i) {
    if (locator->property_names == nullptr || locator->property_values == nullptr ||
        empty(locator->property_names[i]) || locator->property_values[i] == nullptr)
      return -66;
  }
  return 0;
}

extern "C" VL_ERROR_CODE VLS_verify_column_def(int32_t count, const VL_COLUMN_DEF *columns)
{
  if (count < 1)
    return -66;
  if (columns == nullptr)
    return -65;
  for (int32_t i = 0; i < count; ++i) {
    const VL_COLUMN_DEF &column = columns[i];
    const size_t length = strnlen(column.column_name, sizeof column.column_name);
    if (length == 0 || length > 31 || column.size < 0)
      return -56;
    if (!known_column_type(column.vlm_type))
      return -53;
  }
  return 0;
}

extern "C" VL_ERROR_CODE VLS_column_def_duplicate(int32_t count, const VL_COLUMN_DEF *source,
                                                  int32_t *copy_count, VL_COLUMN_DEF **copy)
{
  if (count < 1)
    return -66;
  if (source == nullptr || copy_count == nullptr || copy == nullptr)
    return -65;
  *copy = static_cast<VL_COLUMN_DEF *>(std::calloc(static_cast<size_t>(count), sizeof **copy));
  if (*copy == nullptr)
    return -13;
  std::memcpy(*copy, source, static_cast<size_t>(count) * sizeof **copy);
  *copy_count = count;
  return 0;
}
