// The state that wrote the version of a row a lineage sees: the base table
// (state 0) unless the lineage deleted the row there, else the adds row of
// the lineage that no state of the lineage deleted.
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/cache/held_cursor.h"
#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/trace/session_trace.h"
#include "versions/row_state_tables.h"
#include "versions/row_states.h"
#include "vlm_dbversions.h"
#include "vlm_errlog.h"
#include "xml/maintenance/row_version_documents.h"

namespace
{

// Values of a probe: the bound lineages and row id, the fetched row.
struct ProbeValues {
  int32_t state_id1;
  int32_t lineage_name1;
  int32_t row_id;
  int32_t state_id2;
  int32_t lineage_name2;
  int32_t state_id;
  int32_t shape_id;
  int16_t shape_null;
  int32_t raster_id;
  int16_t raster_null;
};

// The held base probe's buffer: the registration it was made for.
struct RowStateBinds {
  int32_t registration_id;
  int32_t flags;
  char suffix;
  ProbeValues values;
};

std::string bind_name(const char *stem, char suffix)
{
  return std::string(":") + stem + suffix;
}

int32_t bind_int(DB_SDA *sda, const std::string &name, int32_t *value)
{
  return db_sda_bind_by_name(sda, name.c_str(), value, sizeof(int32_t), SQLT_INT, nullptr, nullptr);
}

// Binds the lineage(s) and the row id, defines the state id, then the shape
// and raster ids when the tables have them.
int32_t bind_and_define(DB_SDA *sda, const RowStateTables &tables, const StateSubquery *lineage1,
                        const StateSubquery *lineage2, ProbeValues *v)
{
  int32_t status = bind_int(sda, bind_name("state_id", lineage1->bind_suffix), &v->state_id1);
  if (status == 0)
    status = bind_int(sda, bind_name("lineage_name", lineage1->bind_suffix), &v->lineage_name1);
  if (status == 0)
    status = bind_int(sda, ":row_id", &v->row_id);
  if (status == 0 && lineage2) {
    status = bind_int(sda, bind_name("state_id", lineage2->bind_suffix), &v->state_id2);
    if (status == 0)
      status = bind_int(sda, bind_name("lineage_name", lineage2->bind_suffix), &v->lineage_name2);
  }
  int32_t position = 1;
  if (status == 0)
    status = db_sda_define_by_pos(sda, position++, &v->state_id, sizeof(int32_t), SQLT_INT, nullptr,
                                  nullptr, nullptr);
  if (status == 0 && !tables.shape_column.empty())
    status = db_sda_define_by_pos(sda, position++, &v->shape_id, sizeof(int32_t), SQLT_INT,
                                  &v->shape_null, nullptr, nullptr);
  if (status == 0 && !tables.raster_column.empty())
    status = db_sda_define_by_pos(sda, position++, &v->raster_id, sizeof(int32_t), SQLT_INT,
                                  &v->raster_null, nullptr, nullptr);
  return status;
}

void set_values(ProbeValues *v, const StateSubquery *lineage1, const StateSubquery *lineage2,
                int32_t row_id)
{
  v->state_id1 = lineage1->high_id;
  v->lineage_name1 = lineage1->lineage_name;
  v->row_id = row_id;
  if (lineage2) {
    v->state_id2 = lineage2->high_id;
    v->lineage_name2 = lineage2->lineage_name;
  }
  v->state_id = 0;
  v->shape_id = -1;
  v->shape_null = -1;
  v->raster_id = 0;
  v->raster_null = -1;
}

// "SELECT <first>[,b.<shape>][,b.<raster>] FROM <table> b,<deleted> WHERE
// b.<row id> = :row_id[ AND <more>] AND b.<row id> = d.VLM_DELETES_ROW_ID(+)
// [AND b.VLM_STATE_ID = d.VLM_STATE_ID(+)] AND d.VLM_DELETES_ROW_ID IS NULL".
std::string probe_text(const RowStateTables &tables, bool adds, const StateSubquery *lineage1,
                       const StateSubquery *lineage2)
{
  std::string sql = adds ? "SELECT b.VLM_STATE_ID" : "SELECT 0";
  if (!tables.shape_column.empty())
    sql += ",b." + tables.shape_column;
  if (!tables.raster_column.empty())
    sql += ",b." + tables.raster_column;
  sql += std::string(" FROM ") + (adds ? tables.adds : tables.business) + " b," +
         db_deleted_versions(tables, lineage1->text) + " WHERE b." + tables.row_id + " = :row_id";
  if (adds)
    sql += std::string(" AND b.VLM_STATE_ID IN (") + lineage2->text + ")";
  sql += " AND b." + tables.row_id + " = d.VLM_DELETES_ROW_ID(+)";
  if (adds)
    sql += " AND b.VLM_STATE_ID = d.VLM_STATE_ID(+)";
  return sql + " AND d.VLM_DELETES_ROW_ID IS NULL";
}

// Runs a prepared probe: 0 with a row, -22 without, -51 (recorded).
int32_t run_probe(DB_INSTANCE *instance, DB_SDA *sda, ProbeValues *v)
{
  const int32_t status = db_sda_execute_and_fetch(sda, 1);
  if (status != 0 && status != 1403) {
    dberr(instance, db_sda_oci_error(sda));
    return -51;
  }
  if (sda->rows_processed < 1)
    return -22;
  if (v->shape_null == -1)
    v->shape_id = -1;
  if (v->raster_null == -1)
    v->raster_id = 0;
  return 0;
}

// One probe on a statement of its own.
int32_t probe(DB_INSTANCE *instance, const RowStateTables &tables, bool adds,
              const StateSubquery *lineage1, const StateSubquery *lineage2, int32_t row_id,
              ProbeValues *v)
{
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = adds ? 5 : 3;
  sda.defines_requested = 1 + !tables.shape_column.empty() + !tables.raster_column.empty();
  if (int32_t status =
          db_sda_prepare_stmt(&sda, probe_text(tables, adds, lineage1, lineage2).c_str());
      status != 0) {
    VLS_print_vlmerr(instance->log, 0,
                     "DB_registered_table_get_row_verison_id OCI oparse error (%d).\n", status);
    db_sda_free(&sda);
    return status;
  }
  set_values(v, lineage1, lineage2, row_id);
  int32_t status = bind_and_define(&sda, tables, lineage1, adds ? lineage2 : nullptr, v);
  if (status != 0) {
    dberr(instance, db_sda_oci_error(&sda));
    status = -51;
  } else {
    status = run_probe(instance, &sda, v);
  }
  db_sda_free(&sda);
  return status;
}

bool same_table(const RowStateBinds &held, const VL_REGINFO *registration, char suffix)
{
  return held.registration_id == registration->reg_id && held.flags == registration->flags &&
         held.suffix == suffix;
}

int32_t held_base_probe(DB_INSTANCE *instance, const VL_REGINFO *registration,
                        const RowStateTables &tables, const StateSubquery *lineage, int32_t row_id,
                        int32_t *state_id, int32_t *shape_id)
{
  HeldCursor *slot = &instance->cursor_cache.held[DB_HELD_ROW_STATE_BASE];
  if (slot->active && !same_table(*static_cast<RowStateBinds *>(slot->buffer), registration,
                                  lineage->bind_suffix)) {
    return -1014;
  }
  int32_t prepared = 0;
  if (int32_t status =
          db_held_cursor_open(instance, slot, probe_text(tables, false, lineage, nullptr).c_str(),
                              3, 2, sizeof(RowStateBinds), &prepared);
      status != 0) {
    VLS_print_vlmerr(instance->log, 0, "db_cached_get_row_state_from_base OCI parse error (%d).\n",
                     status);
    return status;
  }
  auto *held = static_cast<RowStateBinds *>(slot->buffer);
  if (prepared) {
    if (bind_and_define(&slot->statement, tables, lineage, nullptr, &held->values) != 0)
      return db_held_cursor_fail(instance, slot);
    held->registration_id = registration->reg_id;
    held->flags = registration->flags;
    held->suffix = lineage->bind_suffix;
  }
  if (SessionTrace *trace = instance->session_trace; trace && trace->level == 2)
    trace->last_statement_type = 1;
  set_values(&held->values, lineage, nullptr, row_id);
  const int32_t status = run_probe(instance, &slot->statement, &held->values);
  if (status == -51) {
    db_held_cursor_close(instance, slot);
    return status;
  }
  *state_id = 0;
  *shape_id = status == 0 ? held->values.shape_id : -1;
  db_held_cursor_done(instance, slot, false);
  return status;
}

} // namespace

int32_t db_cached_get_row_state_from_base(DB_INSTANCE *instance, const VL_REGINFO *registration,
                                          const StateSubquery *lineage, int32_t row_id,
                                          int32_t *state_id, int32_t *shape_id)
{
  db_instance_set_xerr(instance, VL_ERROR{});
  RowStateTables tables;
  if (int32_t status = db_row_state_tables(instance, registration, &tables); status != 0)
    return status;
  tables.raster_column.clear();
  return held_base_probe(instance, registration, tables, lineage, row_id, state_id, shape_id);
}

namespace
{

int32_t visible_version(DB_INSTANCE *instance, const VL_REGINFO *registration,
                        const StateSubquery *lineage1, const StateSubquery *lineage2,
                        int32_t row_id, int32_t *state_id, int32_t *shape_id, int32_t *raster_id)
{
  RowStateTables tables;
  if (int32_t status = db_row_state_tables(instance, registration, &tables); status != 0)
    return status;
  if (tables.raster_column.empty()) {
    const int32_t status =
        held_base_probe(instance, registration, tables, lineage1, row_id, state_id, shape_id);
    if (status == 0)
      return 0;
    if (status != -22) {
      ProbeValues v{};
      if (int32_t base = probe(instance, tables, false, lineage1, nullptr, row_id, &v);
          base != -22) {
        *state_id = 0;
        *shape_id = v.shape_id;
        return base;
      }
    }
  } else {
    ProbeValues v{};
    if (int32_t base = probe(instance, tables, false, lineage1, nullptr, row_id, &v); base != -22) {
      *state_id = 0;
      *shape_id = v.shape_id;
      *raster_id = v.raster_id;
      return base;
    }
  }
  ProbeValues v{};
  const int32_t status = probe(instance, tables, true, lineage1, lineage2, row_id, &v);
  if (status == 0) {
    *state_id = v.state_id;
    *shape_id = v.shape_id;
    *raster_id = v.raster_id;
  }
  return status;
}

} // namespace

extern "C" VL_ERROR_CODE DB_registered_table_get_row_state(
    DB_INSTANCE *instance, DB_STREAM *, const VL_REGINFO *registration, int32_t,
    const StateSubquery *lineage1, const StateSubquery *lineage2, int32_t row_id, int32_t *state_id,
    int32_t *shape_id, int32_t **xml_doc_ids, int32_t *raster_id)
{
  *raster_id = 0;
  if (xml_doc_ids)
    *xml_doc_ids = nullptr;
  const int32_t status = visible_version(instance, registration, lineage1, lineage2, row_id,
                                         state_id, shape_id, raster_id);
  if (status != 0 || !xml_doc_ids || !(registration->flags & VL_REG_XML))
    return status;
  return db_xml_row_version_ids(instance, registration, row_id, *state_id, xml_doc_ids);
}
