// Versions created, moved, updated, renamed and deleted through the version
// package, by their owner and by another login.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/cache/cursor_cache.h"
#include "core/instance.h"
#include "core/tests/database/admin_login.h"
#include "core/tests/database/db_test_login.h"
#include "versions/tests/database/state_tables.h"
#include "vlm_dbversions.h"

namespace vlmdb::test
{
namespace
{

constexpr uint32_t kPrivate = 0, kPublic = 1, kProtected = 2;

// The suffixes a taken name gets, in the order they are tried.
std::vector<std::string> suffixes_in_order()
{
  std::vector<std::string> all;
  char text[3];
  for (int n = 1; n <= 99; ++n) {
    std::snprintf(text, sizeof text, "%02d", n);
    all.emplace_back(text);
  }
  for (char digit = '0'; digit <= '9'; ++digit)
    for (char letter = 'a'; letter <= 'f'; ++letter)
      all.push_back({digit, letter});
  for (int n = 0xa0; n <= 0xff; ++n) {
    std::snprintf(text, sizeof text, "%02x", n);
    all.emplace_back(text);
  }
  all.emplace_back("00");
  return all;
}

class VersionDefinitions : public ::testing::Test
{
protected:
  void SetUp() override
  {
    admin = open_admin();
    ASSERT_TRUE(admin);
    make_state_tables(admin.get());
    ASSERT_FALSE(HasFatalFailure());
    VL_STATEINFO closed{};
    closed.closing_time = 1;
    time_t created = 0;
    ASSERT_EQ(DB_sp_states_def_insert(admin.get(), &closed, &state, &lineage, &created), 0)
        << admin->error.err_msg2;
  }

  VL_VERSIONINFO version(const char *name, uint32_t access, int32_t id)
  {
    VL_VERSIONINFO v{};
    std::snprintf(v.name, sizeof v.name, "%s", name);
    v.access = access;
    v.version_id = id;
    return v;
  }
  std::string query(const std::string &sql)
  {
    return scalar(admin.get(), sql);
  }
  std::string row(const char *owner, const char *name)
  {
    return query(std::string("SELECT version_id || ':' || status || ':' || state_id || ':' || "
                             "NVL(description, '-') || ':' || NVL(parent_name, '-') FROM "
                             "vlm.versions WHERE owner = '") +
                 owner + "' AND name = '" + name + "'");
  }

  AdminInstance admin{nullptr, DB_instance_close};
  int32_t state = 0, lineage = 0;
};

TEST_F(VersionDefinitions, InsertKeepsTheRecordAndMakesTakenNamesUnique)
{
  VL_VERSIONINFO v = version("WORK", kProtected, 10);
  std::strcpy(v.description, "first");
  char name[64] = "x";
  ASSERT_EQ(DB_sp_versions_def_insert(admin.get(), &v, 0, name), 0) << admin->error.err_msg2;
  EXPECT_STREQ(name, "WORK");
  EXPECT_EQ(row("VLM", "WORK"), "10:2:0:first:-");

  v.version_id = 11;
  EXPECT_EQ(DB_sp_versions_def_insert(admin.get(), &v, 0, name), -177);
  EXPECT_STREQ(admin->error.err_msg1,
               "Error executing stored procedure vlm.version_util.insert_version");
  // A zero id comes from the sequence; the parent's fields are kept.
  v.version_id = 0;
  std::strcpy(v.parent_name, "WORK");
  std::strcpy(v.parent_owner, "vlm");
  v.parent_version_id = 10;
  v.state_id = state;
  ASSERT_EQ(DB_sp_versions_def_insert(admin.get(), &v, 1, name), 0) << admin->error.err_msg2;
  EXPECT_STREQ(name, "WORK01");
  EXPECT_EQ(row("VLM", "WORK01"), "2:2:" + std::to_string(state) + ":first:WORK");
  EXPECT_EQ(query("SELECT parent_owner FROM vlm.versions WHERE name = 'WORK01'"), "VLM");

  // A suffixed name still fits the name field: a taken name of 63
  // characters is cut to 61 first.
  const std::string longest(63, 'L');
  VL_VERSIONINFO long_name = version(longest.c_str(), kPublic, 12);
  ASSERT_EQ(DB_sp_versions_def_insert(admin.get(), &long_name, 1, name), 0);
  long_name.version_id = 13;
  ASSERT_EQ(DB_sp_versions_def_insert(admin.get(), &long_name, 1, name), 0)
      << admin->error.err_msg2;
  EXPECT_EQ(std::string(name), longest.substr(0, 61) + "01");
}

TEST_F(VersionDefinitions, SuffixesRunInOrderUntilEveryOneIsTaken)
{
  const std::vector<std::string> suffixes = suffixes_in_order();
  ASSERT_EQ(suffixes.size(), 256u);
  struct Case {
    size_t taken; // the name and this many suffixed names exist
    const char *next;
  };
  for (const Case c : {Case{99, "S0a"}, Case{105, "S1a"}, Case{159, "Sa0"}, Case{255, "S00"},
                       Case{256, nullptr}}) {
    SCOPED_TRACE(c.taken);
    ASSERT_EQ(db_execute_ddlsql(admin.get(), "DELETE FROM versions WHERE owner = 'VLM' AND name "
                                             "LIKE 'S%'",
                                1, DB_EXEC_COMMIT),
              0);
    std::string names = "'S'";
    for (size_t i = 0; i < c.taken; ++i)
      names += ",'S" + suffixes[i] + "'";
    ASSERT_EQ(superuser("INSERT INTO vlm.versions (name, owner, version_id, status, state_id, "
                        "creation_time) SELECT n, 'VLM', 1000 + o, 1, 0, now() FROM "
                        "unnest(ARRAY[" +
                        names + "]) WITH ORDINALITY AS t(n, o)"),
              "");
    VL_VERSIONINFO v = version("S", kPublic, 900);
    char name[64] = "";
    if (c.next) {
      ASSERT_EQ(DB_sp_versions_def_insert(admin.get(), &v, 1, name), 0) << admin->error.err_msg2;
      EXPECT_STREQ(name, c.next);
    } else {
      EXPECT_EQ(DB_sp_versions_def_insert(admin.get(), &v, 1, name), -177);
    }
  }
}

TEST_F(VersionDefinitions, ChangeStateMovesOnlyFromTheStateTheCallerSaw)
{
  VL_VERSIONINFO v = version("MOVING", kProtected, 20);
  char name[64];
  ASSERT_EQ(DB_sp_versions_def_insert(admin.get(), &v, 0, name), 0) << admin->error.err_msg2;
  std::strcpy(v.owner, "vlm");
  struct Case {
    int32_t seen, to, status;
  };
  for (const Case c : {Case{0, state, 0}, Case{0, 0, -174}, Case{state, 4242, -172},
                       Case{state, 0, 0}}) {
    v.state_id = c.seen;
    EXPECT_EQ(DB_sp_versions_def_change_state(admin.get(), &v, c.to), c.status)
        << c.seen << " -> " << c.to;
  }
  EXPECT_EQ(row("VLM", "MOVING"), "20:2:0:-:-");
  // One statement served every call, refused ones too.
  EXPECT_EQ(admin->cursor_cache.held[DB_HELD_CHANGE_VERSION_STATE].active, 1);
  EXPECT_EQ(admin->cursor_cache.held[DB_HELD_CHANGE_VERSION_STATE].hits, 4);
  std::strcpy(v.name, "ABSENT");
  EXPECT_EQ(DB_sp_versions_def_change_state(admin.get(), &v, 0), -126);
}

TEST_F(VersionDefinitions, UpdateRenameAndDelete)
{
  VL_VERSIONINFO parent = version("PARENT", kProtected, 30);
  VL_VERSIONINFO child = version("CHILD", kPublic, 31);
  std::strcpy(child.parent_name, "PARENT");
  std::strcpy(child.parent_owner, "VLM");
  child.parent_version_id = 30;
  char name[64];
  ASSERT_EQ(DB_sp_versions_def_insert(admin.get(), &parent, 0, name), 0);
  ASSERT_EQ(DB_sp_versions_def_insert(admin.get(), &child, 0, name), 0);

  std::strcpy(parent.owner, "vlm");
  parent.access = kPublic;
  std::strcpy(parent.description, "now public");
  ASSERT_EQ(DB_sp_versions_def_update(admin.get(), &parent), 0) << admin->error.err_msg2;
  EXPECT_EQ(row("VLM", "PARENT"), "30:1:0:now public:-");

  EXPECT_EQ(DB_sp_versions_def_rename(admin.get(), "VLM", "PARENT", "CHILD"), -177);
  EXPECT_EQ(DB_sp_versions_def_rename(admin.get(), "VLM", "PARENT", std::string(64, 'L').c_str()),
            -171);
  EXPECT_EQ(DB_sp_versions_def_rename(admin.get(), "VLM", "PARENT", ""), -171);
  ASSERT_EQ(DB_sp_versions_def_rename(admin.get(), "vlm", "PARENT", "ELDER"), 0)
      << admin->error.err_msg2;
  EXPECT_EQ(row("VLM", "CHILD"), "31:1:0:-:ELDER");

  ASSERT_EQ(DB_sp_versions_def_delete(admin.get(), "VLM", "ELDER"), 0) << admin->error.err_msg2;
  EXPECT_EQ(DB_sp_versions_def_delete(admin.get(), "VLM", "ELDER"), -126);
  EXPECT_EQ(query("SELECT string_agg(name, ' ' ORDER BY name) FROM vlm.versions"),
            "CHILD DEFAULT");
}

TEST_F(VersionDefinitions, AnotherLoginMovesPublicVersionsAndChangesNothingElse)
{
  char name[64];
  VL_VERSIONINFO open_version = version("OPEN", kPublic, 40);
  VL_VERSIONINFO kept = version("KEPT", kProtected, 41);
  ASSERT_EQ(DB_sp_versions_def_insert(admin.get(), &open_version, 0, name), 0);
  ASSERT_EQ(DB_sp_versions_def_insert(admin.get(), &kept, 0, name), 0);
  Instance user;
  user.open_test_user();
  std::strcpy(open_version.owner, "VLM");
  std::strcpy(kept.owner, "VLM");
  EXPECT_EQ(DB_sp_versions_def_change_state(user.get(), &open_version, state), 0)
      << user->error.err_msg2;
  EXPECT_EQ(DB_sp_versions_def_change_state(user.get(), &kept, state), -25);
  EXPECT_EQ(DB_sp_versions_def_update(user.get(), &open_version), -25);
  EXPECT_EQ(DB_sp_versions_def_rename(user.get(), "VLM", "OPEN", "MINE"), -25);
  EXPECT_EQ(DB_sp_versions_def_delete(user.get(), "VLM", "OPEN"), -25);
  EXPECT_EQ(query("SELECT string_agg(name || '@' || state_id, ' ' ORDER BY name) FROM "
                  "vlm.versions"),
            "DEFAULT@0 KEPT@0 OPEN@" + std::to_string(state));
  // The login's own versions are its own to change.
  VL_VERSIONINFO own = version("OWN", kPrivate, 42);
  ASSERT_EQ(DB_sp_versions_def_insert(user.get(), &own, 0, name), 0) << user->error.err_msg2;
  EXPECT_EQ(DB_sp_versions_def_delete(user.get(), test_user(), "OWN"), 0)
      << user->error.err_msg2;
}

TEST_F(VersionDefinitions, RetiredWritersAnswerFailure)
{
  for (auto *writer : {DB_versions_def_change_state, DB_versions_def_delete,
                       DB_versions_def_rename, DB_versions_def_update}) {
    EXPECT_EQ(writer(admin.get()), -1);
  }
}

} // namespace
} // namespace vlmdb::test
