// Removing states and merging changes on hand-made versioned tables over
// the state tree 0 -> 1 -> 2 (lineage 1) beside 0 -> 3 (lineage 3).
#include <gtest/gtest.h>

#include <string>

#include "versions/state_rows/state_rows.h"
#include "versions/state_rows/tests/database/state_rows_fixture.h"
#include "vlm_dblog.h"
#include "vlm_dbversions.h"

namespace vlmdb::test
{
namespace
{

TEST_F(StateRows, RemovingStatesTakesTheirRowsAndLeavesTheOtherStatesAlone)
{
  struct Case {
    const char *states;
    const char *adds;
    const char *deletes;
  };
  for (const Case &c : {
           Case{"2", "13@1 14@3 15@3", "10:0@3 11:0@3 12:0@1 12:0@3 15:3@3"},
           Case{"3", "11@2 13@1", "11:0@2 12:0@1"},
           Case{"1,2", "14@3 15@3", "10:0@3 11:0@3 12:0@3 15:3@3"},
       }) {
    SetUp();
    ASSERT_FALSE(HasFatalFailure());
    const std::string lineage3 = view(kLineage3);
    const std::string lineage1 = view(kLineage1);
    ASSERT_EQ(DB_registered_table_remove_state_list(db.get(), &parcels, c.states), 0)
        << db.log.text();
    EXPECT_EQ(adds(), c.adds) << c.states;
    EXPECT_EQ(deletes_rows(db.get(), "d7"), c.deletes) << c.states;
    if (std::string(c.states) == "2")
      EXPECT_EQ(view(kLineage1), lineage1);
    if (std::string(c.states) != "3")
      EXPECT_EQ(view(kLineage3), lineage3);
  }
}

TEST_F(StateRows, RemovingOneStateIsTheListOfIt)
{
  ASSERT_EQ(DB_registered_table_remove_state(db.get(), &parcels, 3), 0) << db.log.text();
  EXPECT_EQ(adds(), "11@2 13@1");
  EXPECT_EQ(view(kLineage3), "10:a 11:b 12:c");
}

TEST_F(StateRows, RemovingAStateDeletesOnlyTheShapesNoRowRefersTo)
{
  use_layer();
  // 101 stays with the base row 11 after its replacement in 2 goes; 103
  // goes with the adds row of state 1 only when state 1 is removed.
  for (const char *sql : {"CREATE TABLE f9 (fid INTEGER)", "CREATE TABLE s9 (sp_fid INTEGER)",
                          "INSERT INTO f9 VALUES (100), (101), (102), (103), (104), (105)",
                          "INSERT INTO s9 VALUES (101), (101), (103), (104)"}) {
    ASSERT_EQ(db.sql(sql), 0) << sql;
  }
  const std::string logfiles = scalar(db.get(), "SELECT count(*) FROM vlm_logfiles");
  ASSERT_EQ(DB_registered_table_remove_state_list(db.get(), &parcels, "1,2"), 0) << db.log.text();
  EXPECT_EQ(ordered_rows(db.get(), "f9", "fid || ''"), "100 101 102 104 105") << db.log.text();
  EXPECT_EQ(ordered_rows(db.get(), "s9", "sp_fid || ''"), "101 101 104");
  EXPECT_EQ(scalar(db.get(), "SELECT count(*) FROM vlm_logfiles"), logfiles)
      << "the shape log file is deleted";
}

TEST_F(StateRows, RemovingStatesDeletesOnlyTheDocumentsNoRowRefersTo)
{
  ASSERT_NO_FATAL_FAILURE(use_xml_column());
  const std::string logfiles = logfile_count();
  // Base 11 still holds 101, which state 2's version of 11 held too.
  ASSERT_EQ(DB_registered_table_remove_state_list(db.get(), &parcels, "2,3"), 0) << db.log.text();
  EXPECT_EQ(adds(), "13@1");
  EXPECT_EQ(documents(), "100 101 102 103");
  EXPECT_EQ(logfile_count(), logfiles) << "the document log files are deleted";
}

TEST_F(StateRows, AFailedDocumentLogFileLeavesNoLogFileAndNoChange)
{
  ASSERT_NO_FATAL_FAILURE(use_xml_column());
  // A second XML column whose business column is gone: its log file
  // cannot be filled, after the first one was.
  superuser_ok("INSERT INTO vlm.vlm_xml_columns (column_id, registration_id, column_name) "
               "VALUES (701, 7, 'GONE')");
  db_xml_cache_free(db.get()); // read the columns again
  const std::string logfiles = logfile_count();
  EXPECT_NE(DB_registered_table_remove_state_list(db.get(), &parcels, "2,3"), 0);
  EXPECT_EQ(logfile_count(), logfiles);
  EXPECT_EQ(adds(), "11@2 13@1 14@3 15@3");
  EXPECT_EQ(documents(), "100 101 102 103 104 105");
  superuser_ok("DELETE FROM vlm.vlm_xml_columns WHERE column_id = 701");
}

TEST_F(StateRows, MergingMakesTheTargetSeeTheSourcesChanges)
{
  ASSERT_EQ(DB_registered_table_copy_changes(db.get(), &parcels, 2, "3", kLineage2), 0)
      << db.log.text();
  // 14 survives state 3, 15 was deleted there. Base 10 gets one deletes
  // row in state 0; 11 as state 2 wrote it gets one; 12 was already gone.
  EXPECT_EQ(adds(), "11@2 13@1 14@2 14@3 15@3");
  EXPECT_EQ(deletes_rows(db.get(), "d7"),
            "10:0@2 10:0@3 11:0@2 11:0@3 11:2@2 12:0@1 12:0@3 15:3@3");
  EXPECT_EQ(view(kLineage2), "13:d 14:e");
}

TEST_F(StateRows, AMergeWhoseDeletesFailLeavesNothingMerged)
{
  ASSERT_EQ(db.sql("ALTER TABLE d7 ADD CHECK (NOT (deleted_at = 2 AND vlm_deletes_row_id = 10))"),
            0);
  EXPECT_EQ(DB_registered_table_copy_changes(db.get(), &parcels, 2, "3", kLineage2), -51);
  EXPECT_NE(db.log.text().find("DB_registered_table_copy_changes"), std::string::npos);
  EXPECT_EQ(db->error.vlm_error, -51);
  EXPECT_EQ(adds(), "11@2 13@1 14@3 15@3") << db.log.text();
}

TEST_F(StateRows, StatementFailuresAreMapped)
{
  struct Case {
    const char *sql;
    int32_t status;
    bool logged;
  };
  for (const Case &c : {Case{"DELETE FROM no_such_table", -37, false},
                        Case{"DELETE FROM a7 WHERE objectid = 'x'", -51, true},
                        Case{"DELETE FROM a7 WHERE objectid = 99", 0, false}}) {
    const size_t before = db.log.text().size();
    EXPECT_EQ(S_execute_dmlsql(db.get(), c.sql, DB_EXEC_COMMIT, "context"), c.status) << c.sql;
    EXPECT_EQ(db.log.text().find("S_execute_dmlsql", before) != std::string::npos, c.logged)
        << c.sql;
  }
}

TEST_F(StateRows, AnIdLogFileHoldsTheIdsOrIsNotLeftBehind)
{
  const int32_t ids[] = {11, 13};
  VL_LOGINFO logfile{};
  ASSERT_EQ(db_registered_table_make_id_logfile(db.get(), &parcels, ids, 2, &logfile), 0)
      << db.log.text();
  VL_LOGINFO stored{};
  EXPECT_EQ(DB_log_get_by_name(db.get(), logfile.logfile_name, &stored), 0);
  EXPECT_EQ(DB_log_delete(db.get(), logfile.logfile_name), 0);

  ASSERT_EQ(db_registered_table_make_id_logfile(db.get(), &parcels, ids, -1, &logfile), -66);
  EXPECT_NE(DB_log_get_by_name(db.get(), logfile.logfile_name, &stored), 0);
}

} // namespace
} // namespace vlmdb::test
