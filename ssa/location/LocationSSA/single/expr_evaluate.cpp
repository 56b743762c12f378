// Sub-function 7: expressions evaluated by the locator library's
// evaluator, returned as one row of the columns Expr0, Expr1, ...
#include "location_ssa.h"

#include "entry/ssa_trace.h"
#include "le_locate.h"
#include "single/worker_values.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <vector>

namespace
{

constexpr const char *LABEL = "ssa/location/LocationSSA/ExprEvaluate";
constexpr int32_t kStringType = 5;
constexpr int32_t kShapeType = 8;
constexpr int16_t kValueSet = 2;

struct ExprEvaluate {
  IExprEval *evaluator = nullptr;
  std::vector<VL_COLUMN_DEF> columns;
  std::vector<std::vector<char>> results; // a copy of each result value
  int32_t fetches = 0;
};

// The bytes of a result of the column's type.
size_t result_size(const VL_COLUMN_DEF &column, const void *value)
{
  switch (column.vlm_type) {
  case 1:
    return sizeof(int16_t);
  case 2:
  case 3:
    return 4;
  case 4:
  case 11:
    return 8;
  case 7:
    return sizeof(struct tm);
  case kStringType:
    return strlen(static_cast<const char *>(value)) + 1;
  default:
    return 0;
  }
}

int32_t init(void **data, VL_CONNECTION *, LE_INSTANCE *instance, int32_t count,
             const LE_INPUT_DESC *desc, void **values, int32_t, const VL_COLUMN_DEF *, int32_t)
{
  auto *self = new (std::nothrow) ExprEvaluate;
  if (self == nullptr)
    return -12;
  *data = self;
  if (count < 1 || desc[0].column_type != kStringType)
    return 1;
  char *text = nullptr;
  SSA_TRY(LABEL, get_string(&text, &desc[0], values[0]));
  int32_t property_count = 0;
  LE_PROPERTY **properties = nullptr;
  int32_t status = SSA_parse_locator_properties(instance, text, &property_count, &properties);
  free(text);
  if (status == 0)
    status = LE_evaluator_create(instance, property_count, properties, &self->evaluator);
  LE_free_property(property_count, properties);
  SSA_TRY(LABEL, status);

  const int32_t expressions = count - 1;
  self->columns.assign(static_cast<size_t>(expressions), VL_COLUMN_DEF{});
  self->results.resize(static_cast<size_t>(expressions));
  for (int32_t i = 0; i < expressions; ++i) {
    char *expression = nullptr;
    if (get_string(&expression, &desc[i + 1], values[i + 1]) != 0)
      return -1;
    VL_COLUMN_DEF &column = self->columns[static_cast<size_t>(i)];
    void *result = nullptr;
    status = LE_evaluator_evaluate_expr(self->evaluator, expression, &column, &result);
    free(expression);
    SSA_TRY(LABEL, status);
    if (column.vlm_type == kShapeType)
      return ssa::failed_check(LABEL, __LINE__, "VL_SHAPE_TYPE != self->ColumnDefs[i].vlm_type",
                               -1);
    snprintf(column.column_name, sizeof column.column_name, "Expr%d", static_cast<int>(i));
    if (result == nullptr)
      return ssa::failed_check(LABEL, __LINE__, "self->Results[i]", -1);
    const size_t bytes = result_size(column, result);
    if (bytes == 0)
      return ssa::failed_check(LABEL, __LINE__, "result type", -1);
    std::vector<char> &copy = self->results[static_cast<size_t>(i)];
    copy.assign(static_cast<const char *>(result), static_cast<const char *>(result) + bytes);
    if (column.vlm_type == kStringType && column.size < static_cast<int32_t>(bytes) - 1)
      column.size = static_cast<int32_t>(bytes) - 1;
  }
  return 0;
}

int32_t describe(void *data, VL_CONNECTION *, int16_t *count, VL_COLUMN_DEF **columns)
{
  auto *self = static_cast<ExprEvaluate *>(data);
  if (self->columns.size() > static_cast<size_t>(INT16_MAX))
    return ssa::failed_check(LABEL, __LINE__, "num_expressions <= SHRT_MAX", -1);
  *count = static_cast<int16_t>(self->columns.size());
  *columns = self->columns.data();
  return 0;
}

int32_t exec(void *, VL_CONNECTION *, void **, int16_t *)
{
  return 0;
}

int32_t fetch(void *data, VL_CONNECTION *, void **values, int16_t *indicators)
{
  auto *self = static_cast<ExprEvaluate *>(data);
  if (self->fetches++ > 0)
    return -4;
  for (size_t i = 0; i < self->columns.size(); ++i) {
    SSA_TRY(LABEL, ssa::copy_to_worker(self->columns[i], self->results[i].data(), values[i]));
    indicators[i] = kValueSet;
  }
  return 0;
}

int32_t free_description()
{
  return 0;
}

int32_t close(void *data)
{
  auto *self = static_cast<ExprEvaluate *>(data);
  if (self == nullptr)
    return 0;
  LE_evaluator_free(self->evaluator);
  delete self;
  return 0;
}

int32_t get_last_error(char *)
{
  return 0;
}

} // namespace

extern "C" const SSA_SUBFUNCTION ExprEvaluateSSA_functions = {
    init, describe, exec, fetch, free_description, close, get_last_error};
