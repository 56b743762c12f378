// Oracle errors: reading them from OCI, recording them in a connection's
// extended error record, and mapping ORA numbers to status codes.
#pragma once

#include <stdint.h>

#include "core/db_sda.h"

// The error of a descriptor's last call: 1403 "No Data Found" after no data,
// 0 after a clean call, else OCIErrorGet on its error handle (-51 when that
// fails).
DB_ORA_ERROR db_sda_oci_error(DB_SDA *sda);
// The error on the connection's error handle, whatever the last status
// (after a failed commit or rollback); -51 when nothing can be read.
DB_ORA_ERROR db_oci_get_trans_error(DB_INSTANCE *instance);

// Writes the debug line and sets the instance record to -51, the ORA number
// and its text; with a null instance only the line (to standard error).
void dberr(DB_INSTANCE *instance, DB_ORA_ERROR error);
// Appends "(text)" to err_msg1, cut to fit; 0.
int32_t dberr_append_msg(DB_INSTANCE *instance, const char *text);
void db_clear_vlm_error(DB_INSTANCE *instance);

// The table mapping used by callers: stores the ORA number (made positive)
// as ext_error and returns its status code.
int32_t db_oracle_to_vlm_error(DB_INSTANCE *instance, int32_t ora);
// The mapping of failed statement executions; 0 when the number is not
// in the table (the caller then reports -51 and logs the number).
int32_t db_execute_error_to_vlm(int32_t ora);
