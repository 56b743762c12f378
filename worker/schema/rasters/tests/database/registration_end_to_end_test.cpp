// Registrations end to end: a client connected through the listener to a
// worker on the live cluster registers a table with the public calls,
// turns versioning and row locks on and off and reads the registration and
// its dependent tables back after each change.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "hub_fixture.h"
#include "hub_session.h"
#include "vlm_connection_api.h"
#include "vlm_registration_api.h"

namespace registration_end_to_end_test
{

constexpr int32_t kSystemRowids = 1;

std::string schema_of(const char *user)
{
  std::string text = user;
  for (char &c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

class RegistrationEndToEnd : public hub_test::SocketSession
{
protected:
  void SetUp() override
  {
    SocketSession::SetUp();
    if (HasFatalFailure())
      return;
    auto &database = *worker_test::worker_database;
    const std::string schema = schema_of(DB_TEST_USER);
    database.superuser("DELETE FROM vlm.table_registry WHERE table_name = 'CANALS'");
    database.superuser("DROP TABLE IF EXISTS " + schema + ".canals CASCADE");
    ASSERT_EQ(database.superuser("CREATE TABLE " + schema +
                                 ".canals (objectid integer NOT NULL, name varchar(20)); "
                                 "ALTER TABLE " + schema + ".canals OWNER TO " + schema),
              "");
    ASSERT_EQ(VL_reginfo_create(&registration), 0);
  }
  void TearDown() override
  {
    VL_reginfo_free(registration);
    SocketSession::TearDown();
  }
  std::string last_error()
  {
    VL_ERROR error{};
    VL_connection_get_ext_error(conn, &error);
    return error.err_msg1;
  }
  // The registration as the worker answers it, and the dependent tables.
  VL_REGINFO *read_back()
  {
    EXPECT_EQ(VL_registration_get_info(conn, "CANALS", registration), 0) << last_error();
    return registration;
  }
  std::string dependent_tables()
  {
    char **names = nullptr;
    int32_t count = 0;
    EXPECT_EQ(VL_registration_get_dependent_tables(conn, "CANALS", &names, &count), 0)
        << last_error();
    std::string out;
    for (int32_t i = 0; i < count; ++i)
      if (names[i])
        out += std::string(out.empty() ? "" : ",") + names[i];
    VL_registration_free_dependent_tables(names, &count);
    return out;
  }

  VL_REGINFO *registration = nullptr;
};

TEST_F(RegistrationEndToEnd, VersioningAndRowLocksAreSwitchedThroughTheWorker)
{
  ASSERT_EQ(VL_reginfo_set_table_name(registration, "CANALS"), 0);
  ASSERT_EQ(VL_reginfo_set_rowid_column(registration, "OBJECTID", kSystemRowids), 0);
  ASSERT_EQ(VL_registration_create(conn, registration), 0) << last_error();
  int32_t id = 0;
  ASSERT_EQ(VL_reginfo_get_id(read_back(), &id), 0);
  ASSERT_GT(id, 0);
  EXPECT_FALSE(VL_reginfo_is_multiversion(registration));
  EXPECT_EQ(dependent_tables(), "");
  const std::string adds = "A" + std::to_string(id), deletes = "D" + std::to_string(id);

  ASSERT_EQ(VL_reginfo_set_multiversion(registration, 1), 0);
  ASSERT_EQ(VL_reginfo_set_rowlocks(registration, 1), 0);
  ASSERT_EQ(VL_registration_alter(conn, registration), 0) << last_error();
  EXPECT_TRUE(VL_reginfo_is_multiversion(read_back()));
  EXPECT_TRUE(VL_reginfo_allow_rowlocks(registration));
  EXPECT_EQ(dependent_tables(), adds + "," + deletes);

  ASSERT_EQ(VL_reginfo_set_multiversion(registration, 0), 0);
  ASSERT_EQ(VL_registration_alter(conn, registration), 0) << last_error();
  EXPECT_FALSE(VL_reginfo_is_multiversion(read_back()));
  EXPECT_TRUE(VL_reginfo_allow_rowlocks(registration));
  EXPECT_EQ(dependent_tables(), "");

  // A table that is registered already is refused.
  VL_REGINFO *again = nullptr;
  ASSERT_EQ(VL_reginfo_create(&again), 0);
  ASSERT_EQ(VL_reginfo_set_table_name(again, "CANALS"), 0);
  EXPECT_EQ(VL_registration_create(conn, again), -218);
  VL_reginfo_free(again);
}

} // namespace registration_end_to_end_test
