// Rows of VLM.TABLE_REGISTRY fetched 100 at a time into one buffer, and
// the registration record made from one of them.
#pragma once

#include <stdint.h>

#include "core/db_sda.h"
#include "vlm_reginfo.h"

constexpr int32_t DB_REGISTRY_BATCH = 100;

// One fetched row; the texts as wide as the record's fields.
struct RegistryRow {
  int32_t registration_id;
  char table_name[sizeof(VL_REGINFO::table_name)];
  char owner[sizeof(VL_REGINFO::owner)];
  char rowid_column[sizeof(VL_REGINFO::rowid_column)];
  char description[sizeof(VL_REGINFO::description)];
  int32_t object_flags;
  uint32_t registration_date;
  char config_keyword[sizeof(VL_REGINFO::config_keyword)];
  uint32_t minimum_id;
  char imv_view_name[sizeof(VL_REGINFO::imv_view_name)];
};

// A batch of rows and the null indicators of the five nullable columns.
struct RegistryRows {
  RegistryRow rows[DB_REGISTRY_BATCH];
  int16_t rowid_column_null[DB_REGISTRY_BATCH];
  int16_t description_null[DB_REGISTRY_BATCH];
  int16_t config_keyword_null[DB_REGISTRY_BATCH];
  int16_t minimum_id_null[DB_REGISTRY_BATCH];
  int16_t imv_view_name_null[DB_REGISTRY_BATCH];
};

// Defines the ten columns of the registry's select list into the batch.
int32_t db_registry_rows_define(DB_SDA *sda, RegistryRows *rows);
// Clears the record and fills it from the row at `index`: NULL texts
// empty, a NULL minimum id 1, the tag "ReG".
void db_registry_rows_fill(const RegistryRows &rows, int32_t index, VL_REGINFO *registration);
