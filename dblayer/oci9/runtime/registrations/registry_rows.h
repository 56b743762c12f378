// Rows of VLM.TABLE_REGISTRY fetched into a batch of rows (one for a
// look-up, 100 for the held statement of short id lists, 500 for a scan,
// so that a long registry takes few round trips), and the registration
// record made from one.
#pragma once

#include <stdint.h>

#include <cstring>
#include <utility>

#include "core/db_sda.h"
#include "core/value_conversions.h"
#include "vlm_reginfo.h"

constexpr int32_t DB_REGISTRY_BATCH = 500;
constexpr int32_t DB_REGISTRY_HELD_BATCH = 100;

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
template <int32_t N> struct RegistryBatch {
  RegistryRow rows[N];
  int16_t rowid_column_null[N];
  int16_t description_null[N];
  int16_t config_keyword_null[N];
  int16_t minimum_id_null[N];
  int16_t imv_view_name_null[N];
};
using RegistryRows = RegistryBatch<DB_REGISTRY_BATCH>;

// The first `count` rows of one batch, with their null indicators, into
// another.
template <int32_t M, int32_t N>
void db_registry_rows_copy(const RegistryBatch<M> &from, RegistryBatch<N> *to, int32_t count)
{
  static_assert(N >= M);
  std::memcpy(to->rows, from.rows, static_cast<size_t>(count) * sizeof(RegistryRow));
  for (auto [source, target] : {std::pair{from.rowid_column_null, to->rowid_column_null},
                                {from.description_null, to->description_null},
                                {from.config_keyword_null, to->config_keyword_null},
                                {from.minimum_id_null, to->minimum_id_null},
                                {from.imv_view_name_null, to->imv_view_name_null}}) {
    std::memcpy(target, source, static_cast<size_t>(count) * sizeof(int16_t));
  }
}

// Defines the ten columns of the registry's select list, in its order
// (registration_id, table_name, owner, rowid_column, description,
// object_flags, registration_date, config_keyword, minimum_id,
// imv_view_name), into a batch.
template <int32_t N> int32_t db_registry_rows_define(DB_SDA *sda, RegistryBatch<N> *b)
{
  RegistryRow &r = b->rows[0];
  struct Column {
    void *value;
    int32_t size;
    uint16_t type;
    int16_t *indicators;
  };
  const Column columns[] = {
      {&r.registration_id, sizeof r.registration_id, SQLT_INT, nullptr},
      {r.table_name, sizeof r.table_name, SQLT_STR, nullptr},
      {r.owner, sizeof r.owner, SQLT_STR, nullptr},
      {r.rowid_column, sizeof r.rowid_column, SQLT_STR, b->rowid_column_null},
      {r.description, sizeof r.description, SQLT_STR, b->description_null},
      {&r.object_flags, sizeof r.object_flags, SQLT_INT, nullptr},
      {&r.registration_date, sizeof r.registration_date, SQLT_UIN, nullptr},
      {r.config_keyword, sizeof r.config_keyword, SQLT_STR, b->config_keyword_null},
      {&r.minimum_id, sizeof r.minimum_id, SQLT_UIN, b->minimum_id_null},
      {r.imv_view_name, sizeof r.imv_view_name, SQLT_STR, b->imv_view_name_null},
  };
  int32_t position = 0;
  for (const Column &c : columns) {
    if (int32_t status =
            db_sda_define_array_by_pos(sda, ++position, c.value, c.size, c.type, c.indicators,
                                       nullptr, sizeof(RegistryRow), nullptr);
        status != 0) {
      return status;
    }
  }
  return 0;
}

// Clears the record and fills it from the row at `i`: NULL texts empty, a
// NULL minimum id 1, the tag "ReG".
template <int32_t N>
void db_registry_rows_fill(const RegistryBatch<N> &b, int32_t i, VL_REGINFO *out)
{
  const RegistryRow &row = b.rows[i];
  std::memset(out, 0, sizeof *out);
  std::memcpy(out->tag, "ReG", 4);
  out->reg_id = row.registration_id;
  db_copy_fetched_text(out->table_name, sizeof out->table_name, row.table_name, 0);
  db_copy_fetched_text(out->owner, sizeof out->owner, row.owner, 0);
  db_copy_fetched_text(out->rowid_column, sizeof out->rowid_column, row.rowid_column,
                       b.rowid_column_null[i]);
  db_copy_fetched_text(out->description, sizeof out->description, row.description,
                       b.description_null[i]);
  out->flags = row.object_flags;
  out->registration_date = row.registration_date;
  db_copy_fetched_text(out->config_keyword, sizeof out->config_keyword, row.config_keyword,
                       b.config_keyword_null[i]);
  out->minimum_id = b.minimum_id_null[i] == -1 ? 1u : row.minimum_id;
  db_copy_fetched_text(out->imv_view_name, sizeof out->imv_view_name, row.imv_view_name,
                       b.imv_view_name_null[i]);
}
