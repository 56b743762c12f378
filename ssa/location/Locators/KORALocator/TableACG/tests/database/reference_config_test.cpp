#include "korageo_database.h"

#include "korageo_config.h"
#include "le_status.h"
#include "vlm_build_paths.h"

namespace reference_config_database_test
{

using korageo_database::column;
using Pairs = std::vector<std::pair<std::string, std::string>>;

class ReferenceConfigDatabase : public korageo_database::LocatorDatabase
{
protected:
  void TearDown() override
  {
    TableACGCfg_delete(cfg_);
    korageo_database::LocatorDatabase::TearDown();
  }
  Pairs base(const char *table_value, const char *type_value)
  {
    char clsid[64];
    CO_convert_guid_to_string(clsid, &CLSID_VlmDBEnv);
    return {
        {"DBEnv.CLSID", clsid},
        {"DBEnv.Library", KORAGEO_LIBRARY_NAME},
        {"GeocodePath",
         std::string(vlm_build::source_dir) + "/ssa/location/Locators/KORALocator/geocode"},
        {"FileMAT", "us_addr.mat"},
        {"RD.Table", "STREETS_T,\"Street segments\""},
        {"RD.STREETS_T.Column", "STNAME,text,Y,TRUE"},
        {"RD.STREETS_T.Column", "TYPE,text,,TRUE"},
        {"RD.VAL.STREETS_T", table_value},
        {"RD.VAL.STREETS_T.STNAME", "OWNER.OLDTABLE.STNAME"},
        {"RD.VAL.STREETS_T.TYPE", type_value},
        {"RD.Query", "Q"},
        {"RD.Q.Where", "STNAME = :1"},
    };
  }
  int32_t configure(const Pairs &pairs)
  {
    TableACGCfg_delete(cfg_);
    cfg_ = nullptr;
    EXPECT_EQ(TableACGCfg_init(&cfg_, instance_), 0);
    int32_t count = 0;
    LE_PROPERTY **list = properties(pairs, count);
    const int32_t status = TableACGCfg_read_properties(cfg_, instance_, count, list);
    if (status != 0)
      return status;
    return TableACGCfg_set_variable_values(cfg_, count, list);
  }
  std::string value(const char *name)
  {
    const CfgVar *var = TableACGCfg_find_variable(cfg_, name, 0);
    return var != nullptr ? var->Value : "(none)";
  }

  TableACGCfg *cfg_ = nullptr;
};

TEST_F(ReferenceConfigDatabase, ColumnsAreCheckedInTheActualTable)
{
  IDBEnv *env = environment();
  ASSERT_NE(env, nullptr);
  env->vtbl->table_delete(env, "KG_STREETS");
  VL_COLUMN_DEF columns[] = {column("OBJECTID", VL_INT32_TYPE),
                             column("STNAME", VL_STRING_TYPE, 40),
                             column("STTYPE", VL_STRING_TYPE, 4)};
  columns[0].nulls_allowed = 0;
  ASSERT_EQ(env->vtbl->table_create(env, "KG_STREETS", 3, columns), 0) << last_error().first;

  ASSERT_EQ(configure(base("KG_STREETS", "sttype")), 0);
  // The column's own table part gives way to the actual table.
  EXPECT_EQ(value("STREETS_T.STNAME"), "KG_STREETS.STNAME");
  EXPECT_EQ(value("STREETS_T.TYPE"), "KG_STREETS.sttype");
  EXPECT_EQ(TableACGCfg_validate(cfg_), 0);

  ASSERT_EQ(configure(base("KG_STREETS", "STKIND")), 0);
  EXPECT_EQ(TableACGCfg_validate(cfg_), LE_INVALID_REFERENCE_DATA_COLUMN);
  EXPECT_EQ(last_error(),
            std::make_pair(LE_INVALID_REFERENCE_DATA_COLUMN, std::string("KG_STREETS.STKIND")));

  ASSERT_EQ(configure(base("KG_NO_SUCH_TABLE", "STTYPE")), 0);
  EXPECT_EQ(TableACGCfg_validate(cfg_), LE_INVALID_REFERENCE_DATA_TABLE);
  EXPECT_EQ(env->vtbl->table_delete(env, "KG_STREETS"), 0);
}

TEST_F(ReferenceConfigDatabase, NamesThatAreNotIdentifiersNeverReachTheDatabase)
{
  for (const auto &[table, type] : std::vector<std::pair<const char *, const char *>>{
           {"KG_STREETS; DROP TABLE KG_X", "STTYPE"}, {"KG_STREETS", "STTYPE OR 1=1"}}) {
    SCOPED_TRACE(table);
    EXPECT_EQ(configure(base(table, type)), LE_INVALID_PROPERTY_VALUE);
  }
}

} // namespace reference_config_database_test
