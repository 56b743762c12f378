// The expression evaluator component: one-entry expressions of literals
// and calls of the plug-in functions named by "RD.Func", evaluated outside
// any query into a value and its column definition.
#include "Src/component.h"
#include "TableACG/expr/expr_internal.h"

#include "korageo_config.h"
#include "korageo_expr.h"
#include "le_property.h"
#include "le_status.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

namespace korageo
{

int32_t load_function(CfgVar *var);
void free_function(CfgFunction *function);

namespace
{

const char *const kExprEvalLabel = "ssa/location/Locators/KORALocator/TableACG/ExprEval";

struct EvaluatorObject {
  const IUnknownVtbl *primary;
  int32_t ref_count;
  const void *tables[1];
  List *vars; // FUNCTION variables only
  List *expr;
};

void destroy(void *object)
{
  auto *evaluator = static_cast<EvaluatorObject *>(object);
  ListDelete(evaluator->expr);
  ListDelete(evaluator->vars);
}

struct EvaluatorClass {
  using Object = EvaluatorObject;
  static constexpr int kInterfaces = 1;
  static const GUID *iid(int)
  {
    return &IID_IExprEval;
  }
  static constexpr void (*destroy)(void *) = korageo::destroy;
};

EvaluatorObject *of(IExprEval *self)
{
  return Component<EvaluatorClass>::from<0>(self);
}

List *new_variable_list()
{
  return ListBasicNew(
      [](void *item, int32_t) {
        auto *var = static_cast<CfgVar *>(item);
        if (var != nullptr)
          free_function(var->ClientPtr);
        std::free(var);
      },
      nullptr);
}

struct FunctionTarget {
  List *vars;
};

// One "RD.Func" value: name, library, function.
int32_t add_function(FunctionTarget &target, char **fields)
{
  CfgVar *var = nullptr;
  int32_t status = CfgVar_create(&var, fields[0], fields[2], fields[1], "", CFG_VARTYPE_FUNCTION);
  if (status != 0)
    return status;
  if ((status = load_function(var)) != 0) {
    std::free(var);
    return trace_failed_call(kExprEvalLabel, __LINE__, "func_var_set_variable_values", status);
  }
  if (ListAdd(target.vars, var) != 0) {
    free_function(var->ClientPtr);
    std::free(var);
    return trace_failed_check(kExprEvalLabel, __LINE__, "ListAdd", -12);
  }
  return 0;
}

int32_t read_properties(EvaluatorObject *evaluator, int32_t count, LE_PROPERTY **properties)
{
  FunctionTarget target{evaluator->vars};
  for (int32_t i = 0; i < count; ++i) {
    char name[LE_PROPERTY_VALUE_BUFFER] = "";
    LE_property_get_property(properties[i], name);
    if (std::strcmp(name, "RD.Func") != 0)
      continue;
    char value[LE_PROPERTY_VALUE_BUFFER] = "";
    LE_property_get_value(properties[i], value);
    char *fields[4];
    TableACGCfg_split_fields(value, fields);
    const int32_t status = add_function(target, fields);
    if (status != 0)
      return status;
  }
  return 0;
}

int32_t init(IExprEval *self, int32_t count, LE_PROPERTY **properties)
{
  EvaluatorObject *evaluator = of(self);
  if (count > 0 && properties == nullptr)
    return -65;
  ListDelete(evaluator->expr);
  ListDelete(evaluator->vars);
  evaluator->expr = NewExprList();
  if (evaluator->expr == nullptr)
    return trace_failed_check(kExprEvalLabel, __LINE__, "self->expr", -12);
  evaluator->vars = new_variable_list();
  if (evaluator->vars == nullptr)
    return trace_failed_check(kExprEvalLabel, __LINE__, "self->vars", -12);
  return guarded([&] { return read_properties(evaluator, count, properties); });
}

// An expression that reads a column has no row to read it from here.
int32_t refuse_column_reads(List *expr, const char *text)
{
  List *references = NewSrcColumnList();
  if (references == nullptr)
    return trace_failed_check(kExprEvalLabel, __LINE__, "references", -12);
  const int32_t status = Expr_get_src_columns(expr, references, nullptr);
  const int32_t found = ListGetCount(references);
  ListDelete(references);
  if (status != 0 || found != 0)
    return trace_failed_check(kExprEvalLabel, __LINE__, "Expr_get_src_columns",
                              LE_VLMACG_INVALID_EXPR, text);
  return 0;
}

int32_t evaluate_expr(IExprEval *self, const char *text, VL_COLUMN_DEF *column, void **value)
{
  EvaluatorObject *evaluator = of(self);
  if (text == nullptr || column == nullptr || value == nullptr)
    return -65;
  if (evaluator->expr == nullptr || evaluator->vars == nullptr)
    return trace_failed_check(kExprEvalLabel, __LINE__, "self->expr", -1);
  ListRemoveAll(evaluator->expr);
  int32_t status = Expr_init_from_string(evaluator->expr, evaluator->vars, nullptr, text);
  if (status != 0)
    return trace_failed_call(kExprEvalLabel, __LINE__, "Expr_init_from_string", status);
  if (ListGetCount(evaluator->expr) != 1)
    return trace_failed_check(kExprEvalLabel, __LINE__, "Expr_get_column_def", -1, text);
  if ((status = refuse_column_reads(evaluator->expr, text)) != 0)
    return status;
  if ((status = Expr_get_column_def(evaluator->expr, nullptr, column)) != 0)
    return trace_failed_call(kExprEvalLabel, __LINE__, "Expr_get_column_def", status);
  if ((status = Expr_get_value(evaluator->expr, nullptr, value)) != 0)
    return trace_failed_call(kExprEvalLabel, __LINE__, "Expr_get_value", status);
  return 0;
}

const IExprEvalVtbl kEvaluator = {
    KORAGEO_UNKNOWN_SLOTS(EvaluatorClass, 0, IExprEval),
    init,
    evaluate_expr,
};

} // namespace

IUnknown *ExprEval_Make()
{
  auto *object = Component<EvaluatorClass>::allocate();
  if (object == nullptr)
    return nullptr;
  object->tables[0] = &kEvaluator;
  return reinterpret_cast<IUnknown *>(object);
}

} // namespace korageo
