// Locator rows read with their properties, and the attachments of tables.
#pragma once

#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

#include "vlm_dbinstance.h"
#include "vlm_table_records.h"

// The locators of `condition` (SQL over LOCATORS l and METADATA m with its
// binds, or empty for all) with their properties, in id order, appended to
// *locators (each record's property arrays its own). 0; -12; -51
// (recorded); a failed prepare's status.
int32_t db_locator_rows(DB_INSTANCE *instance, const std::string &condition,
                        const std::vector<std::pair<const char *, std::string>> &binds,
                        std::vector<VL_LOCATORINFO> *locators);
// Frees a record's property arrays.
void db_locator_free_properties(VL_LOCATORINFO *locator);

// *flag: 1 when owner.table is attached to no locator
// but locator_id, else 0. 0; -51 (recorded).
int32_t db_table_has_any_locator(DB_INSTANCE *instance, const char *table, const char *owner,
                                 int32_t locator_id, int32_t *flag);
