#include "versions/state_select/normal_select_spatial.h"

#include <cstdio>

#include "core/names/object_names.h"
#include "core/stream/stream.h"
#include "layers/search_text/grid_subquery.h"
#include "layers/search_text/sdo_search_text.h"
#include "layers/search_text/search_text.h"
#include "versions/state_select/state_select_pieces.h"
#include "vlm_dbnames.h"

namespace
{

constexpr const char *kLineageSubquery =
    "SELECT /*+ (USE_HASH(l) INDEX_DESC(l LINEAGES_PK) */ l.lineage_id FROM VLM.state_lineages "
    "l WHERE l.lineage_name = ";

bool adds_alias(const char *alias)
{
  return alias[0] == 'a' || alias[0] == 'A';
}

// The window of the branch, then its rows that the lineage has not deleted:
// the base rows by row id, the adds rows by row id and state, those also
// written in the lineage.
int32_t sdo_where(DB_STREAM *stream, const char *alias, const char *rowid_column,
                  const char *deletes_table, SQLstring *sql)
{
  const bool adds = adds_alias(alias);
  if (int32_t status = db_add_spatialtype_spatial_query(stream, sql, adds ? 2 : 1); status != 0)
    return status;
  int32_t status = adds ? db_SQLstring_addline(sql, " AND (", alias, ".", rowid_column, ", ", alias,
                                               ".", "VLM_STATE_ID", ")", nullptr)
                        : db_SQLstring_addline(sql, " AND ", alias, ".", rowid_column, nullptr);
  if (status == 0)
    status = db_SQLstring_addline(sql, " NOT IN (SELECT ", "/*+ HASH_AJ */", " ",
                                  "VLM_DELETES_ROW_ID", nullptr);
  if (status == 0 && adds)
    status = db_SQLstring_addline(sql, ", ", "VLM_STATE_ID", nullptr);
  if (status == 0)
    status = db_SQLstring_addline(sql, " FROM ", deletes_table, " WHERE ", nullptr);
  if (status != 0)
    return status;
  if (!adds) {
    return db_SQLstring_addline(sql, "DELETED_AT", " IN (", kLineageSubquery,
                                ":lineage_name1 AND l.lineage_id <= :state_id1", "))", nullptr);
  }
  return db_SQLstring_addline(
      sql, "DELETED_AT", " IN (", kLineageSubquery, ":lineage_name2 AND l.lineage_id <= :state_id2",
      ")) AND ", alias, ".", "VLM_STATE_ID", " = SL.lineage_id AND ",
      "SL.lineage_name = :lineage_name3 AND ", "SL.lineage_id <= :state_id3", ")", nullptr);
}

} // namespace

bool db_stream_searches_layer(const DB_STREAM *stream)
{
  if (!stream || !stream->layer)
    return false;
  if (db_stream_shapes_in_sdo_column(stream))
    return stream->filters.set.filters && stream->filters.set.count > 0;
  switch (stream->query_plan) {
  case DB_PLAN_JSF:
  case DB_PLAN_JSFA:
  case DB_PLAN_INDEX_ONLY:
  case DB_PLAN_INDEX_ATTRIBUTES:
    return true;
  default:
    return false;
  }
}

void db_normal_spatial_hints(const DB_STREAM *stream, const VL_LAYERINFO *layer,
                             int32_t registration_id, const char *deletes_table,
                             NormalSpatialHints *hints)
{
  hints->base[0] = hints->adds[0] = hints->deletes[0] = '\0';
  if (db_stream_shapes_in_sdo_column(stream)) {
    std::snprintf(hints->deletes, sizeof hints->deletes, "/*+ HASH_AJ */");
    return;
  }
  char shape_index[DB_QUALIFIED_NAME_SIZE];
  char adds_shape_index[DB_QUALIFIED_NAME_SIZE];
  char rowid_index[DB_QUALIFIED_NAME_SIZE];
  db_make_business_shape_index_name(layer->layer_id, nullptr, shape_index);
  db_make_adds_index_name(shape_index, adds_shape_index);
  db_make_business_rowid_index_name(registration_id, nullptr, rowid_index);
  std::snprintf(hints->base, sizeof hints->base,
                "/*+ LEADING USE_NL(%s) INDEX(%s %s) INDEX(%s %s) */", "b", "b", shape_index, "b",
                rowid_index);
  std::snprintf(hints->adds, sizeof hints->adds, "/*+ LEADING USE_NL(%s) INDEX(%s %s) */", "a", "a",
                adds_shape_index);
  const int32_t plan = stream ? stream->query_plan : 0;
  if (plan == DB_PLAN_JSF || plan == DB_PLAN_JSFA) {
    std::snprintf(hints->deletes, sizeof hints->deletes, "/*+ HASH_AJ */");
  } else if (plan == DB_PLAN_INDEX_ONLY || plan == DB_PLAN_INDEX_ATTRIBUTES) {
    char index[DB_QUALIFIED_NAME_SIZE];
    char key[DB_QUALIFIED_NAME_SIZE];
    db_make_deletes_index_name(registration_id, nullptr, index, key);
    std::snprintf(hints->deletes, sizeof hints->deletes, "/*+ HASH_AJ INDEX(%s %s) INDEX(%s %s) */",
                  deletes_table, index, deletes_table, key);
  }
}

int32_t db_state_select_spatial_columns(const DB_STREAM *stream, SQLstring *sql)
{
  if (db_stream_shapes_in_sdo_column(stream))
    return 0;
  int32_t status = 0;
  switch (stream->query_plan) {
  case DB_PLAN_JSF:
  case DB_PLAN_JSFA:
    status = db_SQLstring_addline(sql, ",", "S_.sp_fid,S_.eminx,S_.eminy,S_.emaxx,S_.emaxy", " ",
                                  nullptr);
    break;
  case DB_PLAN_INDEX_ONLY:
  case DB_PLAN_INDEX_ATTRIBUTES:
    status = db_SQLstring_addline(sql, ",", "S_.sp_fid,S_.emaxx,S_.emaxy ", " ", nullptr);
    break;
  default:
    return -213;
  }
  if (status == 0 && db_search_in_grid_order(stream))
    status = db_SQLstring_addline(sql, " , S_.gx, S_.gy ", nullptr);
  return status;
}

int32_t db_state_select_spatial_from(DB_STREAM *stream, SQLstring *sql)
{
  if (db_stream_shapes_in_sdo_column(stream))
    return 0;
  if (int32_t status = db_gen_spatial_sqlstmt(stream, sql, 0); status != 0)
    return status;
  return db_SQLstring_addline(sql, "S_, ", nullptr);
}

int32_t db_state_select_spatial_where(DB_STREAM *stream, const char *alias,
                                      const char *rowid_column, const char *deletes_table,
                                      SQLstring *sql)
{
  if (db_stream_shapes_in_sdo_column(stream))
    return sdo_where(stream, alias, rowid_column, deletes_table, sql);
  int32_t status = db_SQLstring_addline(sql, "S_.", "SP_FID", " = ", alias, ".",
                                        stream->layer->spatial_column, nullptr);
  if (status == 0 && db_search_in_grid_order(stream))
    status = db_SQLstring_addline(sql, " AND S_.rn =1 ", nullptr);
  return status;
}
