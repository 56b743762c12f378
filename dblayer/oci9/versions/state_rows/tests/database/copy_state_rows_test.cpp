// Rows of one state copied into another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "versions/state_rows/tests/database/state_rows_fixture.h"
#include "vlm_dbversion_rows.h"

namespace vlmdb::test
{
namespace
{

int32_t copy_rows(LayersConnection &db, const VL_REGINFO &reg, int32_t source,
                  const char *source_lineage, int32_t target, const char *target_lineage,
                  const std::vector<int32_t> &ids)
{
  return DB_registered_table_copy_state_rows(db.get(), &reg, source, source_lineage, 0, target,
                                             target_lineage, 0, ids.data(),
                                             static_cast<int32_t>(ids.size()));
}

TEST_F(StateRows, TheTargetShowsTheSourcesVersionOfTheRowsTheSourceSees)
{
  const std::string other_branch = view(kLineage3);
  // 11: the target replaced it, the source sees the base row; 12: the
  // source deleted it, so the target keeps its own view.
  ASSERT_EQ(copy_rows(db, parcels, 1, kLineage1, 2, kLineage2, {11, 12}), 0) << db.log.text();
  EXPECT_EQ(view(kLineage2), "10:a 11:b 13:d");
  EXPECT_EQ(adds(), "11@2 13@1 14@3 15@3");
  EXPECT_EQ(scalar(db.get(), "SELECT name FROM a7 WHERE objectid = 11 AND vlm_state_id = 2"), "b");
  EXPECT_EQ(view(kLineage3), other_branch);
}

TEST_F(StateRows, RowsTheTargetDeletedComeBackAsTheSourceHasThem)
{
  // State 3 deleted 10 and 11 and never saw 13; 15 the source never saw.
  ASSERT_EQ(copy_rows(db, parcels, 1, kLineage1, 3, kLineage3, {10, 11, 13, 15}), 0)
      << db.log.text();
  EXPECT_EQ(view(kLineage3), "10:a 11:b 13:d 14:e");
  EXPECT_EQ(view(kLineage1), "10:a 11:b 13:d");
  // Rows the source sees and the target still sees get a deletes entry.
  ASSERT_EQ(copy_rows(db, parcels, 2, kLineage2, 3, kLineage3, {11}), 0) << db.log.text();
  EXPECT_EQ(view(kLineage3), "10:a 11:b2 13:d 14:e");
}

// A LONG RAW value reaches the target's new version whole, and only it.
TEST_F(StateRows, ALongRawValueIsCopiedIntoTheTargetsVersionAlone)
{
  const VL_REGINFO pictures = versioned_registration(8, "PICS");
  make_versioned_tables(db.get(), "pics", 8,
                        "objectid INTEGER, name VARCHAR2(20), picture LONG RAW NOT NULL");
  ASSERT_FALSE(HasFatalFailure());
  for (const char *sql :
       {"INSERT INTO pics VALUES (1, 'one', HEXTORAW('0102'))",
        "INSERT INTO a8 VALUES (1, 'one', decode(repeat('0123456789abcdef', 200000), 'hex'), 1), "
        "(1, 'three', HEXTORAW('33'), 3)",
        "INSERT INTO d8 VALUES (0, 1, 1), (0, 1, 3)"}) {
    ASSERT_EQ(db.sql(sql), 0) << sql;
  }
  const std::string big = scalar(db.get(), "SELECT md5(picture) FROM a8 WHERE vlm_state_id = 1");
  ASSERT_EQ(copy_rows(db, pictures, 1, kLineage1, 2, kLineage2, {1}), 0) << db.log.text();
  EXPECT_EQ(scalar(db.get(), "SELECT md5(picture) FROM a8 WHERE vlm_state_id = 2"), big);
  EXPECT_EQ(ordered_rows(db.get(), "a8", "vlm_state_id || ':' || length(picture)"),
            "1:1600000 2:1600000 3:1");
  EXPECT_EQ(ordered_rows(db.get(), "d8", "vlm_state_id || '@' || deleted_at"), "0@1 0@3 1@2");
}

TEST_F(StateRows, CopyingKeepsTheDocumentsRowsStillHold)
{
  ASSERT_NO_FATAL_FAILURE(use_xml_column());
  // State 2's own version of 11 holds a document of its own.
  ASSERT_EQ(db.sql("UPDATE a7 SET shape = 106 WHERE objectid = 11 AND vlm_state_id = 2"), 0);
  ASSERT_EQ(db.sql("INSERT INTO vlm_xml_doc700 VALUES (106, NULL)"), 0);
  ASSERT_EQ(copy_rows(db, parcels, 1, kLineage1, 2, kLineage2, {11}), 0) << db.log.text();
  EXPECT_EQ(view(kLineage2), "10:a 11:b 13:d");
  EXPECT_EQ(documents(), held_documents());
  EXPECT_EQ(documents(), "100 101 102 103 104 105");
}

} // namespace
} // namespace vlmdb::test
