// Row ids of a registered table looked up by UUID values into a new log
// file, the values not found marked in a bitmap; UUID strings for new rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/instance/logfile_descriptor.h"
#include "core/stream/stream.h"
#include "logfiles/open_files.h"
#include "logfiles/rows_by_uuid.h"
#include "logfiles/tests/database/fixture.h"
#include "vlm_dblog.h"
#include "vlm_temp_folder.h"

namespace vlmdb::test
{
namespace
{

const char *const kA = "{11111111-1111-1111-1111-111111111111}";
const char *const kB = "{22222222-2222-2222-2222-222222222222}";
const char *const kC = "{33333333-3333-3333-3333-333333333333}";

// Values laid out the way callers pass them, one string a stride.
std::vector<char> values_of(std::initializer_list<const char *> uuids)
{
  std::vector<char> values(uuids.size() * DB_UUID_STRIDE, '\0');
  size_t i = 0;
  for (const char *u : uuids)
    std::memcpy(&values[i++ * DB_UUID_STRIDE], u, DB_UUID_LENGTH);
  return values;
}

class RowsByUuid : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    prepare_log_file_tests();
    register_table(8, test_user(), "ROADS", 2 | 8);
  }
  void SetUp() override
  {
    ASSERT_EQ(c.status, 0);
    drop_catalogue(c);
    ASSERT_EQ(DB_log_system_tables_create(c.get()), 0) << c.log.text();
    for (const char *t : {"PARCELS", "ROADS", "A8", "T7", "T8"})
      c.sql(std::string("DROP TABLE ") + t);
    for (const char *t : {"PARCELS", "ROADS", "A8"}) {
      ASSERT_EQ(c.sql(std::string("CREATE TABLE ") + t + " (objectid INTEGER, gid CHAR(38))"), 0);
    }
    ASSERT_EQ(c.sql(std::string("INSERT INTO parcels VALUES (4, '") + kA + "')"), 0);
    ASSERT_EQ(c.sql(std::string("INSERT INTO parcels VALUES (9, '") + kC + "')"), 0);
    ASSERT_EQ(c.sql(std::string("INSERT INTO roads VALUES (5, '") + kA + "')"), 0);
    ASSERT_EQ(c.sql(std::string("INSERT INTO a8 VALUES (6, '") + kB + "')"), 0);
    ASSERT_EQ(DB_stream_init(&stream, c.get(), test_user(), "s", VL_STREAM_SPEC{}), 0);
  }
  void TearDown() override
  {
    DB_stream_free(stream);
    std::free(stream);
    while (DB_LOGFILE_DESC *d = c->logfiles.open_logfiles)
      db_log_free_descriptor(c.get(), d);
  }
  VL_REGINFO registration(const char *name)
  {
    VL_REGINFO r{};
    EXPECT_EQ(DBS_registration_get_by_name(c.get(), name, &r), 0);
    return r;
  }
  int32_t look_up(const VL_REGINFO &r, std::initializer_list<const char *> uuids,
                  const char *column = "GID")
  {
    const std::vector<char> values = values_of(uuids);
    return DB_stream_query_rowid_by_uuid(stream, &r, r.table_name, column, values.data(),
                                         static_cast<int32_t>(uuids.size()), &not_found, &loginfo);
  }
  // The distinct ids of a log file, in order.
  std::vector<int32_t> ids_of(VL_LOGINFO loginfo)
  {
    VL_LOG log = 0;
    EXPECT_EQ(DB_log_open(c.get(), &loginfo, DB_LOG_OPEN_READ, &log), 0) << c->error.err_msg1;
    std::vector<int32_t> ids;
    int32_t batch[100], count = 0;
    while (DB_log_get_id_list(c.get(), log, 100, batch, &count) == 0 || count > 0) {
      ids.insert(ids.end(), batch, batch + count);
      if (count == 0)
        break;
    }
    DB_log_close(c.get(), log);
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  LogConnection c;
  DB_STREAM *stream = nullptr;
  uint32_t not_found = 0xFFFFFFFF;
  VL_LOGINFO loginfo{};
};

TEST_F(RowsByUuid, FoundRowsAreLoggedAndAbsentValuesMarked)
{
  ASSERT_EQ(look_up(registration("PARCELS"), {kA, kB, kC}), 0) << c.log.text() << c->error.err_msg1;
  EXPECT_EQ(not_found, 1u << 1);
  EXPECT_EQ(loginfo.registration_id, 7);
  EXPECT_EQ(loginfo.flags & VL_LOG_TABLE_TARGET, VL_LOG_TABLE_TARGET);
  EXPECT_EQ(ids_of(loginfo), (std::vector<int32_t>{4, 9}));
  EXPECT_EQ(c->logfiles.open_logfiles, nullptr);
}

TEST_F(RowsByUuid, AMultiversionedTablesAddsAreFoundToo)
{
  ASSERT_EQ(look_up(registration("ROADS"), {kC, kA, kB}), 0) << c.log.text() << c->error.err_msg1;
  EXPECT_EQ(not_found, 1u);
  EXPECT_EQ(ids_of(loginfo), (std::vector<int32_t>{5, 6}));
}

TEST_F(RowsByUuid, TheTemporaryTableIsDroppedAfterAFailedJoin)
{
  const VL_REGINFO parcels = registration("PARCELS");
  ASSERT_EQ(c.sql("DROP TABLE parcels"), 0);
  EXPECT_EQ(look_up(parcels, {kA}), -51);
  EXPECT_EQ(c->logfiles.open_logfiles, nullptr);
  // The same temporary table can be made again.
  ASSERT_EQ(c.sql("CREATE TABLE parcels (objectid INTEGER, gid CHAR(38))"), 0);
  EXPECT_EQ(look_up(parcels, {kA}), 0) << c.log.text();
  EXPECT_EQ(not_found, 1u);
}

TEST_F(RowsByUuid, NamesThatAreNotPlainIdentifiersAreRefused)
{
  const VL_REGINFO parcels = registration("PARCELS");
  EXPECT_EQ(look_up(parcels, {kA}, "GID) --"), -66);
  VL_REGINFO odd = parcels;
  std::strcpy(odd.rowid_column, "1 FROM dual --");
  EXPECT_EQ(look_up(odd, {kA}), -66);
}

TEST(UuidStrings, TheFirstOfTheDrawnUuidsIsWrittenInBraces)
{
  VlmTempFolder home;
  const char *saved = std::getenv("HOME");
  const std::string saved_home = saved ? saved : "";
  setenv("HOME", home.path().c_str(), 1);
  VL_UUIDGENERATOR *generator = nullptr;
  const int32_t created = VLS_UUID_create_generator(&generator);
  if (saved)
    setenv("HOME", saved_home.c_str(), 1);
  else
    unsetenv("HOME");
  if (created == -100)
    GTEST_SKIP() << "no network interface with a hardware address";
  ASSERT_EQ(created, 0);
  char text[DB_UUID_STRIDE] = {};
  int32_t made = 0;
  EXPECT_EQ(db_get_uuid(generator, 3, &made, text), 0);
  EXPECT_EQ(made, 3);
  ASSERT_EQ(std::strlen(text), 38u);
  EXPECT_EQ(text[0], '{');
  EXPECT_EQ(text[37], '}');
  for (int32_t i : {9, 14, 19, 24})
    EXPECT_EQ(text[i], '-') << i;
  EXPECT_EQ(std::string(text).find_first_of("abcdef"), std::string::npos);
  VLS_UUID_free_generator(generator);
}

} // namespace
} // namespace vlmdb::test
