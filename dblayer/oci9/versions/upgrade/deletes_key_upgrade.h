// The primary key of a multiversioned table's deletes table, made again
// with the index clause of the DEFAULTS keyword.
#pragma once

#include <stdint.h>

#include <string>

#include "vlm_dbinstance.h"
#include "vlm_reginfo.h"

// Appends "USING INDEX <clause>" when DEFAULTS sets D_INDEX_STATE_ROWID;
// -87 (nothing appended) when DEFAULTS has no parameters.
int32_t S_delta_cons_create_storage(DB_INSTANCE *instance, std::string &statement);
// Drops the key of "<owner>.D<id>" (by its name, else as the primary key),
// adds it again and analyzes the table; every step in the caller's
// transaction, logged to the upgrade log. 0 or the Oracle number of the
// failed add.
int32_t S_upgrade_deletes_constraint(DB_INSTANCE *instance, const VL_REGINFO &registration);
