// Rows of VLM.TABLE_REGISTRY in a fetch batch.
#include "versions/registry_rows.h"

#include <cstring>

#include "core/value_conversions.h"

namespace
{

constexpr uint32_t kRowSkip = sizeof(RegistryRow);

int32_t define_column(DB_SDA *sda, int32_t position, void *first, int32_t size, uint16_t type,
                      int16_t *indicators)
{
  return db_sda_define_array_by_pos(sda, position, first, size, type, indicators, nullptr, kRowSkip,
                                    nullptr);
}

} // namespace

int32_t db_registry_rows_define(DB_SDA *sda, RegistryRows *b)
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
    if (int32_t status = define_column(sda, ++position, c.value, c.size, c.type, c.indicators);
        status != 0) {
      return status;
    }
  }
  return 0;
}

void db_registry_rows_fill(const RegistryRows &b, int32_t i, VL_REGINFO *out)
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
