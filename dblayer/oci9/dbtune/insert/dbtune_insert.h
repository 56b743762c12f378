// One row into VLM.DBTUNE through the server procedure
// vlm.dbtune_util.insert_dbtune, on a statement prepared once and executed
// for every row (insert_batch.h sends many rows in one execution).
#pragma once

#include <stdint.h>

#include "core/db_sda.h"
#include "dbtune/dbtune_rows.h"
#include "vlm_dbinstance.h"
#include "vlm_dbsetup.h"

static_assert(DB_DBTUNE_ROW_NAME_SIZE == DB_DBTUNE_KEYWORD_SIZE &&
              DB_DBTUNE_ROW_NAME_SIZE == DB_DBTUNE_PARAMETER_SIZE &&
              DB_DBTUNE_ROW_CONFIG_SIZE == DB_DBTUNE_CONFIG_SIZE);

// "The VLM hub has lost its DBMS connection"
constexpr int32_t DB_DBTUNE_CONNECTION_LOST = -69;
// True for the Oracle errors that mean the link to the database is gone.
bool db_dbtune_connection_lost(int32_t ora);

// The block every caller prepares with five binds requested.
extern const char *const DB_DBTUNE_INSERT_BLOCK;
constexpr int32_t DB_DBTUNE_INSERT_BINDS = 5;

// Upper-cases keyword and parameter_name in place (32 characters) and
// inserts the row on the prepared block, in the caller's transaction. 0;
// a status the package raised (-20001..-20998 plus 20000, ext_error 0);
// -41 for a value too long for its column; -51 for any other database
// error (ext_error its code) and for a failed bind or execution (the
// Oracle error recorded). A failure fills failed_row and logs the row.
int32_t S_insert_dbtuneTab_row(DB_INSTANCE *instance, DB_SDA *sda, char *keyword,
                               char *parameter_name, const char *config_string,
                               DB_DBTUNE_ROW *failed_row);

// A statement record for the insert block, freed on every way out.
struct DbtuneInsertStatement {
  DB_SDA sda;
  explicit DbtuneInsertStatement(DB_INSTANCE *instance);
  ~DbtuneInsertStatement();
  DbtuneInsertStatement(const DbtuneInsertStatement &) = delete;
  DbtuneInsertStatement &operator=(const DbtuneInsertStatement &) = delete;
  // Prepares the block with its five binds: 0; -69 (on the instance too)
  // when the connection is lost; else the preparation's status after
  // `message` is logged.
  int32_t prepare(const char *message);
};
