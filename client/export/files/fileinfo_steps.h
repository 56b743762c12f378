// What the export-file description, file and stream-binding operations
// share: their statuses and the checks of a description.
#ifndef VLM_EXPORT_FILES_FILEINFO_STEPS_H
#define VLM_EXPORT_FILES_FILEINFO_STEPS_H

#include "vlm_connection.h"
#include "vlm_error.h"
#include "vlm_file_api.h"

namespace fileinfo
{

inline constexpr VL_ERROR_CODE kNullPointer = -65;
inline constexpr VL_ERROR_CODE kInvalidValue = -66;
inline constexpr VL_ERROR_CODE kNoColumn = -38;
inline constexpr VL_ERROR_CODE kNotBuilt = -83;
inline constexpr VL_ERROR_CODE kInvalidOperation = -128;
inline constexpr VL_ERROR_CODE kNotFound = -280;
inline constexpr VL_ERROR_CODE kExists = -281;
inline constexpr VL_ERROR_CODE kNotInitialized = -282;
inline constexpr VL_ERROR_CODE kUnsupportedType = -283;
inline constexpr VL_ERROR_CODE kUnsupportedRelease = -328;
// The major release of the files written and read.
inline constexpr int32_t kMajorRelease = 3;
// Row-id type of the columns a description keeps: none.
inline constexpr int16_t kNoRowId = 3;

// 0 for the export format, -83 for the two known types not built, -283
// for any other (unset included).
VL_ERROR_CODE type_status(int32_t file_type);
// A checked copy of the definitions replaces the description's; their
// row-id types become none.
VL_ERROR_CODE store_columns(VL_FILEINFO *fileinfo, int16_t num_columns,
                            const VL_COLUMN_DEF *column_defs);

// The description's open file, -282 without one; with `for_writing`,
// -128 for a file opened for reading.
VL_ERROR_CODE open_file(const VL_FILEINFO *fileinfo, bool for_writing, VL_VLMXINFO **handle);

} // namespace fileinfo

#endif
