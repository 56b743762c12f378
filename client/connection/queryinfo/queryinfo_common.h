// What the query information operations share: the check every operation
// starts with, and the copying of texts in and out of the record.
#ifndef VLM_CONNECTION_QUERYINFO_COMMON_H
#define VLM_CONNECTION_QUERYINFO_COMMON_H

#include "vlm_error.h"
#include "vlm_query_records.h"

#include <cstddef>

namespace queryinfo
{

inline constexpr VL_ERROR_CODE no_memory = -13;
inline constexpr VL_ERROR_CODE invalid_pointer = -65;
inline constexpr VL_ERROR_CODE invalid_value = -66;

// Longest names, in characters: a table (with its owner), a table slot of
// a construct (name, blank and alias), a column of the record.
inline constexpr size_t kTableNameMax = 226;
inline constexpr size_t kTableSlotMax = 258;
inline constexpr size_t kColumnNameMax = 259;

// -5 while no connection is listed, -259 for a record that is not live.
VL_ERROR_CODE check(const VL_QUERYINFO *info);

// Replaces `field` with `prefix` followed by a copy of `text`; NULL
// unsets it. 0, or -13 with the field unset.
VL_ERROR_CODE replace_text(char *&field, const char *text, const char *prefix = "");
// Copies `text` (empty when NULL) into the caller's buffer. -65 for a
// null buffer.
VL_ERROR_CODE copy_out(const char *text, char *buffer);

} // namespace queryinfo

#endif
