// Row ids of a registered table's rows found by the values of a UUID
// column, gathered into a new log file; and UUID strings for new rows.
#pragma once

#include <stdint.h>

#include "vlm_loginfo.h"
#include "vlm_reginfo.h"
#include "vlm_uuid.h"

struct DB_STREAM;

// Characters of a UUID string, and the distance between two values of the
// caller's array (a string and its terminator).
constexpr int32_t DB_UUID_LENGTH = 38;
constexpr int32_t DB_UUID_STRIDE = DB_UUID_LENGTH + 1;

// Looks the count values (DB_UUID_STRIDE bytes apart) up in the
// registration's table by the UUID column and writes a new temporary log
// file of the row ids found, with -1 for each value not found, whose bit
// (i % 32 of word i / 32) is set in not_found ((count + 31) / 32 words,
// cleared first). The log file is closed; its record comes back in
// *loginfo. The table argument is the name the caller found the
// registration by and is not read. 0; -66 for bad arguments or names that
// are not plain identifiers; -12; -51 with the Oracle error recorded; the
// failures of the log-file service. The temporary table is always dropped.
int32_t DB_stream_query_rowid_by_uuid(DB_STREAM *stream, const VL_REGINFO *registration,
                                      const char *table, const char *uuid_column, const char *uuids,
                                      int32_t count, uint32_t *not_found, VL_LOGINFO *loginfo);

// Draws count UUIDs and writes the first as "{8-4-4-4-12}" upper-case
// hexadecimal into text (DB_UUID_STRIDE bytes); *made gets their number.
// 0; -13 when the UUIDs cannot be held or the generator has no memory;
// else the generator's or the formatter's status.
int32_t db_get_uuid(VL_UUIDGENERATOR *generator, int32_t count, int32_t *made, char *text);
