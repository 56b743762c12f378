// Collapsing a chain of states into its high state: the versions the
// chain wrote and kept move to the high state, its deletions follow, and
// the rows of the trimmed states go; one transaction, then the shapes and
// rasters no row refers to any more.
#include <string>

#include "core/instance.h"
#include "versions/row_state_tables.h"
#include "versions/state_rows/orphan_logs.h"
#include "versions/state_rows/state_rows.h"

namespace
{

using Binds = std::initializer_list<std::pair<const char *, int32_t>>;

constexpr const char *kExecuteError =
    "DB_registered_table_trim_state (%s,%d) Execute error (%d).\n";
constexpr const char *kImmediateError =
    "DB_registered_table_trim_state (%s,%d) Execute Immediate error (%d).\n";

// What one trim works with.
struct Trim {
  DB_INSTANCE *instance;
  RowStateTables tables;
  int32_t high_state;
  const char *trimmed;          // the trimmed states as a list
  const StateSubquery &segment; // the segment from the low to the high state, twice
  const StateSubquery &segment2;
  const StateSubquery &states; // the trimmed states as a bound subquery, twice
  const StateSubquery &states2;
};

// A bind name with a record's suffix.
std::string suffixed(const char *name, char suffix)
{
  return std::string(name) + suffix;
}

int32_t run_bound(const Trim &trim, const std::string &sql, Binds binds, const char *step)
{
  DB_ORA_ERROR error;
  const int32_t status = db_state_rows_run_bound(trim.instance, sql.c_str(), binds, &error);
  if (status == 0 || error.code == 0)
    return status;
  const std::string message = std::string(kExecuteError) + step + "\n";
  return db_state_rows_step_failure(trim.instance, message.c_str(), trim.tables.business,
                                    trim.high_state, error);
}

int32_t run_literal(const Trim &trim, const std::string &sql, int32_t mode, const char *step)
{
  DB_ORA_ERROR error;
  if (db_state_rows_run(trim.instance, sql.c_str(), mode, &error) == 0)
    return 0;
  const std::string message = std::string(kImmediateError) + step + "\n";
  return db_state_rows_step_failure(trim.instance, message.c_str(), trim.tables.business,
                                    trim.high_state, error);
}

// A statement over the segment, bound with the high state and both
// segment records.
int32_t run_over_segment(const Trim &trim, const std::string &sql, const char *step)
{
  const std::string n1 = suffixed(":lineage_name", trim.segment.bind_suffix),
                    s1 = suffixed(":state_id", trim.segment.bind_suffix),
                    l1 = suffixed(":start_id", trim.segment.bind_suffix),
                    n2 = suffixed(":lineage_name", trim.segment2.bind_suffix),
                    s2 = suffixed(":state_id", trim.segment2.bind_suffix),
                    l2 = suffixed(":start_id", trim.segment2.bind_suffix);
  return run_bound(trim, sql,
                   {{":high_id", trim.high_state},
                    {n1.c_str(), trim.segment.lineage_name},
                    {s1.c_str(), trim.segment.high_id},
                    {l1.c_str(), trim.segment.low_id},
                    {n2.c_str(), trim.segment2.lineage_name},
                    {s2.c_str(), trim.segment2.high_id},
                    {l2.c_str(), trim.segment2.low_id}},
                   step);
}

bool bound_states(const Trim &trim)
{
  return trim.states.text != nullptr;
}

int32_t delete_trimmed_adds(const Trim &trim)
{
  const char *step = "Error when deleting unneeded rows from the adds table.";
  const std::string head =
      std::string("DELETE FROM ") + trim.tables.adds + " WHERE vlm_state_id IN (";
  if (!bound_states(trim))
    return run_literal(trim, head + trim.trimmed + ")", DB_EXEC_DEFAULT, step);
  const std::string n3 = suffixed(":lineage_name", trim.states.bind_suffix),
                    l3 = suffixed(":low_id", trim.states.bind_suffix),
                    h3 = suffixed(":high_id", trim.states.bind_suffix);
  return run_bound(trim, head + trim.states.text + ")",
                   {{n3.c_str(), trim.states.lineage_name},
                    {l3.c_str(), trim.states.low_id},
                    {h3.c_str(), trim.states.high_id}},
                   step);
}

// Deletes the trimmed states' remaining deletes rows and commits.
int32_t delete_trimmed_deletes(const Trim &trim)
{
  const char *step = "Error when deleting unneeded rows from the deletes table.";
  const std::string head =
      std::string("DELETE FROM ") + trim.tables.deletes + " WHERE deleted_at IN (";
  if (!bound_states(trim)) {
    return run_literal(trim, head + trim.trimmed + ") OR vlm_state_id IN (" + trim.trimmed + ")",
                       DB_EXEC_COMMIT, step);
  }
  const std::string n3 = suffixed(":lineage_name", trim.states.bind_suffix),
                    l3 = suffixed(":low_id", trim.states.bind_suffix),
                    h3 = suffixed(":high_id", trim.states.bind_suffix),
                    n4 = suffixed(":lineage_name", trim.states2.bind_suffix),
                    l4 = suffixed(":low_id", trim.states2.bind_suffix),
                    h4 = suffixed(":high_id", trim.states2.bind_suffix);
  int32_t status =
      run_bound(trim, head + trim.states.text + ") OR vlm_state_id IN (" + trim.states2.text + ")",
                {{n3.c_str(), trim.states.lineage_name},
                 {l3.c_str(), trim.states.low_id},
                 {h3.c_str(), trim.states.high_id},
                 {n4.c_str(), trim.states2.lineage_name},
                 {l4.c_str(), trim.states2.low_id},
                 {h4.c_str(), trim.states2.high_id}},
                step);
  if (status == 0)
    status = db_transaction_commit(trim.instance) == 0 ? 0 : -51;
  return status;
}

// Steps inside the trim's transaction, up to the commit.
int32_t move_rows(const Trim &trim, OrphanLogs *logs)
{
  const RowStateTables &t = trim.tables;
  const std::string kept_in_adds =
      std::string("UPDATE ") + t.adds + " SET vlm_state_id = :high_id WHERE ROWID IN (SELECT " +
      "a.ROWID FROM " + t.adds + " a, (SELECT VLM_DELETES_ROW_ID,vlm_state_id FROM   " + t.deletes +
      " WHERE  deleted_at IN (" + trim.segment.text + ")) d WHERE a.vlm_state_id IN (" +
      trim.segment2.text + ") AND a." + t.row_id +
      " = d.VLM_DELETES_ROW_ID(+) AND a.vlm_state_id = d.vlm_state_id(+) AND d.vlm_state_id IS "
      "NULL)";
  int32_t status =
      run_over_segment(trim, kept_in_adds, "Error when updating kept rows in adds table.");
  if (status == 0)
    status = logs->log_shapes_of_states(trim.trimmed, bound_states(trim) ? &trim.states : nullptr);
  if (status == 0)
    status = logs->close_shapes();
  if (status == 0)
    status = logs->log_rasters_of_states(trim.trimmed);
  if (status == 0)
    status = logs->log_documents_of_states(trim.trimmed);
  if (status == 0)
    status = delete_trimmed_adds(trim);
  const char *kept_deletes = "Error when updating kept rows in deletes table.";
  if (status == 0) {
    status = run_over_segment(
        trim,
        std::string("UPDATE ") + t.deletes + " SET deleted_at = :high_id WHERE deleted_at IN (" +
            trim.segment.text + ") AND vlm_state_id NOT IN (" + trim.segment2.text + ")",
        kept_deletes);
  }
  if (status == 0) {
    status = run_over_segment(trim,
                              std::string("UPDATE ") + t.deletes +
                                  " SET vlm_state_id = :high_id WHERE deleted_at NOT IN (" +
                                  trim.segment.text + ") AND vlm_state_id IN (" +
                                  trim.segment2.text + ")",
                              kept_deletes);
  }
  return status == 0 ? delete_trimmed_deletes(trim) : status;
}

} // namespace

extern "C" VL_ERROR_CODE DB_registered_table_trim_states(
    DB_INSTANCE *instance, const VL_REGINFO *registration, int32_t high_state, int32_t,
    const char *, const char *trimmed_states, const StateSubquery *segment,
    const StateSubquery *segment2, const StateSubquery *states, const StateSubquery *states2)
{
  if (!instance || !registration || !trimmed_states || !trimmed_states[0] || !segment ||
      !segment->text || !segment2 || !segment2->text || !states || !states2 ||
      (states->text && !states2->text)) {
    return -65;
  }
  Trim trim{instance, {}, high_state, trimmed_states, *segment, *segment2, *states, *states2};
  if (int32_t status = db_row_state_tables(instance, registration, &trim.tables); status != 0)
    return status;
  OrphanLogs logs(instance, registration, trim.tables);
  int32_t status = logs.open_shapes();
  if (status == 0)
    status = move_rows(trim, &logs);
  if (status != 0) {
    const VL_ERROR kept = instance->error;
    db_rollback_ddlsql(instance);
    instance->error = kept;
    return status;
  }
  // The trim stands; every clean-up runs and the first failure is the result.
  return logs.clean_up_every();
}
