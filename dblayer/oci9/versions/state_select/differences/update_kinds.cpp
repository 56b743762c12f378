// Kinds 8, 9 and 10: the source state's new versions of rows it updated in
// its own edits, beside what the difference state did to them (nothing, an
// update, a delete).
#include "versions/state_select/differences/difference_builders.h"
#include "versions/state_select/differences/difference_view.h"
#include "versions/state_select/state_select_pieces.h"
#include "vlm_dbnames.h"

namespace
{

// The source's own update of a row: an adds version of {SS} live in the
// source lineage whose row id the lineage removed.
void source_update(DifferenceView &v, const char *hint)
{
  v.line("WHERE a.VLM_STATE_ID IN ({SS}) AND ").line("a.{R} = d.VLM_DELETES_ROW_ID AND ");
  v.line("(a.{R},a.VLM_STATE_ID) NOT IN ").line(hint).line("FROM {D} ");
}

} // namespace

int32_t db_make_diff_update_nochange_clause(DB_INSTANCE *instance,
                                            const SelectDescription *description,
                                            const StateFilter &filter, const char *table_name,
                                            const char *default_owner, int32_t table_index,
                                            SQLstring *sql)
{
  int32_t sdo_shapes = 0;
  char sdo_column[DB_COLUMN_NAME_SIZE] = "";
  if (int32_t status =
          db_state_select_find_sdo_column(instance, table_name, &sdo_shapes, sdo_column);
      status != 0) {
    return status;
  }
  DifferenceView v(instance, description, filter, table_name, default_owner, table_index, sql);
  const bool diff_not_root = filter.diff_state_id != 0;
  const char *anti_join = "(SELECT /*+ HASH_AJ */  VLM_DELETES_ROW_ID,VLM_STATE_ID ";
  v.line("(SELECT ");
  if (!diff_not_root)
    v.line("DISTINCT ");
  v.masked_select_list("a", sdo_shapes != 0, sdo_column);
  v.line(" /* Velmor DIFF_UPDATE_NOCHANGE */ ").line("FROM ");
  v.logfile_join().line(" {T} b,").line("(SELECT VLM_DELETES_ROW_ID ").line("FROM {D} ");
  v.line("WHERE DELETED_AT IN ({LS})) d, ").line("{A} a ");
  source_update(v, anti_join);
  v.line("WHERE DELETED_AT IN ({LS})) AND ").line("a.{R} = b.{R} ");
  if (diff_not_root) {
    v.line(" AND b.{R} NOT IN ").line("(SELECT /*+ HASH_AJ */  VLM_DELETES_ROW_ID ");
    v.line("FROM {D} ").line("WHERE DELETED_AT IN ({LT})) ");
  }
  v.logfile_where("a");
  if (diff_not_root) {
    v.line(" UNION ").line("SELECT ").masked_select_list("a", sdo_shapes != 0, sdo_column);
    v.text("FROM ").logfile_join().line("{A} asec,").line("(SELECT VLM_DELETES_ROW_ID ");
    v.line("FROM {D} ").line("WHERE DELETED_AT IN ({LS})) d, ").line("{A} a ");
    source_update(v, anti_join);
    v.line("WHERE DELETED_AT IN ({LS})) AND ").line("a.{R} = asec.{R} AND ");
    v.line("asec.VLM_STATE_ID IN ({LT}) AND ").line("(asec.{R},asec.VLM_STATE_ID) NOT IN ");
    v.line(anti_join).line("FROM {D} ").line("WHERE DELETED_AT IN ({LT})) ");
    if (v.has(filter.diff_sublineage_list)) {
      v.line("AND asec.{R} NOT IN ").line("(SELECT /*+ HASH_AJ */  VLM_DELETES_ROW_ID ");
      v.line("FROM {D} ").line("WHERE DELETED_AT IN ({ST})) ");
    }
    v.logfile_where("a");
  }
  return v.line(") {V}").status();
}

int32_t db_make_diff_update_update_clause(DB_INSTANCE *instance,
                                          const SelectDescription *description,
                                          const StateFilter &filter, const char *table_name,
                                          const char *default_owner, int32_t table_index,
                                          SQLstring *sql)
{
  DifferenceView v(instance, description, filter, table_name, default_owner, table_index, sql);
  const char *removed = "(SELECT /*+ USE_HASH({Dn}) INDEX({Dn} {Dn}_PK) */  DISTINCT "
                        "VLM_DELETES_ROW_ID ";
  const char *anti_join =
      "(SELECT /*+ HASH_AJ INDEX({Dn} {Dn}_PK) */  VLM_DELETES_ROW_ID,VLM_STATE_ID ";
  v.line("(SELECT ").select_list("a").line(" /* Velmor DIFF_UPDATE_UPDATE */ ").line(" FROM ");
  v.logfile_join().line(removed).line("FROM {D} ").line("WHERE DELETED_AT IN ({LS})) d,");
  v.line(removed).line("FROM {D} ").line("WHERE DELETED_AT IN ({LT})) dsec,");
  v.line("{A} a, ").line("{A} asec ");
  source_update(v, anti_join);
  v.line("WHERE DELETED_AT IN ({LS})) AND ").line("a.{R} = asec.{R} AND ");
  v.line("asec.VLM_STATE_ID IN ({ST}) AND ").line("asec.{R} = dsec.VLM_DELETES_ROW_ID AND ");
  v.line("(asec.{R},asec.VLM_STATE_ID) NOT IN ").line(anti_join).line("FROM {D} ");
  v.line("WHERE DELETED_AT IN ({LT}))").logfile_where("a");
  return v.line(") {V}").status();
}

int32_t db_make_diff_update_delete_clause(DB_INSTANCE *instance,
                                          const SelectDescription *description,
                                          const StateFilter &filter, const char *table_name,
                                          const char *default_owner, int32_t table_index,
                                          SQLstring *sql)
{
  DifferenceView v(instance, description, filter, table_name, default_owner, table_index, sql);
  const char *hint = " /*+ LEADING USE_NL(SL,d) INDEX(SL LINEAGES_PK) */ ";
  v.text("(SELECT ").line(hint).select_list("a").line(" /* Velmor DIFF_UPDATE_DELETE */ ");
  v.text("FROM ").logfile_join().line(" {A} a,VLM.state_lineages SL, ");
  v.text("(SELECT ").text(hint).line(" DISTINCT VLM_DELETES_ROW_ID");
  v.line(" FROM {D} ").line("WHERE DELETED_AT IN ({LS})) d ");
  v.line("WHERE a.VLM_STATE_ID = SL.lineage_id AND {SL-SS} AND ");
  v.line(" a.{R} = d.VLM_DELETES_ROW_ID AND ").line("(a.{R},a.VLM_STATE_ID) NOT IN ");
  v.line("(SELECT /*+ HASH_AJ INDEX({Dn} {Dn}_PK) */  VLM_DELETES_ROW_ID,VLM_STATE_ID ");
  v.line("FROM {D} ").line("WHERE DELETED_AT IN ({LS})) AND ");
  v.line("a.{R} IN (SELECT dsec.VLM_DELETES_ROW_ID ");
  v.text("FROM (SELECT ").text(hint).line(" DISTINCT VLM_DELETES_ROW_ID,DELETED_AT ");
  v.line(" FROM {D} ").line(" WHERE DELETED_AT IN ({ST})) dsec, ");
  v.line("(SELECT a2.{R},a2.VLM_STATE_ID ").line(" FROM {A} a2, VLM.state_lineages SL ");
  v.line(" WHERE a2.VLM_STATE_ID = SL.lineage_id AND {SL-ST}) asec ");
  v.line("WHERE dsec.VLM_DELETES_ROW_ID = asec.{R}(+) AND ");
  v.line("dsec.DELETED_AT <= asec.VLM_STATE_ID(+) AND ").line("asec.VLM_STATE_ID IS NULL) ");
  return v.logfile_where("a").line(") {V}").status();
}
