#include "korageo_fixture.h"

#include "le_interfaces.h"
#include "le_property.h"
#include "le_status.h"

#include <cstring>
#include <string>
#include <vector>

namespace expr_evaluator_test
{

class ExprEvaluator : public EngineTest
{
protected:
  void SetUp() override
  {
    EngineTest::SetUp();
    ASSERT_EQ(CO_create_instance_from_lib(KORAGEO_LIBRARY_NAME, &CLSID_ExprEval, &IID_IExprEval,
                                          reinterpret_cast<void **>(&evaluator_)),
              0);
  }
  void TearDown() override
  {
    if (evaluator_ != nullptr)
      evaluator_->vtbl->release(evaluator_);
    for (LE_PROPERTY *property : properties_)
      LE_property_free(property);
    EngineTest::TearDown();
  }
  void add(const char *name, const char *value)
  {
    LE_PROPERTY *property = nullptr;
    ASSERT_EQ(LE_property_create(instance_, &property), 0);
    LE_property_set_property(property, name);
    LE_property_set_value(property, value);
    properties_.push_back(property);
  }
  int32_t init()
  {
    return evaluator_->vtbl->init(evaluator_, static_cast<int32_t>(properties_.size()),
                                  properties_.data());
  }

  IExprEval *evaluator_ = nullptr;
  std::vector<LE_PROPERTY *> properties_;
};

TEST_F(ExprEvaluator, CallsAndLiteralsGiveTheirColumnAndValue)
{
  add("RD.Func", "SX,Builtin,SX");
  add("RD.Func", "Low,Builtin,Minimum");
  ASSERT_EQ(init(), 0);
  struct Case {
    const char *expression;
    const char *column;
    int32_t type, size;
    const char *text; // NULL: an integer result
    int32_t integer;
  };
  for (const Case &c : {Case{"@SX(\"Robert\")", "Soundex", 5, 4, "R163", 0},
                        Case{"@SX(Tymczak)", "Soundex", 5, 4, "T522", 0},
                        Case{"@Low(12,7,30)", "Minimum", 2, 0, nullptr, 7},
                        Case{"Main Street", "Literal", 5, 11, "Main Street", 0}}) {
    SCOPED_TRACE(c.expression);
    VL_COLUMN_DEF column{};
    void *value = nullptr;
    ASSERT_EQ(evaluator_->vtbl->evaluate_expr(evaluator_, c.expression, &column, &value), 0);
    EXPECT_STREQ(column.column_name, c.column);
    EXPECT_EQ(column.vlm_type, c.type);
    if (c.type == 5)
      EXPECT_EQ(column.size, c.size);
    ASSERT_NE(value, nullptr);
    if (c.text != nullptr)
      EXPECT_STREQ(static_cast<const char *>(value), c.text);
    else
      EXPECT_EQ(*static_cast<const int32_t *>(value), c.integer);
  }
}

TEST_F(ExprEvaluator, RefusesWhatIsNotOneEvaluableEntry)
{
  add("RD.Func", "SX,Builtin,SX");
  ASSERT_EQ(init(), 0);
  struct Case {
    const char *expression;
    int32_t status;
  };
  for (const Case &c :
       {Case{"@SX(Robert) and @SX(Rupert)", -1},
        Case{"@NotAFunction(Robert)", LE_VLMACG_INVALID_EXPR}, Case{"@SX(%SN%)", -1},
        Case{"$SX", LE_VLMACG_INVALID_EXPR}, Case{"$STREETS.NAME", LE_VLMACG_INVALID_EXPR}}) {
    SCOPED_TRACE(c.expression);
    VL_COLUMN_DEF column{};
    void *value = nullptr;
    EXPECT_EQ(evaluator_->vtbl->evaluate_expr(evaluator_, c.expression, &column, &value), c.status);
  }
  // A failure leaves the evaluator usable.
  VL_COLUMN_DEF column{};
  void *value = nullptr;
  ASSERT_EQ(evaluator_->vtbl->evaluate_expr(evaluator_, "@SX(Robert)", &column, &value), 0);
  EXPECT_STREQ(static_cast<const char *>(value), "R163");
}

TEST_F(ExprEvaluator, LoadingFailuresAreReturned)
{
  struct Case {
    const char *value;
    int32_t status;
  };
  for (const Case &c : {Case{"SX,Builtin,NoSuchBuiltin", LE_VLMACG_INVALID_LIBRARY_FUNC},
                        Case{"SX,nosuchlibrary,SX", LE_VLMACG_INVALID_LIBRARY}}) {
    SCOPED_TRACE(c.value);
    for (LE_PROPERTY *property : properties_)
      LE_property_free(property);
    properties_.clear();
    add("RD.Func", c.value);
    EXPECT_EQ(init(), c.status);
  }
  // Without "RD.Func" no function is known, but literals still evaluate.
  for (LE_PROPERTY *property : properties_)
    LE_property_free(property);
  properties_.clear();
  ASSERT_EQ(init(), 0);
  VL_COLUMN_DEF column{};
  void *value = nullptr;
  EXPECT_EQ(evaluator_->vtbl->evaluate_expr(evaluator_, "@SX(Robert)", &column, &value),
            LE_VLMACG_INVALID_EXPR);
  EXPECT_EQ(evaluator_->vtbl->evaluate_expr(evaluator_, "abc", &column, &value), 0);
  EXPECT_EQ(column.size, 3);
}

} // namespace expr_evaluator_test
