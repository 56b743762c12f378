// Row-id columns of Oracle Spatial tables: found among the key and unique
// indexes, or OBJECTID added with its unique index.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "core/db_sda.h"
#include "core/names/object_names.h"
#include "core/tests/captured_log.h"
#include "core/tests/database/db_test_login.h"
#include "layers/sdo_layers/sdo_rowid_column.h"

namespace vlmdb::test
{
namespace
{

std::string upper(std::string text)
{
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

class SdoRowIdColumn : public ::testing::Test
{
protected:
  void SetUp() override
  {
    instance.log = log.get();
    instance.open_test_user();
    sql("DROP TABLE parcels");
  }
  int32_t sql(const std::string &text)
  {
    return db_execute_ddlsql(instance.get(), text.c_str(), 0, DB_EXEC_COMMIT);
  }
  std::string found(const char *table)
  {
    VL_REGINFO registration{};
    EXPECT_EQ(db_sqltype_find_rowid_column(instance.get(), owner.c_str(), table, &registration), 0)
        << log.text();
    EXPECT_EQ(registration.flags, registration.rowid_column[0] ? DB_REG_HAS_ROWID : 0);
    return registration.rowid_column;
  }

  const std::string owner = upper(test_user());
  CapturedLog log;
  Instance instance;
};

TEST_F(SdoRowIdColumn, TheKeyOrTheOnlySingleColumnUniqueIndexIsTheRowIdColumn)
{
  const struct {
    const char *what;
    const char *create;
    const char *column;
  } cases[] = {
      {"an integer primary key", "CREATE TABLE parcels (id INTEGER PRIMARY KEY, name VARCHAR2(8))",
       "ID"},
      {"a two-column key and a unique integer",
       "CREATE TABLE parcels (a INTEGER, b INTEGER, n INTEGER, PRIMARY KEY (a, b), UNIQUE (n))",
       "N"},
      {"a key beside a unique integer",
       "CREATE TABLE parcels (a INTEGER, n INTEGER, PRIMARY KEY (a), UNIQUE (n))", "A"},
      {"a key beside a two-column unique index",
       "CREATE TABLE parcels (a INTEGER, b INTEGER, n INTEGER, PRIMARY KEY (a), UNIQUE (b, n))",
       "A"},
      {"a two-column key and a unique NUMBER without precision",
       "CREATE TABLE parcels (a INTEGER, b INTEGER, n NUMBER, PRIMARY KEY (a, b), UNIQUE (n))",
       "N"},
      {"a NUMBER key without precision", "CREATE TABLE parcels (n NUMBER PRIMARY KEY)", "N"},
      {"a NUMBER key with decimals", "CREATE TABLE parcels (n NUMBER(9,2) PRIMARY KEY)", ""},
      {"a text key", "CREATE TABLE parcels (name VARCHAR2(8) PRIMARY KEY)", ""},
      {"no index", "CREATE TABLE parcels (id INTEGER)", ""},
  };
  for (const auto &c : cases) {
    sql("DROP TABLE parcels");
    ASSERT_EQ(sql(c.create), 0) << c.what;
    EXPECT_EQ(found("PARCELS"), c.column) << c.what;
  }
}

TEST_F(SdoRowIdColumn, NamesThatAreNoIdentifiersAreRefused)
{
  VL_REGINFO registration{};
  EXPECT_EQ(db_sqltype_find_rowid_column(instance.get(), owner.c_str(), "PARCELS x", &registration),
            -66);
  int32_t usable = 1;
  EXPECT_EQ(db_sqltype_validate_rowid_column(instance.get(), owner.c_str(), "PARCELS",
                                             "1 FROM dual; --", &usable),
            -66);
  EXPECT_EQ(usable, 0);
  EXPECT_EQ(db_sqltype_add_objectid_column(instance.get(), "PARCELS (x", nullptr, &registration),
            -66);
}

TEST_F(SdoRowIdColumn, ObjectIdIsAddedWithItsUniqueIndex)
{
  ASSERT_EQ(sql("CREATE TABLE parcels (name VARCHAR2(8))"), 0);
  VL_REGINFO registration{};
  registration.reg_id = 41;
  const std::string table = owner + ".PARCELS";
  ASSERT_EQ(db_sqltype_add_objectid_column(instance.get(), table.c_str(), nullptr, &registration),
            0)
      << log.text();
  EXPECT_STREQ(registration.rowid_column, "OBJECTID");
  EXPECT_EQ(registration.flags, DB_REG_HAS_ROWID | DB_REG_SYSTEM_ROWID);
  ASSERT_EQ(sql("INSERT INTO parcels (objectid, name) VALUES (1, 'a')"), 0);
  EXPECT_NE(sql("INSERT INTO parcels (objectid, name) VALUES (1, 'b')"), 0);
  EXPECT_EQ(found("PARCELS"), "OBJECTID");
}

// A table not registered yet gets OBJECTID alone; its index follows under
// the registration id, so two such tables never share an index name.
TEST_F(SdoRowIdColumn, AnUnregisteredTablesIndexWaitsForItsRegistrationId)
{
  sql("DROP TABLE roads");
  for (const char *name : {"PARCELS", "ROADS"}) {
    ASSERT_EQ(sql(std::string("CREATE TABLE ") + name + " (name VARCHAR2(8))"), 0);
    VL_REGINFO before{}, registration{};
    const std::string table = owner + "." + name;
    ASSERT_EQ(db_sqltype_add_objectid_column(instance.get(), table.c_str(), nullptr, &registration),
              0)
        << log.text();
    EXPECT_STREQ(registration.rowid_column, "OBJECTID");
    ASSERT_TRUE(db_sqltype_objectid_index_pending(before, registration));
    ASSERT_EQ(sql(std::string("INSERT INTO ") + name + " (objectid, name) VALUES (1, 'a')"), 0);
    ASSERT_EQ(sql(std::string("DELETE FROM ") + name + " WHERE name = 'a'"), 0);
    const int32_t id = name[0] == 'P' ? 51 : 52;
    ASSERT_EQ(db_sqltype_add_objectid_index(instance.get(), owner.c_str(), name, id), 0)
        << log.text();
    ASSERT_EQ(sql(std::string("INSERT INTO ") + name + " (objectid, name) VALUES (1, 'a')"), 0);
    EXPECT_NE(sql(std::string("INSERT INTO ") + name + " (objectid, name) VALUES (1, 'b')"), 0);
  }
  EXPECT_EQ(db_sqltype_add_objectid_index(instance.get(), owner.c_str(), "ROADS", 0), -65);
  EXPECT_EQ(db_sqltype_add_objectid_index(instance.get(), owner.c_str(), "ROADS;", 53), -66);
  // A registered table's column comes with its index; nothing waits.
  VL_REGINFO registered{};
  registered.reg_id = 7;
  VL_REGINFO after = registered;
  after.flags = DB_REG_HAS_ROWID | DB_REG_SYSTEM_ROWID;
  std::snprintf(after.rowid_column, sizeof after.rowid_column, "OBJECTID");
  EXPECT_FALSE(db_sqltype_objectid_index_pending(registered, after));
  sql("DROP TABLE roads");
}

TEST_F(SdoRowIdColumn, AFailedObjectIdIndexFailsTheCall)
{
  ASSERT_EQ(sql("CREATE TABLE parcels (name VARCHAR2(8))"), 0);
  VL_REGINFO registration{};
  registration.reg_id = 42;
  const std::string table = owner + ".PARCELS";
  // An index of that name already exists on another table.
  sql("DROP TABLE roads");
  ASSERT_EQ(sql("CREATE TABLE roads (id INTEGER)"), 0);
  char index[DB_QUALIFIED_NAME_SIZE];
  db_make_business_rowid_index_name(42, nullptr, index);
  ASSERT_EQ(sql(std::string("CREATE UNIQUE INDEX ") + index + " ON roads (id)"), 0);
  EXPECT_EQ(db_sqltype_add_objectid_column(instance.get(), table.c_str(), nullptr, &registration),
            -51);
  sql("DROP TABLE roads");
}

} // namespace
} // namespace vlmdb::test
