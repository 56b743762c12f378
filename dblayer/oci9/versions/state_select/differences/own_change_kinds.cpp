// Kinds 11 to 16: what the source state itself did since it diverged from
// the difference state (inserted, updated, deleted, brought back), and the
// empty view that stands in for a difference without its lists.
#include <initializer_list>

#include "versions/state_select/differences/difference_builders.h"
#include "versions/state_select/differences/difference_view.h"

namespace
{

// Kinds 11 and 15: the rows whose version in {SS} began its row id, not
// replacing one removed in `removals` at its state or before.
int32_t inserted_rows(DifferenceView &v, const char *comment, const char *removals)
{
  v.line("(SELECT /*+ USE_NL(a asec) USE_HASH(dsec) */ ").select_list("a").line(comment);
  v.text("FROM ").logfile_join().line("{A} a,VLM.state_lineages SL, ").line("{A} asec, ");
  v.line("(SELECT /*+ USE_NL({Dn}) INDEX({Dn} {Dn}_PK) */  VLM_DELETES_ROW_ID,DELETED_AT");
  v.line(" FROM {D} ").line(removals);
  v.line("WHERE a.VLM_STATE_ID = SL.lineage_id AND {SL-LS} AND ");
  v.line("(a.{R},a.VLM_STATE_ID) NOT IN ");
  v.line("(SELECT /*+ HASH_AJ INDEX({Dn} {Dn}_PK) */ VLM_DELETES_ROW_ID,VLM_STATE_ID ");
  v.line("FROM {D} ").line("WHERE DELETED_AT IN ({LS})) AND ");
  if (v.has(v.filter().diff_sublineage_list)) {
    v.line("a.{R} NOT IN ")
        .line("(SELECT /*+ HASH_AJ INDEX_DESC(SL LINEAGES_PK) */  DISTINCT {R} ");
    v.line("FROM VLM.state_lineages SL,{A} ");
    v.line("WHERE VLM_STATE_ID = SL.lineage_id AND {SL-ST}) AND ");
  }
  v.line("a.{R} = asec.{R} AND ").line("asec.VLM_STATE_ID IN ({SS}) AND ");
  v.line("asec.{R} = dsec.VLM_DELETES_ROW_ID(+) AND ");
  v.line("asec.VLM_STATE_ID >= dsec.DELETED_AT(+) AND ").line("dsec.DELETED_AT IS NULL ");
  return v.logfile_where("a").line(") {V}").status();
}

// One branch of kind 13: the versions of `table` matched by `match` that a
// removal in {SS} took away for good, the re-adds looked for in `readds`.
void deleted_versions(DifferenceView &v, const char *alias, const char *comment, const char *table,
                      const char *match, std::initializer_list<const char *> readds)
{
  v.line("SELECT  /* Hint1 will go here when we have an idea about it. */ ").select_list(alias);
  if (comment)
    v.line(comment);
  v.text("FROM ").logfile_join().line(table).line(match);
  v.line("(SELECT dsec.VLM_DELETES_ROW_ID,dsec.VLM_STATE_ID ");
  v.line("FROM (SELECT DISTINCT VLM_DELETES_ROW_ID,DELETED_AT,VLM_STATE_ID ");
  v.line(" FROM {D} ").line("WHERE DELETED_AT IN ({SS})) dsec,");
  for (const char *readd : readds)
    v.line(readd);
  v.line("WHERE dsec.VLM_DELETES_ROW_ID = asec.{R}(+) AND ");
  v.line("dsec.DELETED_AT <= asec.VLM_STATE_ID(+) AND ").line("asec.VLM_STATE_ID IS NULL) ");
  v.logfile_where(alias);
}

} // namespace

int32_t db_make_version_insert_clause(DB_INSTANCE *instance, const SelectDescription *description,
                                      const StateFilter &filter, const char *table_name,
                                      const char *default_owner, int32_t table_index,
                                      SQLstring *sql)
{
  DifferenceView v(instance, description, filter, table_name, default_owner, table_index, sql);
  return inserted_rows(v, " /* Velmor VERSION INSERT */ ", "WHERE DELETED_AT IN ({LS})) dsec ");
}

int32_t db_make_diff_insert_restore_clause(DB_INSTANCE *instance,
                                           const SelectDescription *description,
                                           const StateFilter &filter, const char *table_name,
                                           const char *default_owner, int32_t table_index,
                                           SQLstring *sql)
{
  DifferenceView v(instance, description, filter, table_name, default_owner, table_index, sql);
  return inserted_rows(v, " /* Velmor DIFF_INSERT_RESTORE */ ",
                       "WHERE DELETED_AT IN ({SS})) dsec ");
}

int32_t db_make_diff_update_clause(DB_INSTANCE *instance, const SelectDescription *description,
                                   const StateFilter &filter, const char *table_name,
                                   const char *default_owner, int32_t table_index, SQLstring *sql)
{
  DifferenceView v(instance, description, filter, table_name, default_owner, table_index, sql);
  const char *hint = " /*+ LEADING USE_NL(SL,d) INDEX(SL LINEAGES_PK) */ ";
  v.text("(SELECT ").line(hint).select_list("a").line(" /* Velmor DIFF_UPDATE */ ");
  v.text("FROM ").logfile_join().line(" {A} a,VLM.state_lineages SL, ");
  v.text("(SELECT ").text(hint).line(" DISTINCT VLM_DELETES_ROW_ID");
  v.line(" FROM {D} ").line("WHERE DELETED_AT IN ({SS})) d ");
  v.line("WHERE a.VLM_STATE_ID = SL.lineage_id AND {SL-SS} AND ");
  v.line(" a.{R} = d.VLM_DELETES_ROW_ID AND ").line("(a.{R},a.VLM_STATE_ID) NOT IN ");
  v.line("(SELECT /*+ HASH_AJ INDEX({Dn} {Dn}_PK) */  VLM_DELETES_ROW_ID,VLM_STATE_ID ");
  v.line("FROM {D} ").line("WHERE DELETED_AT IN ({SS}))");
  return v.logfile_where("a").line(") {V}").status();
}

int32_t db_make_diff_delete_clause(DB_INSTANCE *instance, const SelectDescription *description,
                                   const StateFilter &filter, const char *table_name,
                                   const char *default_owner, int32_t table_index, SQLstring *sql)
{
  DifferenceView v(instance, description, filter, table_name, default_owner, table_index, sql);
  v.text("(");
  deleted_versions(v, "b", " /* Velmor DIFF_DELETE */ ", "{T} b ", "WHERE (b.{R},0) IN ",
                   {"(SELECT a2.{R},a2.VLM_STATE_ID ", " FROM {A} a2, VLM.state_lineages SL ",
                    " WHERE a2.VLM_STATE_ID = SL.lineage_id AND {SL-SS}) asec "});
  v.line(" UNION ALL ");
  deleted_versions(v, "a", nullptr, "{A} a ", "WHERE (a.{R},a.VLM_STATE_ID) IN ",
                   {"(SELECT  /* Hint1 will go here when we have an idea about it. */ "
                    "{R},VLM_STATE_ID ",
                    "FROM {A} ", "WHERE VLM_STATE_ID IN ({SS})) asec "});
  return v.line(") {V}").status();
}

int32_t db_make_diff_restore_clause(DB_INSTANCE *instance, const SelectDescription *description,
                                    const StateFilter &filter, const char *table_name,
                                    const char *default_owner, int32_t table_index, SQLstring *sql)
{
  DifferenceView v(instance, description, filter, table_name, default_owner, table_index, sql);
  v.line("(SELECT  /*+ ALL_ROWS USE_HASH(a) */ ")
      .select_list("a")
      .line(" /* Velmor DIFF_RESTORE */ ");
  v.text("FROM ").logfile_join().line(" {A} a,VLM.state_lineages SL, ");
  v.line("(SELECT  DISTINCT VLM_DELETES_ROW_ID").line(" FROM {D} ");
  v.line("WHERE DELETED_AT IN ({LS})) d, ");
  v.line("(SELECT  /*+ NO_MERGE(ASEC) NO_MERGE(DSEC) USE_HASH(ASEC) */ dsec.VLM_DELETES_ROW_ID ");
  v.line("FROM (SELECT  /*+ LEADING USE_HASH(SL) */ a2.{R},a2.VLM_STATE_ID ");
  v.line(" FROM VLM.state_lineages SL,{A} a2 ");
  v.line(" WHERE a2.VLM_STATE_ID = SL.lineage_id AND {SL-PS}) asec, ");
  v.line("(SELECT  DISTINCT VLM_DELETES_ROW_ID,DELETED_AT ").line(" FROM {D} ");
  v.line(" WHERE DELETED_AT IN ({PS})) dsec ")
      .line("WHERE dsec.VLM_DELETES_ROW_ID = asec.{R}(+) AND ");
  v.line("dsec.DELETED_AT <= asec.VLM_STATE_ID(+) AND ")
      .line("asec.VLM_STATE_ID IS NULL) sec_view ");
  v.line("WHERE a.VLM_STATE_ID = SL.lineage_id AND {SL-SS} AND ");
  v.line(" a.{R} = d.VLM_DELETES_ROW_ID AND ").line("(a.{R},a.VLM_STATE_ID) NOT IN ");
  v.line("(SELECT /*+ HASH_AJ INDEX({Dn} {Dn}_PK) */  VLM_DELETES_ROW_ID,VLM_STATE_ID ");
  v.line("FROM {D} ").line("WHERE DELETED_AT IN ({LS})) AND ");
  v.line("a.{R} = sec_view.VLM_DELETES_ROW_ID ");
  return v.logfile_where("a").line(") {V}").status();
}

int32_t db_make_diff_no_rows_clause(DB_INSTANCE *instance, const SelectDescription *description,
                                    const StateFilter &filter, const char *table_name,
                                    const char *default_owner, int32_t table_index, SQLstring *sql)
{
  DifferenceView v(instance, description, filter, table_name, default_owner, table_index, sql);
  v.text("(SELECT ").select_list("a").line(" /* Velmor DIFF_RETURNS_NO_ROWS */ ");
  v.text("FROM ").logfile_join().line("{A} a ").line("WHERE 1 = 2 ");
  return v.logfile_where("a").line(") {V}").status();
}
