// Scans of VLM.TABLE_REGISTRY on the live cluster: all rows, id lists
// short and long, bit sets in batches, and the tables modified in a range
// of states of a lineage.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/cache/cursor_cache.h"
#include "runtime/registrations/tests/database/registry_fixture.h"
#include "versions/registration_scan.h"
#include "vlm_bitmap.h"
#include "vlm_dbregistry.h"
#include "vlm_dbversions.h"

namespace vlmdb::test
{
namespace
{

using Ids = std::vector<int32_t>;

class RegistrationScans : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    recreate_table_registry();
    superuser("DROP TABLE IF EXISTS vlm.mvtables_modified, vlm.state_lineages; "
              "CREATE TABLE vlm.mvtables_modified (state_id integer NOT NULL, registration_id "
              "integer NOT NULL); CREATE TABLE vlm.state_lineages (lineage_name integer NOT NULL, "
              "lineage_id integer NOT NULL); GRANT SELECT ON vlm.mvtables_modified, "
              "vlm.state_lineages TO PUBLIC");
  }
  void SetUp() override
  {
    superuser("DELETE FROM vlm.table_registry; DELETE FROM vlm.mvtables_modified; "
              "DELETE FROM vlm.state_lineages");
    db.open_test_user();
  }
  // Registrations 1 to n.
  static void register_range(int32_t n)
  {
    superuser("INSERT INTO vlm.table_registry SELECT g, 'T' || g, 'OWNER', 'OBJECTID', NULL, 2, "
              "1000, NULL, NULL, NULL FROM generate_series(1, " +
              std::to_string(n) + ") g");
  }
  // The ids of every row a scan hands out, from its start call.
  template <typename Scan> Ids drain(Scan scan, int32_t *last = nullptr)
  {
    Ids ids;
    VL_REGINFO r{};
    int32_t status = scan(1, &r);
    for (; status == 0; status = scan(0, &r))
      ids.push_back(r.reg_id);
    if (last)
      *last = status;
    else
      EXPECT_EQ(status, -4) << db->error.err_msg1;
    return ids;
  }
  Ids all()
  {
    return drain([&](int32_t s, VL_REGINFO *r) { return DB_registration_scan(db.get(), s, r); });
  }
  Ids listed(const Ids &list)
  {
    return drain([&](int32_t s, VL_REGINFO *r) {
      return S_registration_scan(db.get(), s, static_cast<int32_t>(list.size()), list.data(), r);
    });
  }
  Ids modified(int32_t low, int32_t high, int32_t lineage)
  {
    return drain([&](int32_t s, VL_REGINFO *r) {
      return db_registration_modified_scan(db.get(), s, low, high, lineage, r);
    });
  }
  int32_t hits(int32_t slot)
  {
    return db->cursor_cache.held[slot].hits;
  }

  Instance db;
};

Ids range(int32_t first, int32_t last)
{
  Ids ids;
  for (int32_t id = first; id <= last; ++id)
    ids.push_back(id);
  return ids;
}

TEST_F(RegistrationScans, AnEmptyRegistryFinishesAtTheStart)
{
  VL_REGINFO r{};
  EXPECT_EQ(DB_registration_scan(db.get(), 0, &r), -14);
  EXPECT_EQ(DB_registration_scan(db.get(), 1, &r), -4);
  EXPECT_EQ(DB_registration_scan(db.get(), 0, &r), -14);
}

TEST_F(RegistrationScans, RowsComeInIdOrderWithNullsFilledIn)
{
  register_table(9, "OWNER", "NINE", 0x1003, "'OID', 'nine', 'KW', 40, 'NINE_V'");
  register_table(2, "OWNER", "TWO", 2, "NULL, NULL, NULL, NULL, NULL");
  register_table(5, "OWNER", "FIVE", 0);
  EXPECT_EQ(all(), (Ids{2, 5, 9}));
  VL_REGINFO r;
  std::memset(&r, 0x55, sizeof r);
  ASSERT_EQ(DB_registration_scan(db.get(), 1, &r), 0);
  EXPECT_STREQ(r.tag, "ReG");
  EXPECT_STREQ(r.table_name, "TWO");
  EXPECT_STREQ(r.owner, "OWNER");
  EXPECT_STREQ(r.rowid_column, "");
  EXPECT_STREQ(r.description, "");
  EXPECT_STREQ(r.config_keyword, "");
  EXPECT_STREQ(r.imv_view_name, "");
  EXPECT_STREQ(r.database, "");
  EXPECT_EQ(r.minimum_id, 1u);
  EXPECT_EQ(r.privileges, 0);
  EXPECT_EQ(r.registration_date, 1000u);
  ASSERT_EQ(DB_registration_scan(db.get(), 0, &r), 0);
  ASSERT_EQ(DB_registration_scan(db.get(), 0, &r), 0);
  EXPECT_EQ(r.flags, 0x1003);
  EXPECT_STREQ(r.rowid_column, "OID");
  EXPECT_STREQ(r.description, "nine");
  EXPECT_STREQ(r.config_keyword, "KW");
  EXPECT_EQ(r.minimum_id, 40u);
  EXPECT_STREQ(r.imv_view_name, "NINE_V");
}

TEST_F(RegistrationScans, ManyRowsComeInBatches)
{
  register_range(250);
  EXPECT_EQ(all(), range(1, 250));
  // A new start abandons the open scan.
  VL_REGINFO r{};
  ASSERT_EQ(DB_registration_scan(db.get(), 1, &r), 0);
  ASSERT_EQ(DB_registration_scan(db.get(), 0, &r), 0);
  ASSERT_EQ(DB_registration_scan(db.get(), 1, &r), 0);
  EXPECT_EQ(r.reg_id, 1);
}

TEST_F(RegistrationScans, ShortAndLongIdListsGiveTheSameRows)
{
  register_range(40);
  // Ids without a row are skipped; the order is the ids'.
  Ids short_list = {33, 7, 500, 1};
  EXPECT_EQ(listed(short_list), (Ids{1, 7, 33}));
  Ids thirty = range(11, 40);
  EXPECT_EQ(listed(thirty), range(11, 40));
  EXPECT_EQ(hits(DB_HELD_REGISTRATION_SCAN), 2); // one held statement for both
  Ids long_list = range(1, 30);
  long_list.push_back(999);
  long_list.push_back(40);
  EXPECT_EQ(listed(long_list), [] {
    Ids ids = range(1, 30);
    ids.push_back(40);
    return ids;
  }());
  EXPECT_EQ(hits(DB_HELD_REGISTRATION_SCAN), 2);
  VL_REGINFO r{};
  EXPECT_EQ(S_registration_scan(db.get(), 1, -1, nullptr, &r), -66);
}

TEST_F(RegistrationScans, BitSetsAreAskedForInBatchesOf150)
{
  register_range(200);
  VLS_Bitmap *bits = VLS_Bitmap_Create(300, 0);
  ASSERT_NE(bits, nullptr);
  auto scan = [&](int32_t s, VL_REGINFO *r) {
    return db_registration_scan_by_bitmap(db.get(), s, bits, r);
  };
  VL_REGINFO r{};
  EXPECT_EQ(scan(1, &r), -4);
  // Bits 9..159 stand for ids 10..160: 151 ids, queried as 150 and 1.
  for (int32_t bit = 9; bit <= 159; ++bit)
    VLS_Bitmap_Set(bits, bit, 1);
  // Ids past the registry's rows are skipped.
  VLS_Bitmap_Set(bits, 250, 1);
  EXPECT_EQ(drain(scan), range(10, 160));
  EXPECT_EQ(hits(DB_HELD_REGISTRATION_SCAN), 1); // the batch of one id
  // Without a bit set all rows.
  EXPECT_EQ(drain([&](int32_t s, VL_REGINFO *row) {
              return db_registration_scan_by_bitmap(db.get(), s, nullptr, row);
            }).size(),
            200u);
  VLS_Bitmap_Destroy(bits);
}

TEST_F(RegistrationScans, ModifiedTablesOfAStateRangeOfALineage)
{
  register_range(9);
  superuser("INSERT INTO vlm.mvtables_modified VALUES (10, 2), (11, 5), (11, 2), (20, 9), "
            "(30, 7); INSERT INTO vlm.state_lineages VALUES (1, 10), (1, 11), (1, 20), "
            "(2, 30), (2, 20)");
  EXPECT_EQ(modified(10, 20, 1), (Ids{2, 5}));
  EXPECT_EQ(modified(10, 21, 1), (Ids{2, 5, 9}));
  EXPECT_EQ(modified(0, 100, 2), (Ids{7, 9}));
  EXPECT_EQ(modified(0, 100, 3), Ids{});
  // One statement, prepared once, served the four scans.
  EXPECT_EQ(db_registration_modified_scan_hits(db.get()), 4);
  VL_REGINFO r{};
  EXPECT_EQ(db_registration_modified_scan(db.get(), 0, 0, 0, 0, &r), -14);
}

// The set bits of a bit set as registration ids.
Ids marked(const VLS_Bitmap *bits)
{
  Ids ids;
  for (int32_t bit = VLS_Bitmap_Scan(bits, 0, 1); bit >= 0; bit = VLS_Bitmap_Scan(bits, bit + 1, 1))
    ids.push_back(bit + 1);
  return ids;
}

TEST_F(RegistrationScans, TablesModifiedByStatesAreMarkedByRegistration)
{
  superuser("INSERT INTO vlm.mvtables_modified SELECT 100 + g, 40 FROM generate_series(1, 31) g; "
            "INSERT INTO vlm.mvtables_modified VALUES (7, 1), (7, 33), (9, 5), (9, 0), (8, 3), "
            "(9, 70)");
  const struct {
    const char *states;
    Ids registrations;
    int32_t hits; // of the held statement after the call
  } cases[] = {
      {"7", {1, 33}, 1},
      {"7,9", {1, 5, 33}, 2}, // 0 and the id beyond the set are passed over
      {"131", {40}, 3},
      // 31 ids get a statement of their own.
      {"101,102,103,104,105,106,107,108,109,110,111,112,113,114,115,116,117,118,119,120,121,"
       "122,123,124,125,126,127,128,129,130,8",
       {3, 40},
       3},
      {"SELECT 8 FROM DUAL", {3}, 3},
  };
  for (const auto &c : cases) {
    VLS_Bitmap *bits = VLS_Bitmap_Create(64, 0);
    EXPECT_EQ(DB_state_list_get_modified_mvtables(db.get(), 0, c.states, bits), 0) << c.states;
    EXPECT_EQ(marked(bits), c.registrations) << c.states;
    EXPECT_EQ(hits(DB_HELD_MODIFIED_REGISTRATIONS), c.hits) << c.states;
    VLS_Bitmap_Destroy(bits);
  }
  VL_STATEINFO state{};
  state.id = 9;
  VLS_Bitmap *bits = VLS_Bitmap_Create(64, 0);
  EXPECT_EQ(DB_state_get_modified_mvtables(db.get(), &state, bits), 0);
  EXPECT_EQ(marked(bits), (Ids{5}));
  // Texts that are neither a list nor one subquery run nothing.
  for (const char *text : {"7;", "7,,9", "SELECT 7 FROM DUAL; DELETE FROM vlm.mvtables_modified",
                           "7) OR (1 = 1", "SELECT 7 FROM DUAL -- "}) {
    EXPECT_EQ(DB_state_list_get_modified_mvtables(db.get(), 0, text, bits), -66) << text;
  }
  EXPECT_EQ(DB_state_list_get_modified_mvtables(db.get(), 0, nullptr, bits), -1);
  EXPECT_EQ(DB_state_list_unflag_modified_mvtables(db.get(), nullptr, nullptr), 0);
  EXPECT_EQ(superuser("SELECT COUNT(*) FROM vlm.mvtables_modified"), "37");
  VLS_Bitmap_Destroy(bits);
}

TEST_F(RegistrationScans, AMissingTableIsRecorded)
{
  superuser("ALTER TABLE vlm.state_lineages RENAME TO state_lineages_gone");
  int32_t last = 0;
  EXPECT_EQ(
      drain([&](int32_t s,
                VL_REGINFO *r) { return db_registration_modified_scan(db.get(), s, 0, 9, 1, r); },
            &last),
      Ids{});
  EXPECT_EQ(last, -51);
  EXPECT_EQ(db->error.ext_error, 942);
  db_transaction_rollback(db.get());
  superuser("ALTER TABLE vlm.state_lineages_gone RENAME TO state_lineages");
  register_range(3);
  superuser("INSERT INTO vlm.mvtables_modified VALUES (1, 3); INSERT INTO vlm.state_lineages "
            "VALUES (1, 1)");
  EXPECT_EQ(modified(0, 9, 1), (Ids{3}));
}

} // namespace
} // namespace vlmdb::test
