// The registration cache of a connection's server cache on the live
// cluster: records kept until the registrations change, row-id ranges held
// and merged, sequences brought in line with a changed registration, the
// lists, raster and band ids and the restart of XML document ids.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/tests/database/raster_catalogue.h"
#include "runtime/registrations/rowid_pipe.h"
#include "runtime/registrations/tests/database/registry_fixture.h"
#include "runtime/server_cache/server_record.h"
#include "runtime/server_cache/tests/database/stamped_server.h"
#include "vlm_dbregistry.h"
#include "vlm_dbsequence.h"
#include "vlm_files.h"
#include "vlm_smserver.h"
#include "vlm_smstamps.h"
#include "vlm_smxml_ids.h"

namespace vlmdb::test::registration_cache_test
{
namespace
{

// Registrations whose pipes the tests may fill; emptied and removed after.
constexpr int32_t kPiped[] = {3702, 3705, 3706};

using Range = std::pair<uint32_t, uint32_t>;
using Ids = std::vector<int32_t>;

// A direct connection of the test login with its server cache.
struct Worker {
  ~Worker()
  {
    SM_server_close(server);
    DB_instance_close(instance);
  }
  VL_ERROR_CODE open(int32_t refresh_interval)
  {
    if (VL_ERROR_CODE status = DB_instance_open(
            nullptr, "vlm", test_user(), test_password().c_str(), &init, 0, &instance, nullptr);
        status != 0) {
      return status;
    }
    return SM_server_open(instance, "regcache", 0, 1, 0, refresh_interval, 0, &server, nullptr);
  }
  DB_INSTANCE_INIT init{};
  DB_INSTANCE *instance = nullptr;
  SM_SERVER *server = nullptr;
};

class RegistrationCache : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    recreate_shared_tables();
    recreate_table_registry();
    // The schema of another owner, whose sequences this login may not make.
    superuser("CREATE SCHEMA IF NOT EXISTS someone; GRANT USAGE ON SCHEMA someone TO PUBLIC");
    superuser("DROP TABLE IF EXISTS vlm.mvtables_modified, vlm.state_lineages; "
              "CREATE TABLE vlm.mvtables_modified (state_id integer NOT NULL, registration_id "
              "integer NOT NULL); CREATE TABLE vlm.state_lineages (lineage_name integer NOT NULL, "
              "lineage_id integer NOT NULL); GRANT SELECT ON vlm.mvtables_modified, "
              "vlm.state_lineages TO PUBLIC");
  }
  // Pipes outlive the suite: the other suites of the program find none.
  static void TearDownTestSuite()
  {
    for (int32_t id : kPiped)
      superuser("SELECT dbms_pipe.remove_pipe('Velmor_IdPipe" + std::to_string(id) + "')");
  }
  void SetUp() override
  {
    superuser("DELETE FROM vlm.table_registry");
    ASSERT_EQ(w.open(-1), 0) << w.instance->error.err_msg1;
    for (const char *sql :
         {"DROP TABLE parcels", "DROP SEQUENCE R3702", "DROP SEQUENCE R3705", "DROP SEQUENCE R3706",
          "DROP SEQUENCE VLM_RID_3721", "DROP SEQUENCE VLM_BID_3721", "DROP TABLE vlm_xml_doc3731",
          "DROP SEQUENCE xml_doc3731_id_generator"}) {
      db_execute_ddlsql(w.instance, sql, 0, DB_EXEC_RESET);
    }
    run("CREATE TABLE parcels (objectid INTEGER, name VARCHAR2(20))");
    for (int32_t id : kPiped)
      ASSERT_EQ(DBS_registration_clear_rowids(w.instance, id), 0);
  }
  void TearDown() override
  {
    for (int32_t id : kPiped)
      DBS_registration_clear_rowids(w.instance, id);
  }
  void run(const std::string &sql)
  {
    ASSERT_EQ(db_execute_ddlsql(w.instance, sql.c_str(), 0, DB_EXEC_COMMIT), 0) << sql;
  }
  // A registration of PARCELS of the test login.
  static void register_parcels(int32_t id, int32_t flags, const std::string &minimum = "NULL")
  {
    register_table(id, test_user(), "PARCELS", flags,
                   "'OBJECTID', NULL, NULL, " + minimum + ", NULL");
  }
  std::vector<Range> pipe_contents(int32_t id)
  {
    std::vector<Range> ranges;
    Range range;
    while (S_rowid_range_from_pipe(w.instance, id, &range.first, &range.second) == 0)
      ranges.push_back(range);
    return ranges;
  }
  const SmCachedRegistration *cached(int32_t id)
  {
    return sm_cached_registration(w.server, id);
  }
  // A column of the test login's sequence in pg_sequences.
  static std::string sequence(const std::string &name, const char *column)
  {
    return superuser(std::string("SELECT ") + column +
                     " FROM pg_sequences WHERE schemaname = lower('" + test_user() +
                     "') AND sequencename = lower('" + name + "')");
  }
  std::string registry_stamp()
  {
    return superuser("SELECT time_last_modified FROM vlm.vlm_tables_modified WHERE table_name = "
                     "'TABLE_REGISTRY'");
  }

  Worker w;
};

TEST_F(RegistrationCache, RecordsAreKeptUntilTheRegistrationsChange)
{
  register_parcels(3701, 0);
  VL_REGINFO r{};
  ASSERT_EQ(SM_shared_registration_get(w.server, 3701, &r), 0) << w.instance->error.err_msg1;
  EXPECT_STREQ(r.table_name, "PARCELS");
  superuser("UPDATE vlm.table_registry SET description = 'changed'");
  ASSERT_EQ(SM_shared_registration_get(w.server, 3701, &r), 0);
  EXPECT_STREQ(r.description, "");
  ASSERT_EQ(SM_registration_find(w.server, "", test_user(), "PARCELS", &r), 0);
  EXPECT_STREQ(r.description, "");
  EXPECT_EQ(w.server->registrations.size(), 1u);
  // Another connection's change is seen at the next check.
  Worker other;
  ASSERT_EQ(other.open(-1), 0);
  ASSERT_EQ(SM_shared_registration_touch(other.server), 0);
  // A change long past: records read after it are kept.
  superuser("UPDATE vlm.vlm_tables_modified SET time_last_modified = time_last_modified - "
            "interval '1 hour' WHERE table_name = 'TABLE_REGISTRY'");
  w.server->refresh_interval = 0;
  ASSERT_EQ(SM_registration_find(w.server, "", test_user(), "PARCELS", &r), 0);
  EXPECT_STREQ(r.description, "changed");
  EXPECT_EQ(w.server->registrations.size(), 1u);
  EXPECT_EQ(SM_shared_registration_get(w.server, 3799, &r), -220);
  EXPECT_EQ(SM_registration_find(w.server, "", test_user(), "NOTHING", &r), -220);
  EXPECT_EQ(w.server->registrations.size(), 1u);
}

// Two changes elsewhere within one second leave the time of last change as
// the first one stamped it: records read between them are not kept.
TEST_F(RegistrationCache, ASecondChangeInTheSameSecondIsSeen)
{
  register_parcels(3701, 0);
  w.server->refresh_interval = 0;
  // Stamped ahead of the clock, so that every refresh of the test falls
  // within the second of the change.
  const std::string stamp = "UPDATE vlm.vlm_tables_modified SET time_last_modified = "
                            "date_trunc('second', now()) + interval '1 minute' WHERE table_name = "
                            "'TABLE_REGISTRY'";
  ASSERT_EQ(superuser(stamp).rfind("error", 0), std::string::npos);
  VL_REGINFO r{};
  ASSERT_EQ(SM_registration_find(w.server, "", test_user(), "PARCELS", &r), 0)
      << w.instance->error.err_msg1;
  EXPECT_EQ(r.reg_id, 3701);
  // Another connection drops the registration and registers the table
  // again under another id, stamping the same second.
  superuser("DELETE FROM vlm.table_registry");
  register_parcels(3702, 0);
  superuser(stamp);
  ASSERT_EQ(SM_registration_find(w.server, "", test_user(), "PARCELS", &r), 0);
  EXPECT_EQ(r.reg_id, 3702);
  EXPECT_EQ(SM_shared_registration_get(w.server, 3701, &r), -220);
}

// A refresh made for another table's time still empties the cache when
// the registrations changed.
TEST_F(RegistrationCache, AChangeFoundByAnotherTablesRefreshIsSeen)
{
  register_parcels(3701, 0);
  ASSERT_EQ(superuser(change_time_sql("TABLE_REGISTRY",
                                      "date_trunc('second', now()) - interval '2 hours'")),
            "TABLE_REGISTRY");
  w.server->refresh_interval = 0;
  VL_REGINFO r{};
  ASSERT_EQ(SM_registration_find(w.server, "", test_user(), "PARCELS", &r), 0)
      << w.instance->error.err_msg1;
  superuser("UPDATE vlm.table_registry SET description = 'changed'");
  ASSERT_EQ(superuser(stamp_past_sql("TABLE_REGISTRY")), "TABLE_REGISTRY");
  SM_layer_get_time_last_modified(w.server);
  ASSERT_EQ(SM_registration_find(w.server, "", test_user(), "PARCELS", &r), 0);
  EXPECT_STREQ(r.description, "changed");
}

TEST_F(RegistrationCache, ReturnedRangesAreMergedOrHeld)
{
  register_parcels(3702, 2);
  VL_REGINFO r{};
  ASSERT_EQ(SM_shared_registration_get(w.server, 3702, &r), 0);
  ASSERT_EQ(SM_registration_return_rowid_range(w.server, 3702, 111, 10), 0);
  ASSERT_EQ(SM_registration_return_rowid_range(w.server, 3702, 101, 10), 0);
  EXPECT_EQ(Range(cached(3702)->range_start, cached(3702)->range_count), Range(101, 20));
  EXPECT_TRUE(pipe_contents(3702).empty());
  ASSERT_EQ(SM_registration_return_rowid_range(w.server, 3702, 131, 10), 0);
  EXPECT_EQ(Range(cached(3702)->range_start, cached(3702)->range_count), Range(131, 10));
  EXPECT_EQ(pipe_contents(3702), (std::vector<Range>{{101, 20}}));
  EXPECT_EQ(SM_registration_return_rowid_range(w.server, 3702, 500, 0), 0);

  // Requests take from the held range first.
  Range got;
  ASSERT_EQ(SM_registration_get_rowid_range(w.server, 3702, 4, 0, 0, &got.first, &got.second), 0);
  EXPECT_EQ(got, Range(131, 4));
  ASSERT_EQ(SM_registration_get_rowid_range(w.server, 3702, 10, 0, 0, &got.first, &got.second), 0);
  EXPECT_EQ(got, Range(135, 6));
  EXPECT_EQ(cached(3702)->range_count, 0u);
  // Then from the sequence, made above the highest row id in use.
  run("INSERT INTO parcels VALUES (57, 'a')");
  ASSERT_EQ(SM_registration_get_rowid_range(w.server, 3702, 20, 0, 0, &got.first, &got.second), 0)
      << w.instance->error.err_msg1;
  EXPECT_EQ(got, Range(58, 32));
  EXPECT_EQ(cached(3702)->block_size, 16);
  EXPECT_EQ(sequence("r3702", "increment_by"), "16");

  // A held range goes back to the other processes when the cache closes.
  ASSERT_EQ(SM_registration_return_rowid_range(w.server, 3702, 80, 10), 0);
  SM_server_close(w.server);
  w.server = nullptr;
  EXPECT_EQ(pipe_contents(3702), (std::vector<Range>{{80, 10}}));
}

TEST_F(RegistrationCache, RangesOfAnUncachedRegistrationGoStraightBack)
{
  ASSERT_EQ(SM_registration_return_rowid_range(w.server, 3702, 7, 3), 0);
  EXPECT_EQ(pipe_contents(3702), (std::vector<Range>{{7, 3}}));
}

TEST_F(RegistrationCache, AMissingSequenceOfAnotherOwnerIsNamed)
{
  register_table(3703, "SOMEONE", "PARCELS", 2);
  Range got{9, 9};
  EXPECT_EQ(SM_registration_get_rowid_range(w.server, 3703, 5, 0, 0, &got.first, &got.second), -51);
  EXPECT_STREQ(w.instance->error.err_msg1, "Sequence SOMEONE.R3703 does not exist.");
  EXPECT_EQ(got, Range(0, 0));
  EXPECT_EQ(SM_registration_get_rowid_range(w.server, 3799, 5, 0, 0, &got.first, &got.second),
            -220);
}

// Registrations of owners other than the connected user, however near
// their names, are never taken as its own: their missing sequences are not
// made, and their sequences are not dropped.
TEST_F(RegistrationCache, AnotherOwnersRegistrationIsNeverTheUsersOwn)
{
  const std::string user = test_user();
  const std::string others[] = {"SOMEONE", user + "X", user.substr(0, user.size() - 1), "X" + user};
  int32_t id = 3741;
  for (const std::string &owner : others) {
    register_table(id, owner, "PARCELS", 2);
    Range got{9, 9};
    EXPECT_EQ(SM_registration_get_rowid_range(w.server, id, 5, 0, 0, &got.first, &got.second), -51)
        << owner;
    EXPECT_EQ(std::string(w.instance->error.err_msg1),
              "Sequence " + owner + ".R" + std::to_string(id) + " does not exist.");
    EXPECT_EQ(got, Range(0, 0)) << owner;
    ++id;
  }
  superuser("DROP SEQUENCE IF EXISTS someone.r3749; CREATE SEQUENCE someone.r3749");
  register_table(3749, "SOMEONE", "ROADS", 2);
  EXPECT_EQ(SM_shared_registration_clear(w.server, 3749), 0) << w.instance->error.err_msg1;
  EXPECT_EQ(superuser("SELECT count(*) FROM pg_sequences WHERE schemaname = 'someone' AND "
                      "sequencename = 'r3749'"),
            "1");
  superuser("DROP SEQUENCE someone.r3749");
}

TEST_F(RegistrationCache, MaskedListsKeepAllOrNoneOfTheBits)
{
  register_parcels(3711, 0x3);
  register_table(3712, "SOMEONE", "B", 0x1);
  register_table(3713, "SOMEONE", "C", 0x6);
  register_table(3714, "SOMEONE", "D", 0);
  auto masked = [&](int32_t mask, int32_t all_bits) {
    VL_REGINFO *list = nullptr;
    int32_t count = -1;
    EXPECT_EQ(SM_registration_get_masked_list(w.server, mask, all_bits, &list, &count), 0);
    Ids ids;
    for (int32_t i = 0; i < count; ++i)
      ids.push_back(list[i].reg_id);
    if (list) {
      EXPECT_EQ(VLS_buffer_free(list, (count + 1) * static_cast<int32_t>(sizeof *list)), 0);
    }
    return ids;
  };
  EXPECT_EQ(masked(0x2, 1), (Ids{3711, 3713}));
  EXPECT_EQ(masked(0x2, 0), (Ids{3712, 3714}));
  EXPECT_EQ(masked(0x6, 1), (Ids{3713}));
  EXPECT_EQ(masked(0x8, 1), Ids{});
}

TEST_F(RegistrationCache, ListsByBitSetAndOfModifiedTables)
{
  for (int32_t id : {3711, 3712, 3713})
    register_table(id, "SOMEONE", "T" + std::to_string(id), 0);
  auto ids_of = [](VL_REGINFO *list, int32_t count) {
    Ids ids;
    for (int32_t i = 0; i < count; ++i)
      ids.push_back(list[i].reg_id);
    VLS_buffer_free(list, (count + 1) * static_cast<int32_t>(sizeof *list));
    return ids;
  };
  VL_REGINFO *list = nullptr;
  int32_t count = -1;
  ASSERT_EQ(SM_registration_get_list(w.server, nullptr, &list, &count), 0);
  EXPECT_EQ(ids_of(list, count), (Ids{3711, 3712, 3713}));
  VLS_Bitmap *bits = VLS_Bitmap_Create(4000, 0);
  ASSERT_EQ(SM_registration_get_list(w.server, bits, &list, &count), 0);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(count, 0);
  // Ids without a registration leave a shorter list.
  for (int32_t id : {3711, 3713, 3900})
    VLS_Bitmap_Set(bits, id - 1, 1);
  ASSERT_EQ(SM_registration_get_list(w.server, bits, &list, &count), 0);
  EXPECT_EQ(ids_of(list, count), (Ids{3711, 3713}));
  VLS_Bitmap_Destroy(bits);

  superuser("INSERT INTO vlm.mvtables_modified VALUES (10, 3712), (12, 3713); INSERT INTO "
            "vlm.state_lineages VALUES (1, 10), (1, 12)");
  ASSERT_EQ(SM_registration_get_modified_list(w.server, 10, 12, 1, &list, &count), 0);
  EXPECT_EQ(ids_of(list, count), (Ids{3712}));
  ASSERT_EQ(SM_registration_get_modified_list(w.server, 13, 20, 1, &list, &count), 0);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(count, 0);
}

TEST_F(RegistrationCache, ASetRegistrationGetsItsSequenceAndEmptiesTheCache)
{
  run("INSERT INTO parcels VALUES (57, 'a')");
  register_parcels(3705, 2);
  VL_REGINFO r{};
  ASSERT_EQ(SM_shared_registration_get(w.server, 3705, &r), 0);
  const std::string stamp = registry_stamp();
  // Missing: made above the highest row id, in blocks of 16.
  ASSERT_EQ(SM_shared_registration_set(w.server, 3705, &r), 0) << w.instance->error.err_msg1;
  EXPECT_EQ(sequence("r3705", "start_value"), "58");
  EXPECT_EQ(sequence("r3705", "increment_by"), "16");
  EXPECT_TRUE(w.server->registrations.empty());
  EXPECT_NE(registry_stamp(), stamp);
  // Present: raised to the minimum id and made to count one by one.
  r.minimum_id = 1000;
  r.flags |= DB_REG_SINGLE_ROWID_ALLOCATION;
  ASSERT_EQ(SM_shared_registration_set(w.server, 3705, &r), 0) << w.instance->error.err_msg1;
  EXPECT_EQ(sequence("r3705", "increment_by"), "1");
  uint32_t next = 0;
  ASSERT_EQ(DBS_sequence_get_nextval(w.instance, "R3705", &next), 0);
  EXPECT_GT(next, 1000u);
  // Another owner's missing sequence is not made.
  register_table(3704, "SOMEONE", "PARCELS", 2);
  ASSERT_EQ(SM_shared_registration_get(w.server, 3704, &r), 0);
  EXPECT_EQ(SM_shared_registration_set(w.server, 3704, &r), -400);
  EXPECT_EQ(w.server->registrations.size(), 1u);
}

TEST_F(RegistrationCache, AClearedRegistrationLosesItsSequence)
{
  register_parcels(3706, 2);
  ASSERT_EQ(DBS_sequence_create(w.instance, "R3706", 1, 16, DB_ROWID_MAXIMUM, 0, -1), 0);
  VL_REGINFO r{};
  ASSERT_EQ(SM_shared_registration_get(w.server, 3706, &r), 0);
  ASSERT_EQ(SM_shared_registration_clear(w.server, 3706), 0) << w.instance->error.err_msg1;
  EXPECT_EQ(DBS_sequence_exists(w.instance, "R3706"), -400);
  EXPECT_TRUE(w.server->registrations.empty());
  // Already gone counts as dropped.
  EXPECT_EQ(SM_shared_registration_clear(w.server, 3706), 0);
  EXPECT_EQ(SM_shared_registration_clear(w.server, 3799), -220);
}

// The ids of a cleared registration are of use to no one: neither the
// range the cache holds nor those in its pipe stay there.
TEST_F(RegistrationCache, AClearedRegistrationLeavesNothingInItsPipe)
{
  register_parcels(3706, 2);
  ASSERT_EQ(DBS_sequence_create(w.instance, "R3706", 1, 16, DB_ROWID_MAXIMUM, 0, -1), 0);
  VL_REGINFO r{};
  ASSERT_EQ(SM_shared_registration_get(w.server, 3706, &r), 0);
  ASSERT_EQ(SM_registration_return_rowid_range(w.server, 3706, 80, 10), 0);
  ASSERT_EQ(DBS_registration_return_rowid_range(w.instance, 3706, 200, 16), 0);
  ASSERT_EQ(SM_shared_registration_clear(w.server, 3706), 0) << w.instance->error.err_msg1;
  EXPECT_TRUE(pipe_contents(3706).empty());
}

// A range held for a registration that went elsewhere is not offered when
// the cache lets go of it; one of a registration still there is.
TEST_F(RegistrationCache, ARangeOfARegistrationGoneElsewhereIsNotOffered)
{
  register_parcels(3702, 2);
  register_table(3705, test_user(), "ROADS", 2);
  VL_REGINFO r{};
  for (int32_t id : {3702, 3705}) {
    ASSERT_EQ(SM_shared_registration_get(w.server, id, &r), 0);
    ASSERT_EQ(SM_registration_return_rowid_range(w.server, id, 80, 10), 0);
  }
  superuser("DELETE FROM vlm.table_registry WHERE registration_id = 3702");
  SM_server_close(w.server);
  w.server = nullptr;
  EXPECT_TRUE(pipe_contents(3702).empty());
  EXPECT_EQ(pipe_contents(3705), (std::vector<Range>{{80, 10}}));
}

TEST_F(RegistrationCache, ASetRegistrationWithARasterColumnGetsItsTwoSequences)
{
  superuser(raster_catalogue_sql());
  superuser(raster_column_row_sql(3721, test_user(), "PARCELS", "RASTER"));
  superuser("UPDATE vlm.raster_columns SET minimum_id = 100");
  for (const char *sql : {"DROP TABLE vlm_ras_3721", "DROP TABLE vlm_bnd_3721"})
    db_execute_ddlsql(w.instance, sql, 0, DB_EXEC_RESET);
  run("CREATE TABLE vlm_ras_3721 (raster_id INTEGER)");
  run("CREATE TABLE vlm_bnd_3721 (rasterband_id INTEGER)");
  run("INSERT INTO vlm_ras_3721 VALUES (57)");
  run("INSERT INTO vlm_bnd_3721 VALUES (7)");
  register_parcels(3702, 0x40);
  VL_REGINFO r{};
  ASSERT_EQ(SM_shared_registration_get(w.server, 3702, &r), 0);
  ASSERT_EQ(SM_shared_registration_set(w.server, 3702, &r), 0) << w.instance->error.err_msg1;
  EXPECT_EQ(sequence("vlm_rid_3721", "start_value"), "100") << "at the column's minimum id";
  EXPECT_EQ(sequence("vlm_bid_3721", "start_value"), "8") << "past the largest band id";
  EXPECT_EQ(sequence("vlm_rid_3721", "increment_by"), "1");
  // Present sequences are left as they are.
  ASSERT_EQ(SM_shared_registration_set(w.server, 3702, &r), 0) << w.instance->error.err_msg1;
  EXPECT_EQ(sequence("vlm_bid_3721", "start_value"), "8");
  // A registration whose raster column is not in the catalogue has none to
  // make.
  superuser("DELETE FROM vlm.raster_columns");
  EXPECT_EQ(SM_shared_registration_set(w.server, 3702, &r), 0) << w.instance->error.err_msg1;
  for (const char *sql : {"DROP TABLE vlm_ras_3721", "DROP TABLE vlm_bnd_3721"})
    db_execute_ddlsql(w.instance, sql, 0, DB_EXEC_RESET);
}

// Operations on a registration: one that changes nothing, one that asks
// for row ids one at a time.
struct Seen {
  uint32_t next_rowid = 0;
  bool change = false;
};

VL_ERROR_CODE look(void *context, VL_REGINFO *registration, uint32_t *next_rowid)
{
  auto *seen = static_cast<Seen *>(context);
  seen->next_rowid = *next_rowid;
  *next_rowid = 0;
  if (seen->change)
    registration->flags |= DB_REG_SINGLE_ROWID_ALLOCATION;
  return 0;
}

TEST_F(RegistrationCache, AnOperationThatChangesNothingWritesNothing)
{
  register_parcels(3706, 2);
  ASSERT_EQ(DBS_sequence_create(w.instance, "R3706", 40, 16, DB_ROWID_MAXIMUM, 0, -1), 0);
  VL_REGINFO r{};
  ASSERT_EQ(SM_shared_registration_get(w.server, 3706, &r), 0);
  const std::string stamp = registry_stamp();
  Seen seen;
  ASSERT_EQ(SM_shared_registration_operate(w.server, 3706, look, &seen), 0);
  EXPECT_EQ(seen.next_rowid, 41u);
  EXPECT_EQ(w.server->registrations.size(), 1u);
  EXPECT_EQ(registry_stamp(), stamp);
  EXPECT_EQ(sequence("r3706", "increment_by"), "16");
  seen.change = true;
  ASSERT_EQ(SM_shared_registration_operate(w.server, 3706, look, &seen), 0)
      << w.instance->error.err_msg1;
  EXPECT_EQ(sequence("r3706", "increment_by"), "1");
  EXPECT_TRUE(w.server->registrations.empty());
}

// The largest id the raster callbacks report, or a failure.
int32_t largest_id(void *context, const VL_RASCOLINFO *)
{
  return *static_cast<int32_t *>(context);
}

TEST_F(RegistrationCache, RasterAndBandIdsComeFromSequencesMadeByTheOwner)
{
  VL_RASCOLINFO column{};
  std::strcpy(column.owner, test_user());
  std::strcpy(column.table_name, "IMAGES");
  std::strcpy(column.raster_column, "RASTER");
  column.rastercolumn_id = 3721;
  column.minimum_id = 100;
  int32_t in_use = 57;
  uint32_t id = 0;
  ASSERT_EQ(SM_raster_get_id(w.server, &column, largest_id, &in_use, &id), 0)
      << w.instance->error.err_msg1;
  EXPECT_EQ(id, 100u); // the minimum id is above the ids in use
  ASSERT_EQ(SM_raster_get_id(w.server, &column, largest_id, &in_use, &id), 0);
  EXPECT_EQ(id, 101u);
  ASSERT_EQ(SM_rasterband_get_id(w.server, &column, largest_id, &in_use, &id), 0);
  EXPECT_EQ(id, 58u);
  EXPECT_EQ(SM_raster_return_id(w.server, &column, id), 0);
  EXPECT_EQ(SM_rasterband_return_id(w.server, &column, id), 0);
  EXPECT_EQ(SM_raster_clear_ids(w.server, &column), 0);
  EXPECT_EQ(SM_rasterband_clear_ids(w.server, &column), 0);
  EXPECT_EQ(DBS_sequence_exists(w.instance, "VLM_RID_3721"), -400);
  // Without a sequence: a failing callback, or another owner's column.
  in_use = -51;
  testing::internal::CaptureStderr();
  EXPECT_EQ(SM_raster_get_id(w.server, &column, largest_id, &in_use, &id), -1);
  std::strcpy(column.owner, "SOMEONE");
  in_use = 5;
  EXPECT_EQ(SM_rasterband_get_id(w.server, &column, largest_id, &in_use, &id), -1);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("No raster id sequence exists for rastercolumn " + std::string(test_user()) +
                     ".IMAGES.RASTER (3721)."),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("No raster band id sequence exists for rastercolumn SOMEONE.IMAGES.RASTER "
                     "(3721)."),
            std::string::npos)
      << log;
  EXPECT_EQ(SM_raster_clear_ids(w.server, &column), 0);
}

TEST_F(RegistrationCache, XmlDocumentIdsRestartAboveTheLoadedDocuments)
{
  VL_REGINFO r{};
  std::strcpy(r.owner, test_user());
  EXPECT_EQ(SM_xml_set_id_start(w.server, &r, "DOC", 3731, 1), -51); // no document table
  run("CREATE TABLE vlm_xml_doc3731 (vlm_xml_id INTEGER)");
  ASSERT_EQ(DBS_sequence_create(w.instance, "xml_doc3731_id_generator", 1, 10, 0xffffffffu, 0, -1),
            0);
  // Empty: the lowest start.
  ASSERT_EQ(SM_xml_set_id_start(w.server, &r, "DOC", 3731, 5), 0) << w.instance->error.err_msg1;
  EXPECT_EQ(sequence("xml_doc3731_id_generator", "start_value"), "5");
  run("INSERT INTO vlm_xml_doc3731 VALUES (40)");
  ASSERT_EQ(SM_xml_set_id_start(w.server, &r, "DOC", 3731, 5), 0);
  EXPECT_EQ(sequence("xml_doc3731_id_generator", "start_value"), "41");
  EXPECT_EQ(sequence("xml_doc3731_id_generator", "increment_by"), "10");
  ASSERT_EQ(SM_xml_set_id_start(w.server, &r, "DOC", 3731, 300), 0);
  EXPECT_EQ(sequence("xml_doc3731_id_generator", "start_value"), "300");
  // A missing sequence is not made.
  run("DROP SEQUENCE xml_doc3731_id_generator");
  EXPECT_EQ(SM_xml_set_id_start(w.server, &r, "DOC", 3731, 5), -37);
  std::strcpy(r.owner, "X\" OR 1=1");
  EXPECT_EQ(SM_xml_set_id_start(w.server, &r, "DOC", 3731, 5), -66);
}

TEST_F(RegistrationCache, XmlDocumentIdsComeInBlocksOfTheSequence)
{
  run("CREATE TABLE vlm_xml_doc3731 (vlm_xml_id INTEGER)");
  run("INSERT INTO vlm_xml_doc3731 VALUES (40)");
  const std::string owner = test_user();
  // Missing: the owner makes it above the largest document id.
  int32_t id = 0;
  ASSERT_EQ(SM_xml_get_id_range(w.server, 3731, owner.c_str(), 1, &id), 0)
      << w.instance->error.err_msg1;
  EXPECT_EQ(id, 41);
  EXPECT_EQ(sequence("xml_doc3731_id_generator", "increment_by"), "10");
  EXPECT_EQ(sequence("xml_doc3731_id_generator", "cache_size"), "1");
  // The rest of the block, one by one, then a new block.
  std::vector<int32_t> ids;
  for (int32_t i = 0; i < 10; ++i) {
    ASSERT_EQ(SM_xml_get_id_range(w.server, 3731, owner.c_str(), 1, &id), 0);
    ids.push_back(id);
  }
  EXPECT_EQ(ids, (std::vector<int32_t>{42, 43, 44, 45, 46, 47, 48, 49, 50, 51}));
  // A negative count drops the block: the next id starts the next block.
  ASSERT_EQ(SM_xml_get_id_range(w.server, 3731, owner.c_str(), -1, &id), 0);
  EXPECT_EQ(id, 0);
  ASSERT_EQ(SM_xml_get_id_range(w.server, 3731, owner.c_str(), 1, &id), 0);
  EXPECT_EQ(id, 61);
  // Another owner's missing sequence is not made.
  testing::internal::CaptureStderr();
  EXPECT_EQ(SM_xml_get_id_range(w.server, 3732, "SOMEONE", 1, &id), -51);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("No sequence exists for xml column 3732."), std::string::npos) << log;
}

} // namespace
} // namespace vlmdb::test::registration_cache_test
