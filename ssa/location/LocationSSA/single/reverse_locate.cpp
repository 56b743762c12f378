// Sub-function 6: the addresses near a point, as rows of the candidate's
// location and one text per input field of the locator.
#include "location_ssa.h"

#include "entry/ssa_trace.h"
#include "le_locate.h"
#include "le_shape.h"
#include "single/worker_values.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

namespace
{

constexpr const char *LABEL = "ssa/location/LocationSSA/ReverseLocate";
constexpr int32_t kSmallIntType = 1;
constexpr int32_t kStringType = 5;
constexpr int32_t kShapeType = 8;
constexpr int16_t kValueSet = 2;
constexpr int32_t kNotRowId = 3;

struct ReverseLocate {
  LE_LOCATOR *locator = nullptr;
  LE_INSTANCE *instance = nullptr;
  LE_SHAPE *shape = nullptr;        // a copy of the query point
  LE_SHAPE *result_shape = nullptr; // each candidate's location
  int32_t intersection = 0;
  std::vector<VL_COLUMN_DEF> columns;
  int32_t property_count = 0;
  LE_PROPERTY **properties = nullptr;
};

// "Shape", then a text column per input field of the locator.
int32_t prepare_column_defs(ReverseLocate *self)
{
  int32_t count = 0;
  char **names = nullptr, **aliases = nullptr;
  int32_t *required = nullptr, *sizes = nullptr;
  SSA_TRY(LABEL,
          LE_locator_describe_input(self->locator, &count, &names, &aliases, &required, &sizes));
  if (count < 0 || count >= INT16_MAX) {
    LE_locator_free_input_descriptions(self->locator, count, names, aliases, required, sizes);
    return ssa::failed_check(LABEL, __LINE__, "num_inputs < SHRT_MAX", -1);
  }
  self->columns.assign(static_cast<size_t>(count) + 1, VL_COLUMN_DEF{});
  VL_COLUMN_DEF &shape = self->columns[0];
  snprintf(shape.column_name, sizeof shape.column_name, "Shape");
  shape.vlm_type = kShapeType;
  shape.nulls_allowed = 1;
  shape.row_id_type = kNotRowId;
  for (int32_t i = 0; i < count; ++i) {
    VL_COLUMN_DEF &column = self->columns[static_cast<size_t>(i) + 1];
    snprintf(column.column_name, sizeof column.column_name, "%s",
             names[i] != nullptr ? names[i] : "");
    column.vlm_type = kStringType;
    column.size = sizes != nullptr ? sizes[i] : 0;
    column.nulls_allowed = 1;
    column.row_id_type = kNotRowId;
  }
  return LE_locator_free_input_descriptions(self->locator, count, names, aliases, required, sizes);
}

int32_t init(void **data, VL_CONNECTION *, LE_INSTANCE *instance, int32_t count,
             const LE_INPUT_DESC *desc, void **values, int32_t, const VL_COLUMN_DEF *, int32_t)
{
  auto *self = new (std::nothrow) ReverseLocate;
  if (self == nullptr)
    return -12;
  *data = self;
  self->instance = instance;
  if (count != 3 || desc[0].column_type != kStringType || desc[1].column_type != kShapeType ||
      desc[2].column_type != kSmallIntType || values[1] == nullptr)
    return ssa::failed_check(LABEL, __LINE__,
                             "num_inputs == 3 && input_desc[0].vlm_type == VL_STRING_TYPE && "
                             "input_desc[1].vlm_type == VL_SHAPE_TYPE && input_desc[2].vlm_type "
                             "== VL_SMALLINT_TYPE",
                             LE_INVALID_SSA_PARAMETER);
  char *text = nullptr;
  SSA_TRY(LABEL, get_string(&text, &desc[0], values[0]));
  const int32_t parsed =
      SSA_parse_locator_properties(instance, text, &self->property_count, &self->properties);
  free(text);
  SSA_TRY(LABEL, parsed);
  SSA_TRY(LABEL,
          LE_return_locator(instance, self->property_count, self->properties, &self->locator));
  SSA_TRY(LABEL, LE_shape_create(instance, nullptr, &self->shape));
  VL_SHAPE *native = nullptr;
  SSA_TRY(LABEL, LE_shape_get_native_handle(self->shape, &native));
  SSA_TRY(LABEL, VL_shape_duplicate(static_cast<const VL_SHAPE *>(values[1]), native));
  int16_t intersection = 0;
  SSA_TRY(LABEL, get_short(&intersection, &desc[2], values[2]));
  self->intersection = intersection;
  SSA_TRY(LABEL, LE_shape_create(instance, nullptr, &self->result_shape));
  SSA_TRY(LABEL, prepare_column_defs(self));
  return 0;
}

int32_t describe(void *data, VL_CONNECTION *, int16_t *count, VL_COLUMN_DEF **columns)
{
  auto *self = static_cast<ReverseLocate *>(data);
  *count = static_cast<int16_t>(self->columns.size());
  *columns = self->columns.data();
  return 0;
}

int32_t exec(void *data, VL_CONNECTION *, void **, int16_t *)
{
  auto *self = static_cast<ReverseLocate *>(data);
  SSA_TRY(LABEL, LE_reverse_locate(self->locator, self->shape, self->intersection));
  return 0;
}

// The candidate is copied into the worker's buffers: its shape record and
// each text cut to its column's size.
int32_t fetch(void *data, VL_CONNECTION *, void **values, int16_t *indicators)
{
  auto *self = static_cast<ReverseLocate *>(data);
  char **texts = nullptr;
  const int32_t status =
      LE_reverse_locate_get_next_result(self->locator, self->result_shape, &texts);
  if (status == -4)
    return -4;
  SSA_TRY(LABEL, status);
  VL_SHAPE *native = nullptr;
  SSA_TRY(LABEL, LE_shape_get_native_handle(self->result_shape, &native));
  SSA_TRY(LABEL, ssa::copy_shape(native, values[0]));
  indicators[0] = kValueSet;
  for (size_t i = 1; i < self->columns.size(); ++i) {
    const char *text = texts != nullptr && texts[i - 1] != nullptr ? texts[i - 1] : "";
    SSA_TRY(LABEL, ssa::copy_to_worker(self->columns[i], text, values[i]));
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
  auto *self = static_cast<ReverseLocate *>(data);
  if (self == nullptr)
    return 0;
  LE_shape_free(self->result_shape);
  LE_shape_free(self->shape);
  LE_free_property(self->property_count, self->properties);
  delete self;
  return 0;
}

int32_t get_last_error(char *)
{
  return 0;
}

} // namespace

extern "C" const SSA_SUBFUNCTION ReverseLocateSSA_functions = {
    init, describe, exec, fetch, free_description, close, get_last_error};
