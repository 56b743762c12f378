// The walk over the keyword blocks of an open storage keyword file.
#pragma once

#include <stdint.h>

#include <cstdio>
#include <functional>

// Reads the file line by line; for every "##" line whose keyword `wanted`
// accepts, reads the block's first line into `line` (DB_DBTUNE_LINE_SIZE
// bytes) and calls `block` with the keyword. A "##" line that is the last
// of the file ends the walk without a call. A non-zero status of `block`
// ends the walk and is returned; `*stop` set by `block` ends it with 0.
int32_t db_dbtune_scan_blocks(FILE *stream, char *line,
                              const std::function<bool(const char *keyword)> &wanted,
                              const std::function<int32_t(const char *keyword, bool *stop)> &block);
