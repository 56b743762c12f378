// Sub-function 1: one address record geocoded by a cached locator, its
// candidates fetched as rows of the locator's output columns.
#include "location_ssa.h"

#include "entry/ssa_rows.h"
#include "entry/ssa_trace.h"
#include "le_locate.h"
#include "le_shape.h"
#include "single/worker_values.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace
{

constexpr const char *LABEL = "ssa/location/LocationSSA/SingleLocate";
constexpr int32_t kStringType = 5;
constexpr int32_t kShapeType = 8;

struct SingleLocate {
  LE_LOCATOR *locator = nullptr;
  ssa::RowPair input_row;
  std::vector<LE_INPUT_DESC> input_desc;
  std::vector<void *> input_ptrs;
  int32_t num_columns = 0;
  VL_COLUMN_DEF *columns = nullptr; // the locator's
  LE_INSTANCE *instance = nullptr;
  LE_SHAPE *shape = nullptr; // hands the worker's shape to the locator
  int32_t shape_index = -1;
  int32_t property_count = 0;
  LE_PROPERTY **properties = nullptr;
  bool exhausted = false; // the record matched nothing
};

// The input row from the arguments after the property string: a column
// per argument, its value set, and the pointers to the row's buffers.
int32_t prepare_input_row(SingleLocate *self, int32_t count, const LE_INPUT_DESC *desc,
                          void **values)
{
  SSA_TRY(LABEL, ssa::new_row(self->input_row));
  IVlmRow *vlm = self->input_row.vlm;
  IRow *row = self->input_row.row;
  SSA_TRY(LABEL, vlm->vtbl->init_on_desc(vlm, self->instance, count, desc));
  self->input_ptrs.assign(static_cast<size_t>(count), nullptr);
  for (int32_t i = 0; i < count; ++i) {
    const auto column = static_cast<int16_t>(i);
    if (desc[i].column_type == kShapeType) {
      // The worker hands its own shape record; the row holds an engine handle.
      LE_SHAPE *wrapper = nullptr;
      SSA_TRY(LABEL, LE_shape_create(self->instance, nullptr, &wrapper));
      int32_t status = LE_shape_attach_handle(wrapper, static_cast<VL_SHAPE *>(values[i]));
      if (status == 0)
        status = row->vtbl->set_value(row, column, wrapper);
      LE_shape_free(wrapper);
      SSA_TRY(LABEL, status);
    } else {
      SSA_TRY(LABEL, row->vtbl->set_value(row, column, values[i]));
    }
    SSA_TRY(LABEL, vlm->vtbl->get_value_direct(vlm, column, &self->input_ptrs[i]));
  }
  return 0;
}

int32_t init(void **data, VL_CONNECTION *, LE_INSTANCE *instance, int32_t count,
             const LE_INPUT_DESC *desc, void **values, int32_t, const VL_COLUMN_DEF *, int32_t)
{
  auto *self = new (std::nothrow) SingleLocate;
  if (self == nullptr)
    return -12;
  *data = self;
  self->instance = instance;
  if (count < 1 || desc[0].column_type != kStringType)
    return ssa::failed_check(LABEL, __LINE__,
                             "num_inputs >= 1 && input_desc[0].vlm_type == VL_STRING_TYPE",
                             LE_INVALID_SSA_PARAMETER);
  char *text = nullptr;
  SSA_TRY(LABEL, get_string(&text, &desc[0], values[0]));
  const int32_t parsed =
      SSA_parse_locator_properties(instance, text, &self->property_count, &self->properties);
  free(text);
  SSA_TRY(LABEL, parsed);
  SSA_TRY(LABEL, LE_shape_create(instance, nullptr, &self->shape));
  SSA_TRY(LABEL,
          LE_return_locator(instance, self->property_count, self->properties, &self->locator));
  // Texts are taken at their length, which the request only announces;
  // values without a fixed buffer here are refused.
  self->input_desc.assign(desc + 1, desc + count);
  // An empty text reaches the worker as no value at all.
  static char empty_text[] = "";
  std::vector<void *> inputs(values + 1, values + count);
  for (int32_t i = 1; i < count; ++i) {
    LE_INPUT_DESC &input = self->input_desc[static_cast<size_t>(i - 1)];
    void *&value = inputs[static_cast<size_t>(i - 1)];
    if (input.column_type == kStringType && value == nullptr && input.size == 0)
      value = empty_text;
    if (!ssa::is_plain_value_type(input.column_type) || value == nullptr)
      return ssa::failed_check(LABEL, __LINE__, "input value type", LE_INVALID_SSA_PARAMETER);
    if (input.column_type == kStringType) {
      if (input.size < 0 || input.size > SSA_TEXT_ARGUMENT_LIMIT)
        return ssa::failed_check(LABEL, __LINE__, "input text length", LE_INVALID_SSA_PARAMETER);
      input.size = static_cast<int32_t>(
          strnlen(static_cast<const char *>(value), static_cast<size_t>(input.size)));
    }
  }
  SSA_TRY(LABEL, prepare_input_row(self, count - 1, self->input_desc.data(), inputs.data()));
  return 0;
}

int32_t describe(void *data, VL_CONNECTION *, int16_t *count, VL_COLUMN_DEF **columns)
{
  auto *self = static_cast<SingleLocate *>(data);
  if (self->columns == nullptr) {
    SSA_TRY(LABEL, LE_locator_describe_output(self->locator, &self->num_columns, &self->columns));
    if (self->num_columns < 0 || self->num_columns > INT16_MAX)
      return ssa::failed_check(LABEL, __LINE__, "num_columns <= SHRT_MAX", -1);
    self->shape_index = -1;
    for (int32_t i = 0; i < self->num_columns; ++i) {
      if (self->columns[i].vlm_type == kShapeType) {
        self->shape_index = i;
        break;
      }
    }
  }
  *count = static_cast<int16_t>(self->num_columns);
  *columns = self->columns;
  return 0;
}

int32_t exec(void *data, VL_CONNECTION *, void **, int16_t *)
{
  auto *self = static_cast<SingleLocate *>(data);
  self->exhausted = false;
  const int32_t status = LE_locate(self->locator, static_cast<int32_t>(self->input_desc.size()),
                                   self->input_desc.data(), self->input_ptrs.data());
  if (status == LE_NO_MATCH || status == LE_CAND_LOW_SCORE) {
    LE_instance_clean_errors(self->instance);
    self->exhausted = true;
    return 0;
  }
  return ssa::failed_call(
      LABEL, __LINE__, "LE_locate(self->LocatorHandle, num_inputs, InputDesc, InputPtrs)", status);
}

int32_t fetch(void *data, VL_CONNECTION *, void **values, int16_t *indicators)
{
  auto *self = static_cast<SingleLocate *>(data);
  if (self->exhausted)
    return -4;
  if (self->columns == nullptr) {
    int16_t count = 0;
    VL_COLUMN_DEF *columns = nullptr;
    SSA_TRY(LABEL, describe(data, nullptr, &count, &columns));
  }
  void *worker_shape = nullptr;
  if (self->shape_index >= 0) {
    worker_shape = values[self->shape_index];
    SSA_TRY(LABEL, LE_shape_attach_handle(self->shape, static_cast<VL_SHAPE *>(worker_shape)));
    values[self->shape_index] = self->shape;
  }
  const int32_t status = LE_locate_get_next_result(self->locator, values, indicators);
  if (self->shape_index >= 0)
    values[self->shape_index] = worker_shape;
  if (status == -4)
    return -4;
  return ssa::failed_call(LABEL, __LINE__,
                          "LE_locate_get_next_result(self->LocatorHandle, data, ind)", status);
}

int32_t free_description()
{
  return 0;
}

int32_t close(void *data)
{
  auto *self = static_cast<SingleLocate *>(data);
  if (self == nullptr)
    return 0;
  if (self->columns != nullptr)
    LE_locator_free_output_descriptions(self->locator, self->columns);
  ssa::release_row(self->input_row);
  LE_shape_free(self->shape); // an attached worker shape stays the worker's
  LE_free_property(self->property_count, self->properties);
  delete self;
  return 0;
}

int32_t get_last_error(char *)
{
  return 0;
}

} // namespace

extern "C" const SSA_SUBFUNCTION SingleLocateSSA_functions = {
    init, describe, exec, fetch, free_description, close, get_last_error};
