// Process rows: the connection id, the row written, read by connection and
// by worker process, scanned and counted; flags as stored and as read.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "core/instance.h"
#include "core/tests/captured_log.h"
#include "runtime/shared/tests/database/shared_fixture.h"
#include "vlm_dbprocess.h"

namespace vlmdb::test
{
namespace
{

class PinfoRows : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    recreate_shared_tables();
  }
  void SetUp() override
  {
    superuser("DELETE FROM vlm.process_information");
    c.log = log.get();
    ASSERT_EQ(c.open(test_user(), test_password()), 0) << c->error.err_msg2;
  }
  std::string column(const std::string &name)
  {
    return superuser("SELECT " + name +
                     " FROM vlm.process_information WHERE vlm_id = " + std::to_string(c.id));
  }

  CapturedLog log;
  Connection c;
  pinfo_record_t row{};
};

TEST_F(PinfoRows, TheConnectionIdIsKeptInTheInstance)
{
  EXPECT_GE(c.id, 1);
  EXPECT_EQ(c->connection_id, c.id);
}

TEST_F(PinfoRows, ARowIsWrittenReadUpdatedAndDeleted)
{
  const time_t before = std::time(nullptr);
  ASSERT_EQ(DBS_pinfo_add(c.instance, c.id, 4242, 0, "Linux", "node7", 0), 0) << c->error.err_msg2;
  EXPECT_EQ(column("direct_connect || xdr_needed"), "FF");
  ASSERT_EQ(DBS_pinfo_get(c.instance, c.id, &row), 0);
  EXPECT_EQ(row.vlm_id, c.id);
  EXPECT_EQ(row.server_id, 4242);
  EXPECT_STREQ(row.owner, test_user());
  EXPECT_STREQ(row.sysname, "Linux");
  EXPECT_STREQ(row.nodename, "node7");
  EXPECT_EQ(row.direct_connect, 0);
  EXPECT_EQ(row.xdr_needed, 0);
  EXPECT_GE(row.start_time, before - 1);
  EXPECT_LE(row.start_time, std::time(nullptr) + 1);

  pinfo_record_t counters = row;
  counters.rcount = 1, counters.wcount = 2, counters.opcount = 3, counters.numlocks = 4;
  counters.fb_partial = 5, counters.fb_count = 6, counters.fb_fcount = 7, counters.fb_kbytes = 8;
  ASSERT_EQ(DBS_pinfo_update(c.instance, &counters), 0) << c->error.err_msg2;
  ASSERT_EQ(DBS_pinfo_get_by_server(c.instance, 4242, &row), 0);
  EXPECT_EQ(row.rcount + row.wcount * 10 + row.opcount * 100 + row.numlocks * 1000 +
                row.fb_partial * 10000 + row.fb_count * 100000 + row.fb_fcount * 1000000 +
                row.fb_kbytes * 10000000,
            87654321);

  uint32_t count = 0;
  ASSERT_EQ(DB_instance_get_process_count(c.instance, &count), 0);
  EXPECT_EQ(count, 1u);
  ASSERT_EQ(DBS_pinfo_delete(c.instance, c.id), 0) << c->error.err_msg2;
  ASSERT_EQ(DBS_pinfo_delete(c.instance, c.id), 0);
  EXPECT_EQ(column("count(*)"), "0");
  EXPECT_EQ(c->cursor_cache.held[DB_HELD_DELETE_PINFO].hits, 2);
}

TEST_F(PinfoRows, FlagsReadTrueOnlyForAFirstY)
{
  ASSERT_EQ(DBS_pinfo_add(c.instance, c.id, 1, 1, "", "", 1), 0) << c->error.err_msg2;
  EXPECT_EQ(column("direct_connect || xdr_needed"), "YY");
  struct Case {
    const char *stored;
    int32_t read;
  };
  for (const Case k : {Case{"Y", 1}, Case{"y", 1}, Case{"N", 0}, Case{"F", 0}, Case{"x", 0}}) {
    superuser(std::string("UPDATE vlm.process_information SET direct_connect = '") + k.stored +
              "', xdr_needed = '" + k.stored + "'");
    ASSERT_EQ(DBS_pinfo_get(c.instance, c.id, &row), 0);
    EXPECT_EQ(row.direct_connect, k.read) << k.stored;
    EXPECT_EQ(row.xdr_needed, k.read) << k.stored;
  }
}

TEST_F(PinfoRows, MissingRowsGiveMinus97)
{
  DB_instance_clear_xerr(c.instance);
  EXPECT_EQ(DBS_pinfo_get(c.instance, 999999, &row), -97);
  EXPECT_EQ(c->error.vlm_error, 0);
  EXPECT_EQ(c->error.ext_error, 0);
  EXPECT_EQ(DBS_pinfo_get_by_server(c.instance, 999999, &row), -97);
  EXPECT_EQ(c->error.ext_error, 1403);
}

TEST_F(PinfoRows, AScanWalksEveryRowOnce)
{
  DBS_PINFO_SCAN *scan = nullptr;
  EXPECT_EQ(DBS_pinfo_scan(c.instance, 1, &row, &scan), -4);
  EXPECT_EQ(scan, nullptr);
  EXPECT_EQ(DBS_pinfo_scan(c.instance, 2, &row, &scan), -14);

  superuser("INSERT INTO vlm.process_information SELECT g, 100 + g, now(), 0, 0, 0, 0, 0, 0, 0, "
            "0, 'X', CASE WHEN g = 2 THEN 'Y' ELSE 'F' END, 's', 'n', CASE WHEN g = 3 THEN 'y' "
            "ELSE 'N' END FROM generate_series(1, 3) g");
  int32_t seen = 0, direct = 0, xdr = 0;
  int32_t status = DBS_pinfo_scan(c.instance, 1, &row, &scan);
  for (; status == 0; status = DBS_pinfo_scan(c.instance, 2, &row, &scan)) {
    EXPECT_EQ(row.server_id, 100 + row.vlm_id);
    seen += row.vlm_id;
    direct += row.direct_connect * row.vlm_id;
    xdr += row.xdr_needed * row.vlm_id;
  }
  EXPECT_EQ(status, -4);
  EXPECT_EQ(seen, 6);
  EXPECT_EQ(direct, 2);
  EXPECT_EQ(xdr, 3);
  EXPECT_EQ(scan, nullptr);

  ASSERT_EQ(DBS_pinfo_scan(c.instance, 1, &row, &scan), 0);
  EXPECT_EQ(DBS_pinfo_scan(c.instance, 3, &row, &scan), 0);
  EXPECT_EQ(scan, nullptr);
  uint32_t count = 0;
  ASSERT_EQ(DB_instance_get_process_count(c.instance, &count), 0);
  EXPECT_EQ(count, 3u);
}

TEST_F(PinfoRows, APackageErrorBecomesItsStatus)
{
  ASSERT_EQ(DBS_pinfo_add(c.instance, c.id, 1, 0, "s", "n", 0), 0);
  superuser("CREATE FUNCTION vlm.refuse_pinfo() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
            "RAISE EXCEPTION 'ORA-20024: refused'; END $$; CREATE TRIGGER refuse_pinfo BEFORE "
            "UPDATE ON vlm.process_information FOR EACH ROW EXECUTE FUNCTION vlm.refuse_pinfo()");
  row = pinfo_record_t{};
  row.vlm_id = c.id;
  const VL_ERROR_CODE status = DBS_pinfo_update(c.instance, &row);
  superuser("DROP TRIGGER refuse_pinfo ON vlm.process_information; DROP FUNCTION "
            "vlm.refuse_pinfo()");
  EXPECT_EQ(status, -24);
  EXPECT_EQ(c->error.ext_error, 0);
  EXPECT_STREQ(c->error.err_msg1, "Error executing stored procedure vlm.pinfo_util.update_pinfo");
  EXPECT_NE(std::string(c->error.err_msg2).find("refused"), std::string::npos);
}

TEST_F(PinfoRows, AnotherConnectionsRowIsRefused)
{
  ASSERT_EQ(DBS_pinfo_add(c.instance, c.id, 1, 0, "s", "n", 0), 0);
  const std::string other = std::string(test_user()) + "_B";
  Connection b;
  ASSERT_EQ(b.open(other, login_password(other)), 0);
  EXPECT_EQ(DBS_pinfo_delete(b.instance, c.id), -25);
  EXPECT_EQ(DBS_pinfo_add(b.instance, c.id, 2, 0, "s", "n", 0), -25);
  EXPECT_EQ(column("count(*)"), "1");
}

} // namespace
} // namespace vlmdb::test
