// The ROWIDs a write statement returns through ":row_id", one per
// iteration, kept in the statement's returned-values record.
#pragma once

#include <stdint.h>

#include "core/db_sda.h"

// Binds ":row_id" alone: the statement's returned-values record receives
// one ROWID per iteration. 0 or the bind's status.
int32_t db_sda_bind_returning_rowid(DB_SDA *statement);
