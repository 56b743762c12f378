// Restoring rows in a state and along its lineage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "versions/state_rows/tests/database/state_rows_fixture.h"
#include "vlm_dbversion_rows.h"

namespace vlmdb::test
{
namespace
{

constexpr int32_t kLineageName1 = 1;

int32_t restore(LayersConnection &db, const VL_REGINFO &reg, int32_t state,
                const std::vector<int32_t> &ids)
{
  return DB_registered_table_restore_rows(db.get(), &reg, state, ids.data(),
                                          static_cast<int32_t>(ids.size()));
}

int32_t restore_newest(LayersConnection &db, const VL_REGINFO &reg, int32_t state,
                       int32_t lineage_name, const std::vector<int32_t> &ids)
{
  return DB_registered_table_restore_rows_from_lineage_by_rowid(
      db.get(), &reg, state, lineage_name, ids.data(), static_cast<int32_t>(ids.size()));
}

TEST_F(StateRows, RestoringInAStateShowsTheParentsVersion)
{
  const std::string other_branch = view(kLineage3);
  const std::string logfiles = logfile_count();
  // 11 was replaced in state 2; 10 was never changed there.
  ASSERT_EQ(restore(db, parcels, 2, {11, 10}), 0) << db.log.text();
  EXPECT_EQ(view(kLineage2), view(kLineage1));
  EXPECT_EQ(view(kLineage2), "10:a 11:b 13:d");
  EXPECT_EQ(view(kLineage3), other_branch);
  EXPECT_EQ(adds(), "13@1 14@3 15@3");
  EXPECT_EQ(logfile_count(), logfiles);
}

TEST_F(StateRows, RestoringAlongTheLineageRemovesOnlyTheNewestChange)
{
  // 12, deleted in 1, written again in 2: only that write is undone.
  ASSERT_EQ(db.sql("INSERT INTO a7 VALUES (12, 'c2', 102, 2)"), 0);
  const std::string other_branch = view(kLineage3);
  ASSERT_EQ(view(kLineage2), "10:a 11:b2 12:c2 13:d");
  // 11: the replacement in 2 (adds row and deletes entry of one state)
  // goes whole; 13: its insert in 1 goes; 10 has no change in the lineage.
  ASSERT_EQ(restore_newest(db, parcels, 2, kLineageName1, {10, 11, 12, 13}), 0) << db.log.text();
  EXPECT_EQ(view(kLineage2), "10:a 11:b");
  EXPECT_EQ(view(kLineage3), other_branch);
  EXPECT_EQ(adds(), "14@3 15@3");
  EXPECT_EQ(ordered_rows(db.get(), "d7", "vlm_deletes_row_id || '@' || deleted_at"),
            "10@3 11@3 12@1 12@3 15@3");
  // The caller's transaction holds the change: nothing was committed.
  ASSERT_EQ(db_transaction_rollback(db.get()), 0);
  EXPECT_EQ(view(kLineage2), "10:a 11:b2 12:c2 13:d");
}

TEST_F(StateRows, RestoringADeletionBringsTheRowBack)
{
  // In 3: 15 written and deleted again (one state), 10 deleted.
  ASSERT_EQ(restore_newest(db, parcels, 3, 3, {10, 15}), 0) << db.log.text();
  EXPECT_EQ(view(kLineage3), "10:a 14:e");
  EXPECT_EQ(adds(), "11@2 13@1 14@3");
}

TEST_F(StateRows, RestoringReleasesTheShapesNoRowHolds)
{
  use_layer();
  for (const char *sql : {"CREATE TABLE f9 (fid INTEGER)", "CREATE TABLE s9 (sp_fid INTEGER)",
                          "INSERT INTO f9 VALUES (100), (101), (102), (103), (104), (105)",
                          "INSERT INTO s9 VALUES (103), (104)"}) {
    ASSERT_EQ(db.sql(sql), 0) << sql;
  }
  // 101 stays with the base row 11; 103 goes with the insert of 13.
  ASSERT_EQ(restore(db, parcels, 2, {11}), 0) << db.log.text();
  ASSERT_EQ(restore_newest(db, parcels, 1, kLineageName1, {13}), 0) << db.log.text();
  EXPECT_EQ(ordered_rows(db.get(), "f9", "fid || ''"), "100 101 102 104 105");
  EXPECT_EQ(ordered_rows(db.get(), "s9", "sp_fid || ''"), "104");
}

TEST_F(StateRows, AFailedRestoreLeavesTheRowsAsTheyWere)
{
  ASSERT_EQ(db.sql("DROP TABLE d7"), 0);
  const std::string logfiles = logfile_count();
  // The adds row goes first, then the missing deletes table fails the call.
  EXPECT_EQ(restore(db, parcels, 2, {11}), -37);
  EXPECT_EQ(adds(), "11@2 13@1 14@3 15@3");
  // The choice of the newest changes reads the deletes table first.
  EXPECT_EQ(restore_newest(db, parcels, 2, kLineageName1, {11}), -51);
  EXPECT_EQ(db->error.ext_error, 942);
  EXPECT_EQ(adds(), "11@2 13@1 14@3 15@3");
  EXPECT_EQ(logfile_count(), logfiles);
}

TEST_F(StateRows, RestoringKeepsTheDocumentsRowsStillHold)
{
  ASSERT_NO_FATAL_FAILURE(use_xml_column());
  ASSERT_EQ(restore(db, parcels, 3, {14}), 0) << db.log.text();
  ASSERT_EQ(restore_newest(db, parcels, 2, kLineageName1, {11}), 0) << db.log.text();
  EXPECT_EQ(adds(), "13@1 15@3");
  // 101 stays with base row 11; 104 had no other row.
  EXPECT_EQ(documents(), held_documents());
  EXPECT_EQ(documents(), "100 101 102 103 105");
}

} // namespace
} // namespace vlmdb::test
