// The steps of multiversioning a registered table: its adds table "A<id>"
// and deletes table "D<id>" in the connected user's schema, with their
// keys, indexes, storage, grants and statistics, and the statistics of
// the tables around them.
#pragma once

#include <stdint.h>

#include <string>

#include "dbtune/layer_config.h"
#include "vlm_dbinstance.h"
#include "vlm_reginfo.h"

// The registration's storage keyword: `read` when it has one, whose
// parameters of its own are then appended. 0; -87 for a keyword without
// parameters of its own; the reader's failure.
struct MultiversionStorage {
  DB_LAYER_CONFIG config{};
  bool read = false;
  // " <clause>" when the keyword gives the parameter, else "".
  std::string clause(const char *parameter) const;
};
int32_t db_multiversion_storage(DB_INSTANCE *instance, const char *keyword,
                                MultiversionStorage *storage);

// Runs one DDL statement of the step `who`, about index `index`; a failure
// is logged with the statement and recorded. 0 or -51.
int32_t db_multiversion_ddl(DB_INSTANCE *instance, const std::string &sql, const char *who,
                            const std::string &index);

// Drops a table the steps made, keeping the connection's error record.
void db_multiversion_drop(DB_INSTANCE *instance, const std::string &table);

// Analyzes owner.table when the dictionary says it never was. 0; the
// ANALYZE's failure; a failed prepare's status, -51 for a failed define.
int32_t db_table_statistics_step(DB_INSTANCE *instance, const char *owner, const char *table);

int32_t S_create_adds_table(DB_INSTANCE *instance, const VL_REGINFO *registration);
int32_t S_create_deletes_table(DB_INSTANCE *instance, const VL_REGINFO *registration);

// Deletes the registration's marks in the modified-tables record through
// the registry package. 0; the package's refusal; -51 (recorded).
int32_t S_registered_table_clear_modified_flags(DB_INSTANCE *instance, int32_t registration_id);
