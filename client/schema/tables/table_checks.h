// The argument checks the table requests share: the table-name rule, the
// name of a column, and the column types a worker of a release takes.
#ifndef VLM_SCHEMA_TABLE_CHECKS_H
#define VLM_SCHEMA_TABLE_CHECKS_H

#include "vlm_connection.h"
#include "vlm_error.h"
#include "vlm_table_records.h"

#include <cstdint>

namespace table_checks
{

inline constexpr VL_ERROR_CODE table_not_found = -37;
inline constexpr VL_ERROR_CODE unsupported_type = -53;
inline constexpr VL_ERROR_CODE invalid_column = -56;
inline constexpr VL_ERROR_CODE not_supported_by_release = -88;
inline constexpr VL_ERROR_CODE second_geometry_column = -133;

// Release numbers that mark what a worker takes.
inline constexpr int32_t last_release_without_geometry_columns = 3019;
inline constexpr int32_t last_release_before_90 = 89999;

// 1 to `longest` characters, not blanks only; else -37.
VL_ERROR_CODE table_name(const char *table);

// A text of 1 to 32 characters (blanks only refused when `no_blanks`);
// else -56.
VL_ERROR_CODE column_name(const char *column, bool no_blanks);

// The name of a definition, measured within its 32-byte field: not empty.
VL_ERROR_CODE definition_name(const VL_COLUMN_DEF &definition);

// The definition's type for a worker of `release`: -53, -88, or -133 for a
// geometry column when `geometry_columns` (the ones before it) is not 0.
VL_ERROR_CODE column_type(int32_t type, int32_t release, int32_t geometry_columns);

bool is_geometry_type(int32_t type);

// True for a worker of major release 3 or below.
bool oldest_protocol(const VL_CONNECTION &connection);

} // namespace table_checks

#endif
