// The PL/SQL block that gives every row of a registered table a value in a
// new row-id or UUID column: the table cut into ROWID ranges of at most a
// commit interval of rows, each range updated and committed in turn.
#pragma once

#include <stdint.h>

#include "vlm_error.h"
#include "vlm_reginfo.h"

// Commit intervals the block is written with: row-id mode 100000 for a base
// not above 0, else ten times the base and at least 2500; UUID mode the base
// when above 0, else 1000.
int32_t db_rowid_block_commit_interval(int32_t commit_base);
int32_t db_uuid_block_commit_interval(int32_t commit_base);

// The block for the registration's row-id column (uuid_column null; rows
// numbered from the registration's minimum id) or for uuid_column (each row
// given the nil UUID, a placeholder the caller replaces). size below 1: a
// new text in *out, handed out only when complete (free it); else the
// caller's buffer *out of size bytes (2147483647: unchecked). 0; -66 a name
// that cannot go into SQL; -250 the buffer is too small; -12.
VL_ERROR_CODE db_make_rowid_or_uuid_update_block(const VL_REGINFO *registration,
                                                 int32_t commit_base, int32_t size,
                                                 const char *uuid_column, char **out);
