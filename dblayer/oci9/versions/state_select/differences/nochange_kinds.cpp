// Kinds 6 and 7: rows the source state kept as they were while the
// difference state updated or deleted them. The base branch is joined by
// an adds branch unless the source is the root state.
#include "versions/state_select/differences/difference_builders.h"
#include "versions/state_select/differences/difference_view.h"

int32_t db_make_diff_nochange_update_clause(DB_INSTANCE *instance,
                                            const SelectDescription *description,
                                            const StateFilter &filter, const char *table_name,
                                            const char *default_owner, int32_t table_index,
                                            SQLstring *sql)
{
  DifferenceView v(instance, description, filter, table_name, default_owner, table_index, sql);
  const bool source_not_root = filter.state_id != 0;
  const bool source_edits = v.has(filter.sublineage_list);
  v.text("(SELECT ").select_list("b");
  v.line(" /* Velmor DIFF_NOCHANGE_UPDATE */ ");
  v.text("FROM ").logfile_join().line("(SELECT DISTINCT VLM_DELETES_ROW_ID");
  v.line(" FROM {D}").line(" WHERE DELETED_AT IN ({LT})) dsec, ");
  v.line("{A} asec, ").line("{T} b ").text("WHERE ");
  if (source_not_root) {
    v.line("b.{R} NOT IN ").line("(SELECT /*+ HASH_AJ */ VLM_DELETES_ROW_ID ").line("FROM {D} ");
    v.line("WHERE VLM_STATE_ID = 0 AND ").line("DELETED_AT IN ({LS})) AND ");
    if (source_edits) {
      v.line("b.{R} NOT IN ").line("(SELECT /*+ HASH_AJ */ DISTINCT VLM_DELETES_ROW_ID ");
      v.line("FROM {D} dd ").line("WHERE dd.VLM_STATE_ID = 0 AND ");
      v.line("dd.DELETED_AT IN ({SS})) AND ");
    }
  }
  v.line(" b.{R} = asec.{R} AND ").line("asec.VLM_STATE_ID IN ({ST}) AND ");
  v.line("asec.{R} = dsec.VLM_DELETES_ROW_ID AND ").line("(asec.{R},asec.VLM_STATE_ID) NOT IN ");
  v.line("(SELECT /*+ HASH_AJ */ VLM_DELETES_ROW_ID,VLM_STATE_ID ").line("FROM {D} ");
  v.line("WHERE DELETED_AT IN ({LT})) ").logfile_where("b");
  if (source_not_root) {
    v.line(" UNION ALL ").text("SELECT ").select_list("a");
    v.text("FROM ").logfile_join().line("(SELECT DISTINCT VLM_DELETES_ROW_ID ");
    v.line("FROM {D}").line(" WHERE DELETED_AT IN ({LT})) dsec, ");
    v.line("{A} asec, ").line("{A} a ").line("WHERE a.VLM_STATE_ID IN ({LS}) AND ");
    v.line("(a.{R},a.VLM_STATE_ID) NOT IN ");
    v.line("(SELECT /*+ HASH_AJ */ VLM_DELETES_ROW_ID,VLM_STATE_ID ").line("FROM {D} ");
    v.line("WHERE DELETED_AT IN ({LS})) AND ");
    if (source_edits) {
      v.line("a.{R} NOT IN ").line("(SELECT /*+ HASH_AJ */ DISTINCT VLM_DELETES_ROW_ID ");
      v.line("FROM {D} dd ").line("WHERE dd.VLM_STATE_ID = 0 AND ");
      v.line("dd.DELETED_AT IN ({SS})) AND ");
    }
    v.line(" a.{R} = asec.{R} AND ").line("asec.VLM_STATE_ID IN ({ST}) AND ");
    v.line("asec.{R} = dsec.VLM_DELETES_ROW_ID AND ").line("(asec.{R},asec.VLM_STATE_ID) NOT IN ");
    v.line("(SELECT /*+ HASH_AJ */ VLM_DELETES_ROW_ID,VLM_STATE_ID ").line("FROM {D} ");
    v.line("WHERE DELETED_AT IN ({LT})) ").logfile_where("a");
  }
  return v.line(") {V}").status();
}

int32_t db_make_diff_nochange_delete_clause(DB_INSTANCE *instance,
                                            const SelectDescription *description,
                                            const StateFilter &filter, const char *table_name,
                                            const char *default_owner, int32_t table_index,
                                            SQLstring *sql)
{
  DifferenceView v(instance, description, filter, table_name, default_owner, table_index, sql);
  const bool source_not_root = filter.state_id != 0;
  const bool source_edits = v.has(filter.sublineage_list);
  const char *removals =
      "(SELECT /*+ USE_HASH({Dn}) INDEX({Dn} {Dn}_PK) */  DISTINCT VLM_DELETES_ROW_ID,DELETED_AT ";
  v.line("(SELECT ").select_list("b").line(" /* Velmor DIFF_NOCHANGE_DELETE */ ");
  v.text("FROM ").logfile_join().line(removals);
  v.line(" FROM {D} ").line(" WHERE DELETED_AT IN ({ST})) dsec, ");
  v.line("(SELECT a.{R},a.VLM_STATE_ID ").line(" FROM VLM.state_lineages SL,{A} a ");
  v.line(" WHERE VLM_STATE_ID = SL.lineage_id AND {SL-LT}) asec, ");
  v.line("{T} b ").text("WHERE ");
  if (source_not_root) {
    v.line("b.{R} NOT IN ").line("(SELECT /*+ HASH_AJ INDEX({Dn} {Dn}_PK) */ VLM_DELETES_ROW_ID ");
    v.line("FROM {D} ").line("WHERE DELETED_AT IN ({LS})) AND ");
    if (source_edits) {
      v.line("b.{R} NOT IN ");
      v.line("(SELECT /*+ HASH_AJ INDEX({Dn} {Dn}_PK) */ DISTINCT VLM_DELETES_ROW_ID ");
      v.line("FROM {D} ").line("WHERE DELETED_AT IN ({SS})) AND ");
    }
  }
  v.line("b.{R} = dsec.VLM_DELETES_ROW_ID AND ").line("dsec.VLM_DELETES_ROW_ID = asec.{R}(+) AND ");
  v.line("dsec.DELETED_AT <= asec.VLM_STATE_ID(+) AND ").line("asec.VLM_STATE_ID IS NULL ");
  v.logfile_where("b");
  if (source_not_root) {
    v.line(" UNION ALL ").line("SELECT ").select_list("a");
    v.text("FROM ").logfile_join().line("VLM.state_lineages SL,{A} a,").line(removals);
    v.line(" FROM {D} ").line(" WHERE DELETED_AT IN ({ST})) dsec, ");
    v.line("(SELECT {R},VLM_STATE_ID").line(" FROM VLM.state_lineages SL,{A}");
    v.line(" WHERE VLM_STATE_ID = SL.lineage_id AND {SL-ST}) asec ");
    v.line("WHERE a.VLM_STATE_ID = SL.lineage_id AND {SL-LS} AND ");
    v.line("(a.{R},a.VLM_STATE_ID) NOT IN ");
    v.line("(SELECT /*+ HASH_AJ INDEX({Dn} {Dn}_PK) */  VLM_DELETES_ROW_ID,VLM_STATE_ID ");
    v.line("FROM {D}").line(" WHERE DELETED_AT IN ({LS})) AND ");
    if (source_edits) {
      v.line("a.{R} NOT IN ");
      v.line("(SELECT /*+ HASH_AJ INDEX({Dn} {Dn}_PK) */  DISTINCT VLM_DELETES_ROW_ID ");
      v.line("FROM {D}").line(" WHERE DELETED_AT IN ({SS})) AND ");
    }
    v.line("a.{R} = dsec.VLM_DELETES_ROW_ID AND ")
        .line("dsec.VLM_DELETES_ROW_ID = asec.{R}(+) AND ");
    v.line("dsec.DELETED_AT <= asec.VLM_STATE_ID(+) AND ").line("asec.VLM_STATE_ID IS NULL ");
    v.logfile_where("a");
  }
  return v.line(") {V}").status();
}
