#include "korageo_database.h"

#include "korageo_aliases.h"
#include "le_locate.h"
#include "le_locator.h"
#include "vlm_build_paths.h"

#include <map>

namespace place_name_aliases_test
{

using korageo_database::column;

class PlaceNameAliases : public korageo_database::LocatorDatabase
{
protected:
  void SetUp() override
  {
    LocatorDatabase::SetUp();
    env_ = environment();
    ASSERT_NE(env_, nullptr);
    env_->vtbl->table_delete(env_, "KG_ALIASES");
    VL_COLUMN_DEF columns[] = {column("ALIAS", VL_STRING_TYPE, 40),
                               column("STREET", VL_STRING_TYPE, 40),
                               column("ZONE", VL_STRING_TYPE, 10)};
    ASSERT_EQ(env_->vtbl->table_create(env_, "KG_ALIASES", 3, columns), 0);
    IQueryEngine *engine = nullptr;
    ASSERT_EQ(env_->vtbl->return_query_engine(env_, 0, nullptr, &engine), 0);
    char table[] = "KG_ALIASES";
    char alias[] = "ALIAS", street[] = "STREET", zone[] = "ZONE";
    char *tables[] = {table};
    char *names[] = {alias, street, zone};
    ASSERT_EQ(engine->vtbl->init(engine, instance_, 1, tables, 3, names, 0, nullptr), 0);
    ASSERT_EQ(engine->vtbl->insert(engine), 0);
    const char *rows[][3] = {{"Zoo", "1 Park Ave", "Elmwood"},
                             {"City Hall", "100 Main St", "Redlands"},
                             {"Airport", "9 Runway Rd", "Oakdale"}};
    for (const auto &row : rows) {
      for (int16_t i = 0; i < 3; ++i)
        ASSERT_EQ(engine->vtbl->set_value(engine, i, row[i]), 0);
      ASSERT_EQ(engine->vtbl->execute(engine), 0);
    }
    ASSERT_EQ(engine->vtbl->close(engine), 0);
    engine->vtbl->release(engine);
  }
  void TearDown() override
  {
    if (env_ != nullptr)
      env_->vtbl->table_delete(env_, "KG_ALIASES");
    LocatorDatabase::TearDown();
  }
  // The alias properties, with the second address column empty.
  std::vector<std::pair<std::string, std::string>> alias_properties(const char *table)
  {
    return {{"PlacenameAlias.Table", table},
            {"PlacenameAlias.AliasColumn", "ALIAS"},
            {"PlacenameAlias.AddressColumns", "STREET"},
            {"PlacenameAlias.AddressColumns", ""},
            {"PlacenameAlias.AddressColumns", "ZONE"},
            {"DBEnv.CLSID", "{78E9FDDC-001A-11D4-AB58-00C04FA379E3}"},
            {"DBEnv.Library", "korageo"}};
  }

  IDBEnv *env_ = nullptr;
};

TEST_F(PlaceNameAliases, AliasesGiveTheirAddressValuesWhateverTheCase)
{
  int32_t count = 0;
  LE_PROPERTY **list = properties(alias_properties("KG_ALIASES"), count);
  PlacenameAliasTable *table = nullptr;
  ASSERT_EQ(PAT_create(instance_, count, list, &table), 0);
  ASSERT_EQ(PAT_read(table), 0);
  char **values = nullptr;
  int32_t number = 0;
  ASSERT_EQ(PAT_get_alias(table, "CITY HALL", &values, &number), 0);
  ASSERT_EQ(number, 3);
  EXPECT_STREQ(values[0], "100 Main St");
  EXPECT_STREQ(values[1], "");
  EXPECT_STREQ(values[2], "Redlands");
  for (const char *name : {"zoo", "Airport"})
    EXPECT_EQ(PAT_get_alias(table, name, &values, &number), 0) << name;
  EXPECT_EQ(PAT_get_alias(table, "Library", &values, &number), -1);
  EXPECT_EQ(PAT_get_alias(table, "Zoo", nullptr, &number), -65);
  EXPECT_EQ(PAT_reusable(table, instance_, count, list), 0);
  int32_t other_count = 0;
  auto other = alias_properties("KG_ALIASES");
  other[2].second = "ZONE";
  LE_PROPERTY **other_list = properties(other, other_count);
  EXPECT_EQ(PAT_reusable(table, instance_, other_count, other_list), -1);
  PAT_free(table);
}

TEST_F(PlaceNameAliases, NoTablePropertyMeansNoTableAndNoError)
{
  int32_t count = 0;
  LE_PROPERTY **list = properties({{"DBEnv.Library", "korageo"}}, count);
  PlacenameAliasTable *table = reinterpret_cast<PlacenameAliasTable *>(this);
  LE_instance_clean_errors(instance_);
  EXPECT_EQ(PAT_create(instance_, count, list, &table), 1);
  EXPECT_EQ(table, nullptr);
  EXPECT_EQ(last_error().first, -1); // nothing recorded
  PAT_free(nullptr);
}

TEST_F(PlaceNameAliases, AnAliasTableNameCarryingSqlIsRefused)
{
  int32_t count = 0;
  LE_PROPERTY **list = properties(alias_properties("KG_ALIASES WHERE 1=0 --"), count);
  PlacenameAliasTable *table = nullptr;
  EXPECT_EQ(PAT_create(instance_, count, list, &table), LE_INVALID_REFERENCE_DATA_TABLE);
  EXPECT_EQ(table, nullptr);
}

TEST_F(PlaceNameAliases, TheGeocoderStandardisesTheAliasAddressInsteadOfItsName)
{
  char locator_class[64];
  char generator_class[64];
  CO_convert_guid_to_string(locator_class, &CLSID_KORAGeocoder);
  CO_convert_guid_to_string(generator_class, &CLSID_DummyACG);
  auto pairs = alias_properties("KG_ALIASES");
  const std::vector<std::pair<std::string, std::string>> locator = {
      {"Locator.Library", "korageo"},
      {"Locator.CLSID", locator_class},
      {"Query.Library", "korageo"},
      {"Query.CLSID", generator_class},
      {"GeocodePath",
       std::string(vlm_build::source_dir) + "/ssa/location/Locators/KORALocator/geocode"},
      {"FileMAT", "us_addr.mat"},
      {"FileSTN", "us_addr.stn"},
      {"Mode", "1"},
      {"Fields", "Street"},
      {"Fields", "Unit"},
      {"Fields", "Zone"},
      {"FieldSizes", "60"},
      {"FieldSizes", "8"},
      {"FieldSizes", "10"},
      {"FieldsRequired", "TRUE"},
      {"FieldsRequired", "FALSE"},
      {"FieldsRequired", "FALSE"},
      {"MKeyField", "XX"},
      {"MKeyField", "UN"},
      {"MKeyField", "ZN"},
  };
  pairs.insert(pairs.end(), locator.begin(), locator.end());
  int32_t count = 0;
  LE_PROPERTY **list = properties(pairs, count);
  LE_LOCATOR *handle = nullptr;
  ASSERT_EQ(LE_return_locator_no_caching(instance_, count, list, &handle), 0) << last_error().first;
  int32_t outputs = 0;
  VL_COLUMN_DEF *columns = nullptr;
  ASSERT_EQ(LE_locator_describe_output(handle, &outputs, &columns), 0);
  std::vector<std::string> buffers(static_cast<size_t>(outputs), std::string(64, '\0'));
  std::vector<void *> values;
  for (std::string &buffer : buffers)
    values.push_back(buffer.data());
  std::vector<int16_t> indicators(static_cast<size_t>(outputs), 0);
  char street[] = "city hall";
  char empty[] = "";
  void *inputs[] = {street, empty, empty};
  const LE_INPUT_DESC desc[] = {{VL_STRING_TYPE, 60}, {VL_STRING_TYPE, 8},
                                {VL_STRING_TYPE, 10}};
  ASSERT_EQ(LE_locate(handle, 3, desc, inputs), 0);
  ASSERT_EQ(LE_locate_get_next_result(handle, values.data(), indicators.data()), 0);
  std::map<std::string, std::string> key;
  for (int32_t i = 0; i < outputs; ++i)
    key[columns[i].column_name] = buffers[static_cast<size_t>(i)].c_str();
  LE_locator_free_output_descriptions(handle, columns);
  EXPECT_EQ(key["AHN"], "100");
  EXPECT_EQ(key["ASN"], "MAIN");
  EXPECT_EQ(key["AST"], "ST");
  EXPECT_EQ(key["AZN"], "REDLANDS");
  LE_free_locator(handle);
}

} // namespace place_name_aliases_test
