#include "korageo_database.h"

#include "korageo_rule_files.h"
#include "le_locator.h"
#include "le_status.h"
#include "le_trace.h"
#include "vlm_build_paths.h"
#include "vlm_geocoding_api.h"

#include <cctype>
#include <fstream>
#include <string>

namespace rule_table_files_test
{

std::string guid_text(const GUID &guid)
{
  char text[64];
  CO_convert_guid_to_string(text, &guid);
  return text;
}

// The rule table of the administrative user, empty, and rules imported
// into it through the client library.
class RuleTableFiles : public korageo_database::LocatorDatabase
{
protected:
  void SetUp() override
  {
    LocatorDatabase::SetUp();
    char table[VL_QUALIFIED_NAME_SIZE] = "";
    ASSERT_EQ(VLS_connection_get_gcdrule_table_name(connection_, table), 0);
    std::string name;
    for (const char c : std::string(table))
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ASSERT_EQ(worker_test::worker_database->superuser(
                  "CREATE TABLE IF NOT EXISTS " + name +
                  " (style VARCHAR(32), type VARCHAR(32), data BYTEA); GRANT ALL ON " + name +
                  " TO PUBLIC; DELETE FROM " + name),
              "");
  }
  void TearDown() override
  {
    if (locator_ != nullptr)
      LE_free_locator(locator_);
    LocatorDatabase::TearDown();
  }
  void import(const std::string &name, const std::string &bytes)
  {
    const std::string path = home_.file(name);
    std::ofstream(path, std::ios::binary) << bytes;
    ASSERT_EQ(VL_connection_import_gcdrule_file(connection_, path.c_str(), 1), 0);
  }
  void import_sample(const char *name)
  {
    std::ifstream in(std::string(vlm_build::source_dir) +
                         "/ssa/location/Locators/KORALocator/geocode/" + name,
                     std::ios::binary);
    import(name, std::string(std::istreambuf_iterator<char>(in), {}));
  }
  int32_t error_count()
  {
    int32_t count = 0;
    int32_t code = 0;
    char info[LE_ERROR_INFO_SIZE] = "";
    while (LE_instance_get_error(instance_, count, &code, info) == 0 && code != 0)
      ++count;
    return count;
  }
  // A geocoder over the generator without reference data, its rules read
  // from the rule table.
  int32_t open()
  {
    int32_t count = 0;
    LE_PROPERTY **list =
        properties({{"Locator.Library", "korageo"},
                    {"Locator.CLSID", guid_text(CLSID_KORAGeocoder)},
                    {"Query.Library", "korageo"},
                    {"Query.CLSID", guid_text(CLSID_DummyACG)},
                    {"GeocodePath", std::string(vlm_build::source_dir) +
                                        "/ssa/location/Locators/KORALocator/geocode"},
                    {"UseRuleTables", "TRUE"},
                    {"FileMAT", "us_addr.mat"},
                    {"FileSTN", "us_addr.stn"},
                    {"Fields", "Address"},
                    {"FieldsRequired", "TRUE"},
                    {"FieldSizes", "60"},
                    {"MKeyField", "XX"}},
                   count);
    return LE_return_locator_no_caching(instance_, count, list, &locator_);
  }

  LE_LOCATOR *locator_ = nullptr;
};

TEST_F(RuleTableFiles, ARuleIsServedFromItsRow)
{
  import("Crlf.STN", "FIELD A\r\nFIELD B\r\n\xff");
  // The row's key is the base name in lower case.
  TBL_FILE *file = tbl_fopen("/elsewhere/crlf.stn", "rt");
  ASSERT_NE(file, nullptr) << last_error().first << " " << last_error().second;
  EXPECT_EQ(file->length, 19);
  EXPECT_EQ(tbl_fgetc(file), 'F');
  tbl_rewind(file);
  char line[32];
  ASSERT_NE(tbl_fgets(line, sizeof line, file), nullptr);
  EXPECT_STREQ(line, "FIELD A\n");
  ASSERT_NE(tbl_fgets(line, sizeof line, file), nullptr);
  EXPECT_STREQ(line, "FIELD B\n");
  EXPECT_EQ(tbl_fgetc(file), 0xFF);
  EXPECT_EQ(tbl_fgets(line, sizeof line, file), nullptr);
  EXPECT_EQ(tbl_feof(file), 1);
  EXPECT_EQ(tbl_fclose(file), 0);
}

TEST_F(RuleTableFiles, ARuleLargerThanTheConnectionTakesIsRefused)
{
  import("big.stn", std::string(64, 'x'));
  const int32_t limit = connection_->max_blob_size;
  connection_->max_blob_size = 63;
  EXPECT_EQ(tbl_fopen("big.stn", "rt"), nullptr);
  EXPECT_EQ(last_error().first, -79); // the writer took nothing
  connection_->max_blob_size = 64;
  TBL_FILE *file = tbl_fopen("big.stn", "rt");
  connection_->max_blob_size = limit;
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->length, 64);
  tbl_fclose(file);
}

TEST_F(RuleTableFiles, AMissingRuleReplacesTheEarlierErrorsByItsName)
{
  le::trace_failed_check("rule_table_files_test", __LINE__, "an earlier step", -1);
  EXPECT_EQ(tbl_fopen("none.mat", "rt"), nullptr);
  EXPECT_EQ(last_error(), std::make_pair(LE_GCDRULE_NOT_FOUND, std::string("none.mat")));
  EXPECT_EQ(error_count(), 1);
  // A quote in the name is part of the key, not of the statement.
  EXPECT_EQ(tbl_fopen("x' OR '1'='1.mat", "rt"), nullptr);
  EXPECT_EQ(last_error().first, LE_GCDRULE_NOT_FOUND);
}

TEST_F(RuleTableFiles, TheGeocoderTakesItsRulesFromTheTable)
{
  // The match rule file is on disk for the field list, but the matching
  // library reads the table only.
  const struct {
    const char *name;
    std::vector<const char *> imported;
    int32_t status;
    const char *info;
  } cases[] = {
      {"both rules", {"us_addr.stn", "us_addr.mat"}, 0, ""},
      {"no match rules", {"us_addr.stn"}, LE_MT_LOAD_FAILED, "us_addr.mat"},
      {"no standardisation rules", {"us_addr.mat"}, LE_GCDRULE_NOT_FOUND, "us_addr.stn"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    for (const char *name : {"us_addr.stn", "us_addr.mat"})
      VL_connection_delete_gcdrule_file(connection_, name);
    for (const char *name : c.imported)
      import_sample(name);
    LE_instance_clean_errors(instance_);
    EXPECT_EQ(open() == 0, c.status == 0) << last_error().first << " " << last_error().second;
    if (c.status == 0) {
      ASSERT_NE(locator_, nullptr);
      LE_free_locator(locator_);
      locator_ = nullptr;
      continue;
    }
    bool recorded = false;
    for (int32_t i = 0;; ++i) {
      int32_t code = 0;
      char info[LE_ERROR_INFO_SIZE] = "";
      if (LE_instance_get_error(instance_, i, &code, info) != 0 || code == 0)
        break;
      recorded |= code == c.status && std::string(info) == c.info;
    }
    EXPECT_TRUE(recorded);
  }
}

} // namespace rule_table_files_test
