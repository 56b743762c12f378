// Sequences on the live cluster: creation with its grant, the values read,
// the increment, and the grant for another owner's sequence.
#include <gtest/gtest.h>

#include <string>

#include "core/instance.h"
#include "core/trace/session_trace.h"
#include "runtime/shared/tests/database/shared_fixture.h"
#include "vlm_dbsequence.h"

namespace vlmdb::test
{
namespace
{

class Sequences : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    recreate_shared_tables();
  }
  void SetUp() override
  {
    ASSERT_EQ(c.open(test_user(), test_password()), 0) << c->error.err_msg2;
    const std::string other = std::string(test_user()) + "_B";
    ASSERT_EQ(b.open(other, login_password(other)), 0) << b->error.err_msg2;
    for (const char *name : {"S1", "S2", "S3", "S4", "R7", "R8"})
      DBS_sequence_delete(c.instance, name);
  }
  // The sequence qualified with the test user, as another login names it.
  static std::string own(const char *name)
  {
    return std::string(test_user()) + "." + name;
  }

  Connection c, b;
};

TEST_F(Sequences, ACreatedSequenceIsReadableByEveryone)
{
  ASSERT_EQ(DBS_sequence_create(c.instance, "S1", 1, 1, DBS_SEQUENCE_NO_MAXIMUM, 0,
                                DBS_SEQUENCE_DEFAULT_CACHE),
            0)
      << c->error.err_msg1;
  EXPECT_EQ(DBS_sequence_exists(c.instance, "S1"), 0);
  uint32_t value = 0;
  ASSERT_EQ(DBS_sequence_get_nextval(b.instance, own("S1").c_str(), &value), 0)
      << b->error.err_msg1;
  EXPECT_EQ(value, 1u);
  db_transaction_commit(b.instance);
  EXPECT_EQ(DBS_sequence_delete(c.instance, "S1"), 0)
      << c->error.ext_error << c->error.err_msg1 << "/" << c->error.err_msg2;
  EXPECT_EQ(DBS_sequence_exists(c.instance, "S1"), -400);
}

TEST_F(Sequences, CreatingAnExistingSequenceRunsNoGrant)
{
  ASSERT_EQ(db_execute_ddlsql(c.instance, "CREATE SEQUENCE S2", 0, DB_EXEC_RESET), 0);
  EXPECT_EQ(DBS_sequence_create(c.instance, "S2", 1, 1, DBS_SEQUENCE_NO_MAXIMUM, 0, 1), -401);
  uint32_t value = 0;
  EXPECT_EQ(DBS_sequence_get_nextval(b.instance, own("S2").c_str(), &value), -51);
}

TEST_F(Sequences, TheCurrentValueOfAnUnusedSequenceIsItsLastNumber)
{
  ASSERT_EQ(DBS_sequence_create(c.instance, "S3", 5, 2, 1000, 0, DBS_SEQUENCE_NO_CACHE), 0);
  uint32_t current = 0, last = 0, next = 0;
  ASSERT_EQ(S_sequence_get_last_number(c.instance, "S3", &last), 0) << c->error.err_msg1;
  ASSERT_EQ(DBS_sequence_get_currval(c.instance, "S3", &current), 0) << c->error.err_msg1;
  EXPECT_EQ(current, last);
  EXPECT_EQ(current, 5u);
  ASSERT_EQ(DBS_sequence_get_nextval(c.instance, "S3", &next), 0);
  ASSERT_EQ(DBS_sequence_get_nextval(c.instance, own("S3").c_str(), &next), 0);
  EXPECT_EQ(next, 7u);
  ASSERT_EQ(DBS_sequence_get_currval(c.instance, "S3", &current), 0);
  EXPECT_EQ(current, 7u);
}

TEST_F(Sequences, AMissingSequenceGivesMinus400)
{
  uint32_t value = 1;
  int32_t increment = 1;
  EXPECT_EQ(DBS_sequence_exists(c.instance, "NO_SUCH_SEQ"), -400);
  EXPECT_EQ(DBS_sequence_get_currval(c.instance, "NO_SUCH_SEQ", &value), -400);
  EXPECT_EQ(DBS_sequence_get_nextval(c.instance, "NO_SUCH_SEQ", &value), -400);
  EXPECT_EQ(S_sequence_get_last_number(c.instance, "NO_SUCH_SEQ", &value), -400);
  EXPECT_EQ(value, 0u);
  EXPECT_EQ(DBS_sequence_get_increment(c.instance, "NO_SUCH_SEQ", &increment), -400);
  EXPECT_EQ(increment, 0);
  EXPECT_EQ(DBS_sequence_delete(c.instance, "NO_SUCH_SEQ"), -37);
}

TEST_F(Sequences, TheIncrementChangesOnlyWhenItDiffers)
{
  ASSERT_EQ(DBS_sequence_create(c.instance, "S4", 1, 1, DBS_SEQUENCE_NO_MAXIMUM, 0, 100), 0);
  int32_t increment = 0;
  ASSERT_EQ(DBS_sequence_get_increment(c.instance, "S4", &increment), 0) << c->error.err_msg1;
  EXPECT_EQ(increment, 1);

  c->session_trace = new SessionTrace{};
  c->session_trace->level = 1;
  const int32_t parsed = c->session_trace->parse;
  ASSERT_EQ(DBS_sequence_set_increment(c.instance, "S4", 1), 0);
  EXPECT_EQ(c->session_trace->parse, parsed); // no statement prepared
  ASSERT_EQ(DBS_sequence_set_increment(c.instance, "S4", 5), 0);
  EXPECT_EQ(c->session_trace->parse, parsed + 1);
  ASSERT_EQ(DBS_sequence_get_increment(c.instance, "S4", &increment), 0);
  EXPECT_EQ(increment, 5);
  EXPECT_EQ(c.scalar("SELECT cache_size FROM user_sequences WHERE sequence_name = 'S4'"), "100");
  ASSERT_EQ(DBS_sequence_set_increment(c.instance, "S4", 1), 0);
  EXPECT_EQ(c.scalar("SELECT cache_size FROM user_sequences WHERE sequence_name = 'S4'"), "0");
  EXPECT_EQ(c->cursor_cache.held[DB_HELD_SEQUENCE_INCREMENT].hits, 5);
}

TEST_F(Sequences, AnotherOwnersSequenceIsGrantedThroughAProcedure)
{
  // The administrator builds in users' schemas.
  superuser(std::string("GRANT CREATE ON SCHEMA ") + test_user() + " TO vlm");
  Connection admin;
  ASSERT_EQ(admin.open("VLM", admin_password()), 0);
  ASSERT_EQ(DBS_sequence_create(admin.instance, own("R7").c_str(), 1, 1, DBS_SEQUENCE_NO_MAXIMUM, 0,
                                DBS_SEQUENCE_NO_CACHE),
            0)
      << admin->error.err_msg1 << admin->error.err_msg2;
  EXPECT_EQ(superuser("SELECT count(*) FROM pg_proc WHERE proname ILIKE 'gs2p%'"), "0");
  uint32_t value = 0;
  ASSERT_EQ(DBS_sequence_get_nextval(b.instance, own("R7").c_str(), &value), 0)
      << b->error.err_msg1;
  EXPECT_EQ(value, 1u);

  // Names that are no plain identifiers never reach the procedure's text.
  for (const std::string &name : {own("R8 X"), own("R8'X"), std::string("A B.R8")}) {
    EXPECT_EQ(
        DBS_sequence_create(admin.instance, name.c_str(), 1, 1, DBS_SEQUENCE_NO_MAXIMUM, 0, 1), -66)
        << name;
  }
  EXPECT_EQ(DBS_sequence_exists(c.instance, "R8"), -400);
}

} // namespace
} // namespace vlmdb::test
