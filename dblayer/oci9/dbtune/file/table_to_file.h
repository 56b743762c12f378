// The export of the storage keyword table into the storage keyword file.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"

// "Low-level file I/O error"
constexpr int32_t DB_DBTUNE_FILE_IO = -79;
// "Invalid column value"
constexpr int32_t DB_DBTUNE_VALUE_UNWRITABLE = -41;

// Writes every row of VLM.DBTUNE into <VLMHOME>/etc/<file_name> (made
// owner-only, or emptied): a "##<keyword>" line per keyword, a line of
// parameter name, tab and value (quoted for the quoted parameters) per
// row, "END" after each keyword and an empty line between keywords. 0
// (an empty table leaves an empty file); -287 without VLMHOME or for a
// name that is not plain; -156 when the file cannot be opened as a regular
// file or is one of the server's own files; the fetch's status; -41 for a
// value holding a double quote, "#", backslash, tab or line end, which
// could not be read back (the keyword and parameter in the error record,
// nothing written); -79 when writing fails (the file removed when this
// call made it).
int32_t db_copy_dbtune_TableToFile(DB_INSTANCE *instance, const char *file_name);
