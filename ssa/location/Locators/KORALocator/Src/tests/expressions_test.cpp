#include "korageo_fixture.h"

#include "TableACG/builtins/builtin_functions.h"
#include "TableACG/expr/expr_internal.h"

#include "korageo_expr.h"
#include "korageo_mkey.h"
#include "le_status.h"
#include "le_text.h"

#include <cstring>
#include <string>
#include <vector>

namespace expressions_test
{

void *open_in_shipped_folder(KORA_LIB *, const char *name, const char *mode)
{
  return fopen_with_search_path(name, mode, shipped_geocode_folder().c_str());
}

// A configuration with a table, two columns and the Soundex function, and
// a request whose match key holds a standardised address.
class Expressions : public EngineTest
{
protected:
  void SetUp() override
  {
    EngineTest::SetUp();
    ASSERT_EQ(TableACGCfg_init(&cfg_, instance_), 0);
    ASSERT_EQ(TableACGCfg_add_variable(cfg_, "STREETS_T", "STREETS", "", "", CFG_VARTYPE_TABLE), 0);
    ASSERT_EQ(TableACGCfg_add_variable(cfg_, "STREETS_T.STNAME", "STREETS.STNAME", "", "",
                                       CFG_VARTYPE_COLUMN),
              0);
    ASSERT_EQ(TableACGCfg_add_variable(cfg_, "STREETS_T.SNDX", "STREETS.SNDX", "", "",
                                       CFG_VARTYPE_COLUMN),
              0);
    ASSERT_EQ(TableACGCfg_add_variable(cfg_, "SOUNDEX", "SX", "Builtin", "", CFG_VARTYPE_FUNCTION),
              0);
    CfgVar *function_var = TableACGCfg_find_variable(cfg_, "SOUNDEX", CFG_VARTYPE_FUNCTION);
    auto *function = static_cast<CfgFunction *>(std::calloc(1, sizeof(CfgFunction)));
    int32_t status = 0;
    function->Func = korageo::builtin_function("SX", &status);
    ASSERT_EQ(function->Func(0, nullptr, &function->ColumnDef, sizeof(VL_COLUMN_DEF), nullptr), 0);
    function->BufferSize = 5;
    function->Buffer = static_cast<unsigned char *>(std::calloc(5, 1));
    function_var->ClientPtr = function;

    ASSERT_NE(KORA_LibInit(&library_), 0);
    KORA_cbSet(library_, KORA_CB_OPEN, reinterpret_cast<KORA_CALLBACK>(open_in_shipped_folder));
    LE_get_master_lock();
    const int32_t key_status = MKey_init(library_, &key_, "us_addr.stn");
    const int32_t stan_status = Stan_init(library_, &stan_, &key_, "us_addr.stn");
    LE_release_master_lock();
    ASSERT_EQ(key_status, 0);
    ASSERT_EQ(stan_status, 0);
    ASSERT_EQ(Stan_standardize(stan_, &key_, "123 N ROBERT ST"), 0);
    request_.MatchKey = &key_;
    query_.Owner = &request_;
    list_ = NewExprList();
  }
  void TearDown() override
  {
    ListDelete(list_);
    ListDelete(query_.DynParams);
    Stan_close(&stan_);
    MKey_close(&key_, 1);
    KORA_LibFree(library_);
    TableACGCfg_delete(cfg_);
    EngineTest::TearDown();
  }
  int32_t parse(const char *text)
  {
    LE_instance_clean_errors(instance_);
    return Expr_init_from_string(list_, cfg_->Vars, cfg_, text);
  }
  std::string text()
  {
    char *made = Expr_get_text(list_, &request_);
    const std::string out = made != nullptr ? made : "<null>";
    std::free(made);
    return out;
  }
  std::vector<std::string> parameter_texts()
  {
    std::vector<std::string> texts;
    for (int32_t i = 0; query_.DynParams != nullptr && i < ListGetCount(query_.DynParams); ++i)
      texts.push_back(static_cast<const char *>(
          static_cast<QueryDynParam *>(ListGet(query_.DynParams, i))->Value));
    return texts;
  }

  TableACGCfg *cfg_ = nullptr;
  KORA_LIB *library_ = nullptr;
  MKey key_{};
  KORA_STAN *stan_ = nullptr;
  Request request_{};
  Query query_{};
  List *list_ = nullptr;
};

TEST_F(Expressions, ParsesIntoEntriesAndTheirClauseText)
{
  const struct {
    const char *expression;
    int32_t entries;
    const char *text;
  } cases[] = {
      {"A = 1 AND B = 'x'", 1, "A = 1 AND B = 'x'"},
      {"", 0, ""},
      // The name ends at the blank; a "." belongs to it.
      {"$STREETS_T.STNAME = 'MAIN'", 2, "STREETS.STNAME = 'MAIN'"},
      {"$STREETS_T, x", 2, "STREETS, x"},
      {"%SN%", 1, "ROBERT"},
      {"$STREETS_T.SNDX = @SOUNDEX(%SN%)", 3, "STREETS.SNDX = R163"},
      {"@SOUNDEX(\"Tymczak\")", 1, "T522"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.expression);
    ListRemoveAll(list_);
    ASSERT_EQ(parse(c.expression), 0);
    EXPECT_EQ(ListGetCount(list_), c.entries);
    EXPECT_EQ(text(), c.text);
  }
}

TEST_F(Expressions, FaultsNameTheExpressionAndPosition)
{
  const struct {
    const char *expression;
    int32_t entries_before;
    const char *info;
  } cases[] = {
      {"SN = %SN", 1, "\"SN = %SN\", at pos. 8"},
      {"x $NOPE = 1", 1, "\"x $NOPE = 1\", at pos. 3"},
      {"$ = 1", 0, "\"$ = 1\", at pos. 1"},
      {"@NOPE(%SN%)", 0, "\"@NOPE(%SN%)\", at pos. 6"},
      {"@STREETS_T", 0, "\"@STREETS_T\", at pos. 10"},
      {"@SOUNDEX(%SN%", 0, "\"@SOUNDEX(%SN%\", at pos. 13"},
      {"@SOUNDEX(\"a)", 0, "\"@SOUNDEX(\"a)\", at pos. 9"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.expression);
    ListRemoveAll(list_);
    EXPECT_EQ(parse(c.expression), LE_VLMACG_INVALID_EXPR);
    EXPECT_EQ(ListGetCount(list_), c.entries_before);
    EXPECT_EQ(last_error(), std::make_pair(LE_VLMACG_INVALID_EXPR, std::string(c.info)));
  }
}

TEST_F(Expressions, CallParametersSplitAtCommasAndEndAtTheFirstParenthesis)
{
  // Quotes keep a comma but do not protect a ")": the call ends there and
  // the rest is literal text.
  ASSERT_EQ(parse("@SOUNDEX(\"a,b)\") x"), LE_VLMACG_INVALID_EXPR);
  ListRemoveAll(list_);
  ASSERT_EQ(parse("@SOUNDEX(\"Ro,bert\")"), 0);
  EXPECT_EQ(text(), "R163");
  // Two references in one field are two parameters: Soundex of the first.
  ListRemoveAll(list_);
  ASSERT_EQ(parse("@SOUNDEX(%SN%%PD%)"), 0);
  ASSERT_EQ(ListGetCount(list_), 1);
  const auto *call = static_cast<korageo::FunctionEntry *>(ListGet(list_, 0));
  EXPECT_EQ(ListGetCount(call->ParamList), 2);
  EXPECT_EQ(text(), "R163");
  // More than 256 parameters make the call invalid.
  ListRemoveAll(list_);
  std::string many = "@SOUNDEX(a";
  for (int i = 0; i < 256; ++i)
    many += ",a";
  EXPECT_EQ(parse((many + ")").c_str()), LE_VLMACG_INVALID_EXPR);
}

TEST_F(Expressions, ColumnDefinitionsNeedExactlyOneEntry)
{
  VL_COLUMN_DEF column{};
  ASSERT_EQ(parse("x$STREETS_T.STNAME"), 0);
  EXPECT_EQ(Expr_get_column_def(list_, nullptr, &column), -1);
  ListRemoveAll(list_);
  ASSERT_EQ(parse("@SOUNDEX($STREETS_T.STNAME)"), 0);
  ASSERT_EQ(Expr_get_column_def(list_, nullptr, &column), 0);
  EXPECT_STREQ(column.column_name, "Soundex");
  EXPECT_EQ(column.size, 4);
  ListRemoveAll(list_);
  ASSERT_EQ(parse("abc"), 0);
  ASSERT_EQ(Expr_get_column_def(list_, nullptr, &column), 0);
  EXPECT_STREQ(column.column_name, "Literal");
  EXPECT_EQ(column.vlm_type, 5);
  EXPECT_EQ(column.size, 3);
}

TEST_F(Expressions, SourceColumnsAreCollectedOnceByName)
{
  ASSERT_EQ(parse("$STREETS_T.STNAME = @SOUNDEX($streets_t.stname) OR $STREETS_T.SNDX"), 0);
  List *references = NewSrcColumnList();
  ASSERT_EQ(Expr_get_src_columns(list_, references, cfg_), 0);
  ASSERT_EQ(ListGetCount(references), 2);
  EXPECT_STREQ(static_cast<SrcColumnRef *>(ListGet(references, 0))->Var->Name, "STREETS_T.STNAME");
  EXPECT_STREQ(static_cast<SrcColumnRef *>(ListGet(references, 1))->Var->Name, "STREETS_T.SNDX");
  // A table is no source column.
  ListRemoveAll(list_);
  ASSERT_EQ(parse("$STREETS_T"), 0);
  LE_instance_clean_errors(instance_);
  EXPECT_EQ(Expr_get_src_columns(list_, references, cfg_), LE_VLMACG_UNDEFINED_VARIABLE);
  EXPECT_EQ(last_error(), std::make_pair(LE_VLMACG_UNDEFINED_VARIABLE, std::string("STREETS_T")));
  ListDelete(references);
}

TEST_F(Expressions, MatchKeyValuesAndTheirCodesReachPreparedClausesAsBinds)
{
  ASSERT_EQ(parse("$STREETS_T.STNAME = %SN% AND $STREETS_T.SNDX = @SOUNDEX(%SN%)"), 0);
  char *clause = nullptr;
  ASSERT_EQ(Expr_get_dynamic_text(list_, &query_, &clause), 0);
  EXPECT_STREQ(clause, "STREETS.STNAME = ? AND STREETS.SNDX = ?");
  std::free(clause);
  ASSERT_EQ(ListGetCount(query_.DynParams), 2);
  const auto *name = static_cast<QueryDynParam *>(ListGet(query_.DynParams, 0));
  const auto *code = static_cast<QueryDynParam *>(ListGet(query_.DynParams, 1));
  EXPECT_EQ(name->Desc.column_type, 5);
  EXPECT_EQ(name->Desc.size, 40);
  EXPECT_EQ(code->Desc.column_type, 5);
  EXPECT_EQ(code->Desc.size, 4);
  // Each run's values are produced into the bound buffers.
  EXPECT_EQ(text(), "STREETS.STNAME = ROBERT AND STREETS.SNDX = R163");
  EXPECT_EQ(parameter_texts(), (std::vector<std::string>{"ROBERT", "R163"}));
  // A new address refreshes the cached field.
  ASSERT_EQ(Stan_standardize(stan_, &key_, "9 TYMCZAK AVE"), 0);
  EXPECT_EQ(text(), "STREETS.STNAME = ROBERT AND STREETS.SNDX = R163");
  Expr_new_address(list_);
  EXPECT_EQ(text(), "STREETS.STNAME = TYMCZAK AND STREETS.SNDX = T522");
  EXPECT_EQ(parameter_texts(), (std::vector<std::string>{"TYMCZAK", "T522"}));
  // A field the key does not have cannot be bound.
  ListRemoveAll(list_);
  ASSERT_EQ(parse("%NOPE%"), 0);
  EXPECT_EQ(Expr_get_dynamic_text(list_, &query_, &clause), LE_ERROR_GETTING_MKEY_ATTRIBUTES);
}

} // namespace expressions_test
