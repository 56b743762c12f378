#include "korageo_fixture.h"
#include "scripted_acg_control.h"

#include "korageo_config.h"
#include "le_property.h"
#include "le_status.h"

#include <utility>
#include <vector>

namespace reference_config_test
{

using Properties = std::vector<std::pair<std::string, std::string>>;

std::string guid_text(const GUID &guid)
{
  char text[64];
  CO_convert_guid_to_string(text, &guid);
  return text;
}

class ReferenceConfig : public EngineTest
{
protected:
  void SetUp() override
  {
    EngineTest::SetUp();
    std::ofstream(home_.file("etc/" VLS_LIBRARY_ALLOW_LIST)) << "libkorageo.so\nlibscriptedacg.so\n";
    std::filesystem::create_symlink(SCRIPTED_ACG_FILE, home_.file("lib/libscriptedacg.so"));
    module_ = dlopen(home_.file("lib/libscriptedacg.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module_, nullptr);
    auto *state_of =
        reinterpret_cast<ScriptedACGState *(*)()>(dlsym(module_, "scripted_acg_state"));
    ASSERT_NE(state_of, nullptr);
    state_ = state_of();
    *state_ = ScriptedACGState{};
    state_->tables["STREETS"] = {"OBJECTID", "STNAME", "FROMLEFT"};
  }
  void TearDown() override
  {
    TableACGCfg_delete(cfg_);
    free_list();
    EngineTest::TearDown();
    if (module_ != nullptr)
      dlclose(module_);
  }

  // A street table with a required name column, an optional one and the
  // values of both tables' variables.
  Properties base()
  {
    return {
        {"DBEnv.CLSID", guid_text(CLSID_VlmDBEnv)},
        {"DBEnv.Library", "scriptedacg"},
        {"GeocodePath", shipped_geocode_folder()},
        {"FileMAT", "us_addr.mat"},
        {"RD.WorkspaceString", "b"},
        {"RD.WorkspaceString", "a"},
        {"RD.Table", "STREETS_T,\"Street segments\""},
        {"RD.STREETS_T.Column", "STNAME,text,Y,TRUE"},
        {"RD.STREETS_T.Column", "ALIAS,text,,FALSE ; never given"},
        {"RD.STREETS_T.Column", "FROM_L,text,,1"},
        {"RD.VAL.STREETS_T", "STREETS"},
        {"RD.VAL.STREETS_T.STNAME", "OWNER.OLDTABLE.STNAME"},
        {"RD.VAL.STREETS_T.FROM_L", "FROMLEFT"},
        {"RD.Query", "Zeta"},
        {"RD.Query", "Alpha"},
        {"RD.Zeta.Where", "Z = 1"},
        {"RD.Alpha.Where", "B = 2"},
        {"RD.Alpha.Where", " AND A = 1"},
    };
  }
  void make(const Properties &list)
  {
    free_list();
    for (const auto &[name, value] : list) {
      LE_PROPERTY *property = nullptr;
      ASSERT_EQ(LE_property_create(instance_, &property), 0);
      LE_property_set_property(property, name.c_str());
      LE_property_set_value(property, value.c_str());
      list_.push_back(property);
    }
  }
  void free_list()
  {
    for (LE_PROPERTY *property : list_)
      LE_property_free(property);
    list_.clear();
  }
  int32_t count()
  {
    return static_cast<int32_t>(list_.size());
  }
  // Made and read; the status of giving values.
  int32_t configure(const Properties &list)
  {
    make(list);
    TableACGCfg_delete(cfg_);
    cfg_ = nullptr;
    EXPECT_EQ(TableACGCfg_init(&cfg_, instance_), 0);
    const int32_t status = TableACGCfg_read_properties(cfg_, instance_, count(), list_.data());
    if (status != 0)
      return status;
    return TableACGCfg_set_variable_values(cfg_, count(), list_.data());
  }
  std::string value(const char *name)
  {
    CfgVar *var = TableACGCfg_find_variable(cfg_, name, 0);
    return var != nullptr ? var->Value : "(none)";
  }

  void *module_ = nullptr;
  ScriptedACGState *state_ = nullptr;
  TableACGCfg *cfg_ = nullptr;
  std::vector<LE_PROPERTY *> list_;
};

TEST_F(ReferenceConfig, RepeatedKeysAreTakenInTheOrderOfTheirSortedValues)
{
  ASSERT_EQ(configure(base()), 0);
  ASSERT_EQ(ListGetCount(cfg_->NormalRequest.Queries), 2);
  const auto *first = static_cast<const Query *>(ListGet(cfg_->NormalRequest.Queries, 0));
  const auto *second = static_cast<const Query *>(ListGet(cfg_->NormalRequest.Queries, 1));
  EXPECT_STREQ(first->Name, "Alpha");
  EXPECT_STREQ(second->Name, "Zeta");
  // A blank sorts before a letter.
  EXPECT_STREQ(first->WhereText, " AND A = 1B = 2");
  // The workspace text keeps the order written.
  EXPECT_EQ(state_->workspace, "ba");
  // The candidate layout: the rule file's 88 characters, the shape and the id.
  EXPECT_EQ(cfg_->NormalRequest.ShapeValueOffset, 88);
  EXPECT_EQ(cfg_->NormalRequest.IDValueOffset, 98);
  EXPECT_EQ(cfg_->NormalRequest.CandBufferSize, 111);
}

TEST_F(ReferenceConfig, ColumnsEndUpUnderTheActualTable)
{
  ASSERT_EQ(configure(base()), 0);
  EXPECT_EQ(value("STREETS_T"), "STREETS");
  EXPECT_EQ(value("STREETS_T.STNAME"), "STREETS.STNAME");
  EXPECT_EQ(value("STREETS_T.FROM_L"), "STREETS.FROMLEFT");
  // An optional column without a value stays out.
  EXPECT_EQ(value("STREETS_T.ALIAS"), "");
  const CfgVar *table = TableACGCfg_find_variable(cfg_, "streets_t", CFG_VARTYPE_TABLE);
  ASSERT_NE(table, nullptr);
  EXPECT_STREQ(table->ExData1, "Street segments");
  const CfgVar *name = TableACGCfg_find_variable(cfg_, "STREETS_T.STNAME", CFG_VARTYPE_COLUMN);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->Required, 1);
  EXPECT_STREQ(name->ExData2, "Y");
  EXPECT_EQ(TableACGCfg_validate(cfg_), 0);
}

TEST_F(ReferenceConfig, FailuresNameWhatIsWrong)
{
  const struct {
    const char *name;
    Properties extra;
    int32_t status;
    const char *info;
  } cases[] = {
      {"a value for no variable",
       {{"RD.VAL.NOPE", "X"}},
       LE_VLMACG_UNDEFINED_VARIABLE,
       "RD.VAL.NOPE"},
      {"a required column without value",
       {{"RD.STREETS_T.Column", "HOUSE,text,,TRUE"}},
       LE_VLMACG_MISSING_VARIABLE_VALUE,
       "STREETS_T.HOUSE"},
      {"a library off the allow-list",
       {{"RD.Func", "F,libc,system"}, {"RD.VAL.F", "system"}},
       LE_VLMACG_INVALID_LIBRARY,
       "libc"},
      {"a built-in that does not exist",
       {{"RD.Func", "F,Builtin,system"}},
       LE_VLMACG_INVALID_LIBRARY_FUNC,
       "system"},
      {"a table value that is not a name",
       {{"RD.VAL.STREETS_T", "STREETS; DROP TABLE X"}},
       -9,
       nullptr},
      {"a column value that is not a name",
       {{"RD.VAL.STREETS_T.FROM_L", "FROMLEFT OR 1=1"}},
       -9,
       nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Properties list = base();
    for (const auto &[name, value] : c.extra) {
      bool replaced = false;
      for (auto &entry : list)
        if (entry.first == name && name.rfind("RD.VAL.", 0) == 0) {
          entry.second = value;
          replaced = true;
        }
      if (!replaced)
        list.emplace_back(name, value);
    }
    LE_instance_clean_errors(instance_);
    EXPECT_EQ(configure(list), c.status);
    if (c.info != nullptr)
      EXPECT_EQ(last_error(), std::make_pair(c.status, std::string(c.info)));
  }
}

TEST_F(ReferenceConfig, TheSoundexBuiltInDescribesAndComputesItsCode)
{
  Properties list = base();
  list.emplace_back("RD.Func", "SOUNDEX,Builtin,SX");
  list.emplace_back("RD.IdxTable", "IDX,\"codes\"");
  list.emplace_back("RD.IDX.IdxColumn", "CODE,text,Y,SX(STNAME, 1, 2)");
  list.emplace_back("RD.VAL.IDX", "STREETS_IDX");
  list.emplace_back("RD.VAL.IDX.CODE", "SNDX");
  ASSERT_EQ(configure(list), 0);
  const CfgVar *index_column = TableACGCfg_find_variable(cfg_, "IDX.CODE", CFG_VARTYPE_IDXCOLUMN);
  ASSERT_NE(index_column, nullptr);
  // The expression is the rest of the value, commas included.
  EXPECT_STREQ(index_column->ExData1, "SX(STNAME, 1, 2)");
  EXPECT_STREQ(index_column->Value, "STREETS_IDX.SNDX");
  const CfgVar *var = TableACGCfg_find_variable(cfg_, "SOUNDEX", CFG_VARTYPE_FUNCTION);
  ASSERT_NE(var, nullptr);
  ASSERT_NE(var->ClientPtr, nullptr);
  CfgFunction *function = var->ClientPtr;
  EXPECT_STREQ(function->ColumnDef.column_name, "Soundex");
  EXPECT_EQ(function->ColumnDef.vlm_type, 5);
  EXPECT_EQ(function->ColumnDef.size, 4);
  EXPECT_EQ(function->BufferSize, 5);
  const struct {
    const char *text;
    const char *code;
  } codes[] = {{"Robert", "R163"},  {"Tymczak", "T522"}, {"", "0000"},     {"12 Main", "12MA"},
               {"Ashcraft", "A226"}, {"  o'hara", "O600"}, {"\xC9mile", "E540"}};
  for (const auto &c : codes) {
    char *parameters[] = {const_cast<char *>(c.text)};
    ASSERT_EQ(function->Func(1, parameters, function->Buffer, function->BufferSize, nullptr), 0);
    EXPECT_STREQ(reinterpret_cast<char *>(function->Buffer), c.code) << c.text;
  }
  char *null_text[] = {nullptr};
  ASSERT_EQ(function->Func(1, null_text, function->Buffer, function->BufferSize, nullptr), 0);
  EXPECT_STREQ(reinterpret_cast<char *>(function->Buffer), "0000");
  // The index table is not built: validation names it.
  EXPECT_EQ(TableACGCfg_validate(cfg_), LE_INVALID_REFERENCE_DATA_TABLE);
  EXPECT_EQ(last_error(),
            std::make_pair(LE_INVALID_REFERENCE_DATA_TABLE, std::string("STREETS_IDX")));
}

TEST_F(ReferenceConfig, ValidationFindsEachColumnInItsTable)
{
  Properties list = base();
  list.emplace_back("RD.STREETS_T.Column", "TYPE,text,,TRUE");
  list.emplace_back("RD.VAL.STREETS_T.TYPE", "STTYPE");
  ASSERT_EQ(configure(list), 0);
  EXPECT_EQ(TableACGCfg_validate(cfg_), LE_INVALID_REFERENCE_DATA_COLUMN);
  EXPECT_EQ(last_error(),
            std::make_pair(LE_INVALID_REFERENCE_DATA_COLUMN, std::string("STREETS.STTYPE")));
  state_->tables["STREETS"].push_back("sttype");
  EXPECT_EQ(TableACGCfg_validate(cfg_), 0);
}

TEST_F(ReferenceConfig, ReadingChecksItsSingleAndRequiredProperties)
{
  const struct {
    const char *name;
    Properties list;
  } cases[] = {
      {"no environment class", {{"DBEnv.Library", "scriptedacg"}, {"FileMAT", "us_addr.mat"}}},
      {"no match rule file",
       {{"DBEnv.CLSID", guid_text(CLSID_VlmDBEnv)}, {"DBEnv.Library", "scriptedacg"}}},
      {"intersections given twice",
       {{"DBEnv.CLSID", guid_text(CLSID_VlmDBEnv)},
        {"DBEnv.Library", "scriptedacg"},
        {"GeocodePath", shipped_geocode_folder()},
        {"FileMAT", "us_addr.mat"},
        {"SupportIntersections", "TRUE"},
        {"SupportIntersections", "TRUE"}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(configure(c.list), -1);
  }
  // A configuration reads its properties once.
  ASSERT_EQ(configure(base()), 0);
  EXPECT_EQ(TableACGCfg_read_properties(cfg_, instance_, count(), list_.data()), -1);
}

TEST_F(ReferenceConfig, TheSameRDPropertiesInAnotherOrderAreReusable)
{
  ASSERT_EQ(configure(base()), 0);
  Properties reordered = base();
  std::reverse(reordered.begin(), reordered.end());
  reordered.emplace_back("FileMAT", "other.mat"); // not an "RD." property
  make(reordered);
  EXPECT_EQ(TableACGCfg_reusable(cfg_, count(), list_.data()), 0);
  Properties changed = base();
  changed.back().second = "Z = 2";
  make(changed);
  EXPECT_EQ(TableACGCfg_reusable(cfg_, count(), list_.data()), -1);
  Properties fewer = base();
  fewer.pop_back();
  make(fewer);
  EXPECT_EQ(TableACGCfg_reusable(cfg_, count(), list_.data()), -1);
}

} // namespace reference_config_test
