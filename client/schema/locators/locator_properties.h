// The property blocks of a locator record: each block holds its pointers
// and then one fixed slot per pair (33 bytes a name, 256 a value), so one
// free() releases it.
#ifndef VLM_SCHEMA_LOCATOR_PROPERTIES_H
#define VLM_SCHEMA_LOCATOR_PROPERTIES_H

#include "vlm_table_records.h"

#include <cstdint>

namespace locator_properties
{

inline constexpr int32_t longest_name = VL_LOCATOR_PROPERTY_NAME_SIZE - 1;
inline constexpr int32_t longest_value = VL_LOCATOR_PROPERTY_VALUE_SIZE - 1;

// Two new blocks holding the pairs (a null value stored empty, each text
// cut at its slot); false, with nothing kept, when one cannot be had.
bool copy(int32_t count, const char *const *names, const char *const *values, char ***name_block,
          char ***value_block);

} // namespace locator_properties

#endif
