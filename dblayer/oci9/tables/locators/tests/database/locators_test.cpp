// Locators written through vlm.locator_util and read back with their
// properties, listed, and deleted with the tables attached to them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/tests/database/admin_login.h"
#include "core/tests/database/db_test_login.h"
#include "runtime/registrations/tests/database/registry_fixture.h"
#include "tables/locators/locator_rows.h"
#include "vlm_build_paths.h"
#include "vlm_dblocators.h"
#include "vlm_dbregistration_checks.h"
#include "vlm_dbsetup.h"

namespace vlmdb::test
{
namespace
{

// A locator of the test login with the given properties.
struct Locator {
  VL_LOCATORINFO record{};
  std::vector<int32_t> ids;
  std::vector<std::string> names, values;

  Locator(int32_t id, const char *name, std::vector<std::pair<std::string, std::string>> props,
          const char *description = "streets of the city")
  {
    std::memcpy(record.tag, "LoC", 4);
    record.locator_id = id;
    std::snprintf(record.name, sizeof record.name, "%s", name);
    std::snprintf(record.owner, sizeof record.owner, "%s", test_user());
    std::snprintf(record.category, sizeof record.category, "Address");
    record.type = 1;
    std::snprintf(record.description, sizeof record.description, "%s", description);
    record.num_properties = static_cast<int32_t>(props.size());
    for (std::size_t i = 0; i < props.size(); ++i) {
      ids.push_back(id * 100 + static_cast<int32_t>(i));
      names.push_back(props[i].first);
      values.push_back(props[i].second);
    }
  }
  std::vector<const char *> pointers(const std::vector<std::string> &texts) const
  {
    std::vector<const char *> out;
    for (const std::string &t : texts)
      out.push_back(t.c_str());
    return out;
  }
  int32_t insert(DB_INSTANCE *db) const
  {
    return DB_sp_vlmlocators_def_insert(db, &record, ids.data(), pointers(names).data(),
                                        pointers(values).data());
  }
  int32_t update(DB_INSTANCE *db) const
  {
    return DB_sp_vlmlocators_def_update(db, &record, ids.data(), pointers(names).data(),
                                        pointers(values).data());
  }
};

struct ReadLocator {
  VL_LOCATORINFO record{};
  ~ReadLocator()
  {
    db_locator_free_properties(&record);
  }
  std::vector<std::pair<std::string, std::string>> properties() const
  {
    std::vector<std::pair<std::string, std::string>> out;
    for (int32_t i = 0; i < record.num_properties; ++i)
      out.emplace_back(record.property_names[i], record.property_values[i]);
    return out;
  }
};

class Locators : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    recreate_table_registry();
    const AdminInstance admin = open_admin();
    ASSERT_NE(admin, nullptr);
    ScopedEnv home("VLMHOME", vlm_build::home_dir);
    ASSERT_EQ(DB_instance_stored_procedures_create(admin.get()), 0) << admin->error.err_msg1;
    db_execute_ddlsql(admin.get(), "DROP TABLE locators", 0, DB_EXEC_RESET);
    db_execute_ddlsql(admin.get(), "DROP TABLE metadata", 0, DB_EXEC_RESET);
    const DB_SYSTAB_CONFIG config{};
    ASSERT_EQ(DB_instance_vlmlocators_table_create(admin.get(), &config), 0)
        << admin->error.err_msg1;
    for (const char *sql :
         {"CREATE TABLE metadata (record_id INTEGER NOT NULL, object_name VARCHAR2(160) NOT NULL, "
          "object_owner VARCHAR2(32) NOT NULL, object_type INTEGER NOT NULL, class_name "
          "VARCHAR2(32), property VARCHAR2(32), prop_value VARCHAR2(255), description "
          "VARCHAR2(65), creation_date DATE NOT NULL)",
          "GRANT SELECT ON metadata TO PUBLIC"}) {
      ASSERT_EQ(db_execute_ddlsql(admin.get(), sql, 0, DB_EXEC_COMMIT), 0) << sql;
    }
  }
  void SetUp() override
  {
    superuser("DELETE FROM vlm.metadata; DELETE FROM vlm.locators; DELETE FROM "
              "vlm.table_registry");
    db.open_test_user();
  }
  void attach(const char *table, int32_t locator_id, int32_t record_id)
  {
    superuser("INSERT INTO vlm.metadata VALUES (" + std::to_string(record_id) + ", '" + table +
              "', '" + test_user() + "', 1, 'VLM internal', 'Locator ID', '" +
              std::to_string(locator_id) + "', NULL, now())");
  }
  Instance db;
};

TEST_F(Locators, WrittenAndReadBackByNameAndId)
{
  const std::string long_name(32, 'N'), long_value(255, 'v');
  Locator streets(5, "streets", {{"Style", "US Streets"}, {"zone", ""}, {long_name, long_value}});
  ASSERT_EQ(streets.insert(db.get()), 0) << db->error.err_msg1 << " " << db->error.err_msg2;
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Style", "US Streets"}, {"zone", ""}, {long_name, long_value}};
  for (const std::string &name :
       {std::string("streets"), std::string(test_user()) + ".streets",
        [] {
          std::string lower = std::string(test_user()) + ".streets";
          for (char &c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
          return lower;
        }()}) {
    ReadLocator got;
    ASSERT_EQ(DB_locator_get_info(db.get(), name.c_str(), &got.record), 0) << name;
    EXPECT_EQ(got.record.locator_id, 5);
    EXPECT_STREQ(got.record.owner, test_user());
    EXPECT_STREQ(got.record.category, "Address");
    EXPECT_STREQ(got.record.description, "streets of the city");
    EXPECT_EQ(got.properties(), expected) << "full-width texts keep their terminator";
  }
  db_transaction_commit(db.get());
  EXPECT_EQ(superuser("SELECT COUNT(*) FROM vlm.metadata WHERE prop_value IS NULL"), "1")
      << "an empty value is stored as NULL";
  ReadLocator by_id;
  ASSERT_EQ(DB_locator_get_info_by_id(db.get(), 5, &by_id.record), 0);
  EXPECT_EQ(by_id.properties(), expected);
  ReadLocator missing;
  EXPECT_EQ(DB_locator_get_info(db.get(), "no_such_locator", &missing.record), -275);
  EXPECT_EQ(DB_locator_get_info(db.get(), "' OR '1'='1", &missing.record), -275);
  EXPECT_EQ(DB_locator_get_info(db.get(), "other.streets", &missing.record), -275);
  EXPECT_EQ(DB_locator_get_info_by_id(db.get(), 6, &missing.record), -275);
}

TEST_F(Locators, UpdateReplacesThePropertiesAndPackageErrorsAreStatuses)
{
  Locator bare(7, "parcels", {}, "");
  ASSERT_EQ(bare.insert(db.get()), 0) << db->error.err_msg1 << " " << db->error.err_msg2;
  ReadLocator got;
  ASSERT_EQ(DB_locator_get_info(db.get(), "parcels", &got.record), 0);
  EXPECT_EQ(got.record.num_properties, 0);
  EXPECT_EQ(got.record.property_names, nullptr);
  EXPECT_STREQ(got.record.description, "");

  EXPECT_EQ(bare.insert(db.get()), -276);
  EXPECT_NE(std::string(db->error.err_msg1).find("vlm.locator_util"), std::string::npos);
  Locator renamed(7, "lots", {{"Style", "Parcels"}});
  ASSERT_EQ(renamed.update(db.get()), 0) << db->error.err_msg1 << " " << db->error.err_msg2;
  ReadLocator lots;
  ASSERT_EQ(DB_locator_get_info_by_id(db.get(), 7, &lots.record), 0);
  EXPECT_STREQ(lots.record.name, "lots");
  EXPECT_EQ(lots.properties(), (std::vector<std::pair<std::string, std::string>>{
                                   {"Style", "Parcels"}}));
  Locator missing(8, "none", {});
  EXPECT_EQ(missing.update(db.get()), -275);
  Locator foreign(9, "foreign", {});
  std::snprintf(foreign.record.owner, sizeof foreign.record.owner, "SOMEONE");
  EXPECT_EQ(foreign.insert(db.get()), -25);
}

TEST_F(Locators, ListsByCondition)
{
  ASSERT_EQ(Locator(2, "b", {{"p", "1"}, {"q", "2"}}, "").insert(db.get()), 0);
  ASSERT_EQ(Locator(1, "a", {{"r", "3"}}).insert(db.get()), 0);
  ASSERT_EQ(Locator(3, "c", {}).insert(db.get()), 0);
  const struct {
    const char *condition;
    int32_t status;
    std::vector<int32_t> ids;
  } cases[] = {
      {nullptr, 0, {1, 2, 3}},
      {"", 0, {1, 2, 3}},
      {"  WHERE l.locator_id > 1", 0, {2, 3}},
      {"l.name = 'a' OR l.name = 'c'", 0, {1, 3}},
      {"l.name = 'zz'", 0, {}},
      {"1=1) OR (1=1", -66, {}},
      {"1=1; DELETE FROM vlm.locators", -66, {}},
      {"1=1 --", -66, {}},
  };
  for (const auto &c : cases) {
    VL_LOCATORINFO *list = nullptr;
    int32_t count = -1;
    EXPECT_EQ(DB_locator_get_info_list(db.get(), c.condition, &list, &count), c.status)
        << (c.condition ? c.condition : "(null)");
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < count; ++i)
      ids.push_back(list[i].locator_id);
    EXPECT_EQ(ids, c.ids) << (c.condition ? c.condition : "(null)");
    if (c.ids.size() == 3) {
      EXPECT_EQ(list[1].num_properties, 2);
      EXPECT_STREQ(list[1].property_values[1], "2");
      EXPECT_STREQ(list[1].description, "");
      EXPECT_EQ(list[2].num_properties, 0);
    }
    for (int32_t i = 0; i < count; ++i)
      db_locator_free_properties(&list[i]);
    std::free(list);
  }
}

TEST_F(Locators, DeleteDetachesTablesAttachedToItAlone)
{
  ASSERT_EQ(Locator(5, "streets", {{"Style", "US"}}).insert(db.get()), 0);
  register_table(11, test_user(), "ROADS", 1);
  register_table(12, test_user(), "PARCELS", 1);
  register_table(13, test_user(), "LAKES", 1);
  attach("ROADS", 5, 901);
  attach("PARCELS", 5, 902);
  attach("PARCELS", 6, 903);
  attach("LAKES", 6, 904);
  int32_t flag = -1;
  ASSERT_EQ(db_table_has_any_locator(db.get(), "ROADS", test_user(), 5, &flag), 0);
  EXPECT_EQ(flag, 1);
  ASSERT_EQ(db_table_has_any_locator(db.get(), "PARCELS", test_user(), 5, &flag), 0);
  EXPECT_EQ(flag, 0);

  int32_t *ids = nullptr;
  int32_t count = 0;
  ASSERT_EQ(DB_sp_vlmlocators_def_delete(db.get(), 5, &ids, &count), 0)
      << db->error.err_msg1 << " " << db->error.err_msg2;
  ASSERT_EQ(count, 1) << "attached to two tables, one of which keeps another locator";
  EXPECT_EQ(ids[0], 11);
  std::free(ids);
  ReadLocator gone;
  EXPECT_EQ(DB_locator_get_info_by_id(db.get(), 5, &gone.record), -275);
  db_transaction_commit(db.get());
  EXPECT_EQ(superuser("SELECT string_agg(record_id::text, ',' ORDER BY record_id) FROM "
                      "vlm.metadata"),
            "903,904");
  ids = nullptr;
  count = 0;
  EXPECT_EQ(DB_sp_vlmlocators_def_delete(db.get(), 5, &ids, &count), -275);
  EXPECT_EQ(count, 0);
}

TEST_F(Locators, ATablesLocatorsAreListedAndTheLastOneDetachedSaysSo)
{
  VL_REGINFO parcels{};
  std::strcpy(parcels.owner, test_user());
  std::strcpy(parcels.table_name, "PARCELS");
  int32_t *ids = reinterpret_cast<int32_t *>(1);
  int32_t count = -1;
  ASSERT_EQ(DB_registered_table_get_locator(db.get(), &parcels, &ids, &count), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(ids, nullptr);

  attach("PARCELS", 4, 1);
  attach("PARCELS", 9, 2);
  attach("ROADS", 4, 3);
  ASSERT_EQ(DB_registered_table_get_locator(db.get(), &parcels, &ids, &count), 0)
      << db->error.err_msg1;
  ASSERT_EQ(count, 2);
  EXPECT_EQ(std::vector<int32_t>(ids, ids + 2), (std::vector<int32_t>{4, 9}));
  std::free(ids);

  int32_t last = -1;
  ASSERT_EQ(DB_registered_table_delete_locator(db.get(), &parcels, 4, &last), 0)
      << db->error.err_msg1;
  EXPECT_EQ(last, 0);
  ASSERT_EQ(DB_registered_table_delete_locator(db.get(), &parcels, 9, &last), 0);
  EXPECT_EQ(last, 1);
  ASSERT_EQ(db_transaction_commit(db.get()), 0);
  EXPECT_EQ(superuser("SELECT string_agg(object_name || ':' || prop_value, ',' ORDER BY "
                      "record_id) FROM vlm.metadata"),
            "ROADS:4");
}

} // namespace
} // namespace vlmdb::test
