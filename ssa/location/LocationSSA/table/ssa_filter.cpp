// The locate filter: each row of a query stream geocoded, the locator's
// results written into named columns of the same row.
#include "location_ssa.h"

#include "entry/ssa_rows.h"
#include "entry/ssa_trace.h"
#include "le_locate.h"
#include "le_shape.h"
#include "le_text.h"
#include "properties/property_values.h"
#include "single/worker_values.h"

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace
{

constexpr const char *LABEL = "ssa/location/LocationSSA/SSAFilter";
constexpr int32_t kStringType = 5;
constexpr int32_t kShapeType = 8;
constexpr int16_t kNull = 1;

struct SSAFilter {
  LE_LOCATOR *locator = nullptr;
  std::vector<LE_INPUT_DESC> input_desc;
  std::vector<void *> inputs;
  std::vector<int32_t> input_indexes; // stream column per input, -1 for none
  std::vector<void *> outputs;
  std::vector<int32_t> output_indexes;
  std::vector<int16_t> output_indicators;
  ssa::RowPair row_buffer;
  std::vector<VL_COLUMN_DEF> columns;
  LE_INSTANCE *instance = nullptr;
  int32_t property_count = 0;
  LE_PROPERTY **properties = nullptr;
  bool exhausted = true; // no record, or the record matched nothing
};

int32_t find_column(const SSAFilter *self, const std::string &name)
{
  for (size_t i = 0; i < self->columns.size(); ++i)
    if (STRICMP(self->columns[i].column_name, name.c_str()) == 0)
      return static_cast<int32_t>(i);
  return -1;
}

int32_t init(void **data, VL_CONNECTION *, LE_INSTANCE *instance, int32_t count,
             const LE_INPUT_DESC *desc, void **values, int32_t num_columns,
             const VL_COLUMN_DEF *columns, int32_t)
{
  auto *self = new (std::nothrow) SSAFilter;
  if (self == nullptr)
    return -12;
  *data = self;
  self->instance = instance;
  if (count < 1 || desc[0].column_type != kStringType)
    return ssa::failed_check(LABEL, __LINE__, "input_desc[0].vlm_type == VL_STRING_TYPE",
                             LE_INVALID_SSA_PARAMETER);
  char *text = nullptr;
  SSA_TRY(LABEL, get_string(&text, &desc[0], values[0]));
  const int32_t parsed =
      SSA_parse_locator_properties(instance, text, &self->property_count, &self->properties);
  free(text);
  SSA_TRY(LABEL, parsed);
  const std::vector<std::string> in_columns =
      ssa::property_values(self->property_count, self->properties, "InColumns");
  const std::vector<std::string> out_columns =
      ssa::property_values(self->property_count, self->properties, "OutColumns");
  if (in_columns.empty())
    return ssa::failed_check(LABEL, __LINE__, "InColumns", LE_PROPERTY_NOT_FOUND, "InColumns");
  if (out_columns.empty())
    return ssa::failed_check(LABEL, __LINE__, "OutColumns", LE_PROPERTY_NOT_FOUND, "OutColumns");

  self->columns.assign(columns, columns + num_columns);
  // Columns of other types pass the filter untouched and take no buffer.
  std::vector<VL_COLUMN_DEF> row_columns = self->columns;
  for (VL_COLUMN_DEF &column : row_columns)
    if (!ssa::is_plain_value_type(column.vlm_type))
      column = VL_COLUMN_DEF{"", 0, 0, 0, 1, 3};
  SSA_TRY(LABEL, ssa::new_row(self->row_buffer));
  auto column_count = static_cast<int16_t>(num_columns);
  VL_COLUMN_DEF *arrays[] = {row_columns.data()};
  SSA_TRY(LABEL, self->row_buffer.vlm->vtbl->init(self->row_buffer.vlm, instance, 1, &column_count,
                                                  arrays));

  for (const std::string &name : in_columns) {
    int32_t index = -1;
    LE_INPUT_DESC input{0, 0};
    if (!name.empty()) {
      index = find_column(self, name);
      if (index < 0 || !ssa::is_plain_value_type(self->columns[index].vlm_type))
        return ssa::failed_check(LABEL, __LINE__, "ind < num_columns", -1);
      input = LE_INPUT_DESC{self->columns[index].vlm_type, self->columns[index].size};
    }
    self->input_indexes.push_back(index);
    self->input_desc.push_back(input);
  }
  self->inputs.assign(self->input_desc.size(), nullptr);

  SSA_TRY(LABEL,
          LE_return_locator(instance, self->property_count, self->properties, &self->locator));
  int32_t num_outputs = 0;
  VL_COLUMN_DEF *out_defs = nullptr;
  SSA_TRY(LABEL, LE_locator_describe_output(self->locator, &num_outputs, &out_defs));
  std::vector<VL_COLUMN_DEF> locator_columns(out_defs,
                                             out_defs + (num_outputs > 0 ? num_outputs : 0));
  LE_locator_free_output_descriptions(self->locator, out_defs);
  if (num_outputs != static_cast<int32_t>(out_columns.size()))
    return ssa::failed_check(LABEL, __LINE__, "self->NumLocateOutputs == num_out_filter_cols", -1);
  for (int32_t i = 0; i < num_outputs; ++i) {
    const std::string &name = out_columns[static_cast<size_t>(i)];
    void *target = nullptr;
    int32_t index = -1;
    if (!name.empty()) {
      index = find_column(self, name);
      if (index < 0)
        return ssa::failed_check(LABEL, __LINE__, "ind < num_columns", -1);
      const VL_COLUMN_DEF &column = self->columns[index];
      if (column.vlm_type != locator_columns[i].vlm_type)
        return ssa::failed_check(LABEL, __LINE__,
                                 "column_defs[ind].vlm_type == out_columns[i].vlm_type",
                                 LE_LOCATOR_OUTPUT_MISMATCH);
      if (column.vlm_type == kStringType && column.size < locator_columns[i].size)
        return ssa::failed_check(LABEL, __LINE__, "column_defs[ind].size >= out_columns[i].size",
                                 LE_LOCATOR_OUTPUT_MISMATCH);
      SSA_TRY(LABEL, self->row_buffer.vlm->vtbl->get_value_direct(
                         self->row_buffer.vlm, static_cast<int16_t>(index), &target));
    }
    self->outputs.push_back(target);
    self->output_indexes.push_back(index);
  }
  self->output_indicators.assign(self->outputs.size(), kNull);
  return 0;
}

int32_t describe(void *data, VL_CONNECTION *, int16_t *count, VL_COLUMN_DEF **columns)
{
  auto *self = static_cast<SSAFilter *>(data);
  *count = static_cast<int16_t>(self->columns.size());
  *columns = self->columns.data();
  return 0;
}

// The worker's row into the row buffer; shapes as engine handles over a
// copy of the worker's record.
int32_t copy_in(SSAFilter *self, void **values, const int16_t *indicators)
{
  IRow *row = self->row_buffer.row;
  for (size_t i = 0; i < self->columns.size(); ++i) {
    const auto column = static_cast<int16_t>(i);
    if (!ssa::is_plain_value_type(self->columns[i].vlm_type))
      continue;
    const bool null = values[i] == nullptr || (indicators != nullptr && indicators[i] == kNull);
    if (self->columns[i].vlm_type == kShapeType) {
      void *target = nullptr;
      SSA_TRY(LABEL,
              self->row_buffer.vlm->vtbl->get_value_direct(self->row_buffer.vlm, column, &target));
      auto *shape = static_cast<LE_SHAPE *>(target);
      if (null) {
        SSA_TRY(LABEL, LE_shape_make_nil(shape));
      } else {
        VL_SHAPE *native = nullptr;
        SSA_TRY(LABEL, LE_shape_get_native_handle(shape, &native));
        SSA_TRY(LABEL, VL_shape_duplicate(static_cast<const VL_SHAPE *>(values[i]), native));
      }
      continue;
    }
    SSA_TRY(LABEL, row->vtbl->set_value(row, column, null ? nullptr : values[i]));
  }
  return 0;
}

int32_t exec(void *data, VL_CONNECTION *, void **values, int16_t *indicators)
{
  auto *self = static_cast<SSAFilter *>(data);
  self->exhausted = true;
  SSA_TRY(LABEL, copy_in(self, values, indicators));
  IRow *row = self->row_buffer.row;
  for (size_t i = 0; i < self->inputs.size(); ++i) {
    self->inputs[i] = nullptr;
    const int32_t index = self->input_indexes[i];
    if (index < 0)
      continue;
    void *value = nullptr;
    if (row->vtbl->get_value(row, static_cast<int16_t>(index), &value) == 0)
      self->inputs[i] = value;
  }
  LE_instance_clean_errors(self->instance);
  const int32_t status = LE_locate(self->locator, static_cast<int32_t>(self->inputs.size()),
                                   self->input_desc.data(), self->inputs.data());
  // A row that matches nothing passes with no candidate.
  if (status == LE_NO_MATCH || status == LE_CAND_LOW_SCORE) {
    LE_instance_clean_errors(self->instance);
    return 0;
  }
  SSA_TRY(LABEL, status);
  self->exhausted = false;
  return 0;
}

int32_t fetch(void *data, VL_CONNECTION *, void **values, int16_t *indicators)
{
  auto *self = static_cast<SSAFilter *>(data);
  if (self->exhausted)
    return -4;
  const int32_t status = LE_locate_get_next_result(self->locator, self->outputs.data(),
                                                   self->output_indicators.data());
  if (status == -4) {
    self->exhausted = true;
    return -4;
  }
  SSA_TRY(LABEL, status);
  int16_t *row_indicators = nullptr;
  SSA_TRY(LABEL,
          self->row_buffer.vlm->vtbl->get_indicators_direct(self->row_buffer.vlm, &row_indicators));
  for (size_t i = 0; i < self->output_indexes.size(); ++i)
    if (self->output_indexes[i] >= 0)
      row_indicators[self->output_indexes[i]] = self->output_indicators[i];
  for (size_t i = 0; i < self->columns.size(); ++i) {
    const auto column = static_cast<int16_t>(i);
    if (!ssa::is_plain_value_type(self->columns[i].vlm_type))
      continue;
    indicators[i] = row_indicators[i];
    if (row_indicators[i] == kNull)
      continue;
    void *value = nullptr;
    int32_t copied =
        self->row_buffer.vlm->vtbl->get_value_direct(self->row_buffer.vlm, column, &value);
    if (copied == 0 && self->columns[i].vlm_type == kShapeType) {
      VL_SHAPE *native = nullptr;
      copied = LE_shape_get_native_handle(static_cast<LE_SHAPE *>(value), &native);
      if (copied == 0)
        copied = ssa::copy_shape(native, values[i]);
    } else if (copied == 0) {
      copied = ssa::copy_to_worker(self->columns[i], value, values[i]);
    }
    if (copied != 0) {
      ssa::failed_call(LABEL, __LINE__, "_LE_copy_value(...)", copied);
      self->exhausted = true;
      return -4;
    }
  }
  return 0;
}

int32_t free_description()
{
  return 0;
}

int32_t close(void *data)
{
  auto *self = static_cast<SSAFilter *>(data);
  if (self == nullptr)
    return 0;
  ssa::release_row(self->row_buffer);
  LE_free_property(self->property_count, self->properties);
  delete self;
  return 0;
}

int32_t get_last_error(char *)
{
  return 0;
}

} // namespace

extern "C" const SSA_SUBFUNCTION SSAFilter_functions = {
    init, describe, exec, fetch, free_description, close, get_last_error};
