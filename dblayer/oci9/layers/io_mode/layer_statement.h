// One-shot statements of the layer DDL that keep the Oracle error of a
// failure, and the record of such a failure on the connection.
#pragma once

#include <stdint.h>

#include <string>

#include "core/db_sda.h"

// Runs `sql` once in the caller's transaction. 0, or the Oracle number of
// the failure with its error in *error.
int32_t db_layer_execute(DB_INSTANCE *instance, const std::string &sql, DB_ORA_ERROR *error);
// Records a failed statement: the Oracle error on the connection with
// `product_code` as its status word, "(object)" appended to its message,
// and the transaction rolled back. -51.
int32_t db_layer_ddl_failed(DB_INSTANCE *instance, const DB_ORA_ERROR &error,
                            int32_t product_code, const std::string &object);
