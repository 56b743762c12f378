// Table locate: the input query, the batch and the writes of its results.
#include "table/table_locate_handle.h"

#include "entry/ssa_rows.h"
#include "entry/ssa_trace.h"
#include "le_locate.h"
#include "le_shape.h"
#include "le_text.h"
#include "ssa_plugin.h"
#include "table/identifiers.h"
#include "vlm_column_values_api.h"
#include "vlm_fetch_api.h"
#include "vlm_layer_api.h"
#include "vlm_layerinfo_api.h"
#include "vlm_query_api.h"
#include "vlm_stream_api.h"
#include "vlm_table_api.h"
#include "vlm_write_api.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace
{

constexpr const char *LABEL = "ssa/location/LocationSSA/LocateTable";
constexpr int32_t kShapeType = 8;
constexpr int16_t kNull = 1;
constexpr int32_t kColumnValueIsNull = -1004; // a row's get_value of a null value

bool present(const char *name)
{
  return name != nullptr && name[0] != '\0';
}

} // namespace

struct TableLocateHandle {
  LE_INSTANCE *le_instance = nullptr;
  VL_CONNECTION *connection = nullptr;
  int32_t num_keys = 0;
  int32_t num_inputs = 0;
  std::vector<void *> inputs;
  std::vector<int32_t> input_columns_present;
  ssa::RowPair in_row;
  VL_STREAM *in_stream = nullptr;
  std::string output_table;
  int32_t num_outputs = 0;
  std::vector<int32_t> output_columns_present;
  std::vector<void *> outputs;
  std::vector<int16_t> out_indicators;
  std::vector<LE_INPUT_DESC> output_desc;
  ssa::RowPair out_row;
  VL_STREAM *out_stream = nullptr;
  int32_t output_shape_column = -1; // in out_row
  int32_t output_shape_output = -1; // among the outputs
  LE_SHAPE *transformation_shape = nullptr;
  LE_COORDREF *output_coordref = nullptr;
  std::vector<ssa::RowPair> recycled_rows;
  std::vector<VL_COLUMN_DEF> key_column_defs; // of the input keys
  std::vector<VL_COLUMN_DEF> update_key_column_defs;
  ssa::RowPair key_values; // the update's bound key values
  int32_t first_output_column = 0;
  bool insert = false;
  SSA_STREAM_INFO stream_info{};
  int32_t status = 0; // the first failure of a callback
};

namespace
{

int32_t stream_failed(TableLocateHandle *self, VL_STREAM *stream, int32_t status,
                      const char *expression, int line)
{
  LE_check_error(self->connection, stream, status, LABEL);
  return ssa::failed_call(LABEL, line, expression, status);
}

#define STREAM_TRY(self, stream, call)                                                             \
  do {                                                                                             \
    const int32_t stream_status_ = (call);                                                         \
    if (stream_status_ != 0)                                                                       \
      return stream_failed(self, stream, stream_status_, #call, __LINE__);                         \
  } while (0)

// A stream of the plug-in's connection reading the request's version state.
int32_t open_stream(TableLocateHandle *self, VL_STREAM **stream)
{
  SSA_TRY(LABEL, VL_stream_create(self->connection, stream));
  if (self->stream_info.state_id > 0)
    STREAM_TRY(self, *stream,
               VL_stream_set_state(*stream, self->stream_info.state_id,
                                   self->stream_info.difference_id,
                                   self->stream_info.difference_type));
  return 0;
}

int32_t make_row(TableLocateHandle *self, ssa::RowPair &pair, std::vector<VL_COLUMN_DEF> &columns)
{
  SSA_TRY(LABEL, ssa::new_row(pair));
  auto count = static_cast<int16_t>(columns.size());
  VL_COLUMN_DEF *arrays[] = {columns.data()};
  SSA_TRY(LABEL, pair.vlm->vtbl->init(pair.vlm, self->le_instance, 1, &count, arrays));
  return 0;
}

int32_t open_input(TableLocateHandle *self, const VL_SQL_CONSTRUCT *sqlc, char **in_key_columns,
                   char **input_columns)
{
  std::vector<char *> names(in_key_columns, in_key_columns + self->num_keys);
  for (int32_t i = 0; i < self->num_inputs; ++i)
    if (self->input_columns_present[i])
      names.push_back(input_columns[i]);
  for (char *name : names)
    if (!ssa::is_identifier(name))
      return ssa::failed_check(LABEL, __LINE__, "input column name", LE_COLUMN_NOT_FOUND, name);
  SSA_TRY(LABEL, open_stream(self, &self->in_stream));
  STREAM_TRY(
      self, self->in_stream,
      VL_stream_query(self->in_stream, static_cast<int16_t>(names.size()), names.data(), sqlc));
  std::vector<VL_COLUMN_DEF> columns(names.size());
  for (size_t i = 0; i < names.size(); ++i)
    STREAM_TRY(
        self, self->in_stream,
        VL_stream_describe_column(self->in_stream, static_cast<int16_t>(i + 1), &columns[i]));
  self->key_column_defs.assign(columns.begin(), columns.begin() + self->num_keys);
  SSA_TRY(LABEL, make_row(self, self->in_row, columns));
  SSA_TRY(LABEL,
          self->in_row.vlm->vtbl->bind_to_stream_as_input(self->in_row.vlm, self->in_stream));
  return 0;
}

// The definition of `name` among the output table's columns.
int32_t find_column(const VL_COLUMN_DEF *columns, int16_t count, const char *name,
                    VL_COLUMN_DEF &out)
{
  if (ssa::is_identifier(name)) {
    for (int16_t i = 0; i < count; ++i) {
      if (STRICMP(columns[i].column_name, name) == 0) {
        out = columns[i];
        return 0;
      }
    }
  }
  return ssa::failed_check(LABEL, __LINE__, "column of the output table", LE_COLUMN_NOT_FOUND,
                           name);
}

// The output layer's coordinate reference on out_row's shape column.
int32_t check_output_coordref(TableLocateHandle *self, const std::vector<VL_COLUMN_DEF> &columns)
{
  for (size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].vlm_type != kShapeType)
      continue;
    VL_COORDREF *native = nullptr;
    SSA_TRY(LABEL, LE_coordref_get_native_handle(self->output_coordref, &native));
    VL_LAYERINFO *layer = nullptr;
    SSA_TRY(LABEL, VL_layerinfo_create(native, &layer));
    int32_t status = VL_layer_get_info(self->connection, self->output_table.c_str(),
                                       columns[i].column_name, layer);
    if (status == 0)
      status = VL_layerinfo_get_coordref(layer, native);
    VL_layerinfo_free(layer);
    if (status != 0) {
      LE_check_error(self->connection, nullptr, status, LABEL);
      return ssa::failed_call(LABEL, __LINE__, "VL_layer_get_info(connection, table, column)",
                              status);
    }
    void *value = nullptr;
    SSA_TRY(LABEL, self->out_row.vlm->vtbl->get_value_direct(self->out_row.vlm,
                                                             static_cast<int16_t>(i), &value));
    SSA_TRY(LABEL, LE_shape_set_coordref(static_cast<LE_SHAPE *>(value), self->output_coordref));
    self->output_shape_column = static_cast<int32_t>(i);
  }
  return 0;
}

int32_t open_output(TableLocateHandle *self, char **out_key_columns, char **output_columns)
{
  for (int32_t k = 0; k < self->num_keys; ++k)
    for (int32_t i = 0; i < self->num_outputs; ++i)
      if (self->output_columns_present[i] && STRICMP(out_key_columns[k], output_columns[i]) == 0)
        return ssa::failed_check(LABEL, __LINE__,
                                 "check_output(self->num_keys, out_key_columns, "
                                 "self->num_outputs, output_columns)",
                                 -1);
  if (!ssa::is_table_name(self->output_table.c_str()))
    return ssa::failed_check(LABEL, __LINE__, "output table name", LE_INVALID_PROPERTY_VALUE,
                             "OutTable");
  SSA_TRY(LABEL, open_stream(self, &self->out_stream));

  int16_t described = 0;
  VL_COLUMN_DEF *table_columns = nullptr;
  int32_t status =
      VL_table_describe(self->connection, self->output_table.c_str(), &described, &table_columns);
  if (status != 0) {
    LE_check_error(self->connection, nullptr, status, LABEL);
    return ssa::failed_call(LABEL, __LINE__, "VL_table_describe(connection, output_table)", status);
  }
  std::vector<VL_COLUMN_DEF> keys(static_cast<size_t>(self->num_keys));
  std::vector<VL_COLUMN_DEF> outputs;
  std::vector<char *> output_names;
  for (int32_t k = 0; k < self->num_keys && status == 0; ++k)
    status = find_column(table_columns, described, out_key_columns[k], keys[k]);
  for (int32_t i = 0; i < self->num_outputs && status == 0; ++i) {
    if (!self->output_columns_present[i])
      continue;
    VL_COLUMN_DEF column{};
    status = find_column(table_columns, described, output_columns[i], column);
    outputs.push_back(column);
    output_names.push_back(output_columns[i]);
  }
  VL_table_free_descriptions(table_columns);
  if (status != 0)
    return status;
  self->update_key_column_defs = keys;

  std::vector<VL_COLUMN_DEF> row_columns;
  if (self->insert) {
    row_columns = keys;
    self->first_output_column = self->num_keys;
  }
  row_columns.insert(row_columns.end(), outputs.begin(), outputs.end());
  SSA_TRY(LABEL, make_row(self, self->out_row, row_columns));
  SSA_TRY(LABEL, check_output_coordref(self, row_columns));

  if (self->insert) {
    std::vector<char *> names(out_key_columns, out_key_columns + self->num_keys);
    names.insert(names.end(), output_names.begin(), output_names.end());
    STREAM_TRY(self, self->out_stream,
               VL_stream_insert_table(self->out_stream, self->output_table.c_str(),
                                      static_cast<int16_t>(names.size()), names.data()));
    // Results are inserted in buffers, sent when full and at the end of the
    // batch.
    STREAM_TRY(self, self->out_stream, VL_stream_set_write_mode(self->out_stream, 1));
  } else {
    // Key values travel as bound parameters of the condition.
    std::string where;
    for (int32_t k = 0; k < self->num_keys; ++k)
      where += std::string(k == 0 ? "(" : ") AND (") + keys[k].column_name + " = ?";
    if (self->num_keys > 0)
      where += ")";
    STREAM_TRY(self, self->out_stream,
               VL_stream_update_table(self->out_stream, self->output_table.c_str(),
                                      static_cast<int16_t>(output_names.size()),
                                      output_names.data(),
                                      self->num_keys > 0 ? where.c_str() : nullptr));
    SSA_TRY(LABEL, make_row(self, self->key_values, keys));
    int16_t *indicators = nullptr;
    SSA_TRY(LABEL,
            self->key_values.vlm->vtbl->get_indicators_direct(self->key_values.vlm, &indicators));
    for (int32_t k = 0; k < self->num_keys; ++k) {
      void *value = nullptr;
      SSA_TRY(LABEL, self->key_values.vlm->vtbl->get_value_direct(self->key_values.vlm,
                                                                  static_cast<int16_t>(k), &value));
      STREAM_TRY(self, self->out_stream,
                 VL_stream_set_dynamic_bind(self->out_stream, static_cast<int16_t>(k + 1),
                                            keys[k].vlm_type, keys[k].size, value, &indicators[k]));
    }
  }
  SSA_TRY(LABEL,
          self->out_row.vlm->vtbl->bind_to_stream_as_output(self->out_row.vlm, self->out_stream));

  // The locator writes each present output into out_row, a shape into the
  // transformation shape first.
  self->outputs.assign(static_cast<size_t>(self->num_outputs), nullptr);
  self->output_desc.assign(static_cast<size_t>(self->num_outputs), LE_INPUT_DESC{0, 0});
  auto column = static_cast<int16_t>(self->first_output_column);
  for (int32_t i = 0; i < self->num_outputs; ++i) {
    if (!self->output_columns_present[i])
      continue;
    const VL_COLUMN_DEF &def = row_columns[static_cast<size_t>(column)];
    self->output_desc[i] = LE_INPUT_DESC{def.vlm_type, def.size};
    if (column == self->output_shape_column) {
      self->outputs[i] = self->transformation_shape;
      self->output_shape_output = i;
    } else {
      SSA_TRY(LABEL, self->out_row.vlm->vtbl->get_value_direct(self->out_row.vlm, column,
                                                               &self->outputs[i]));
    }
    ++column;
  }
  return 0;
}

int32_t take_batch_row(TableLocateHandle *self, ssa::RowPair &row)
{
  if (!self->recycled_rows.empty()) {
    row = self->recycled_rows.back();
    self->recycled_rows.pop_back();
    return 0;
  }
  return make_row(self, row, self->key_column_defs);
}

int32_t input_callback(void *batch_handle, void **row_handle)
{
  auto *self = static_cast<TableLocateHandle *>(batch_handle);
  *row_handle = nullptr;
  const int32_t fetched = VL_stream_fetch(self->in_stream);
  if (fetched == -4)
    return -4;
  if (fetched != 0)
    return stream_failed(self, self->in_stream, fetched, "VL_stream_fetch(self->in_stream)",
                         __LINE__);
  IRow *in = self->in_row.row;
  auto column = static_cast<int16_t>(self->num_keys);
  for (int32_t i = 0; i < self->num_inputs; ++i) {
    self->inputs[i] = nullptr;
    if (!self->input_columns_present[i])
      continue;
    void *value = nullptr;
    const int32_t status = in->vtbl->get_value(in, column++, &value);
    if (status != 0 && status != kColumnValueIsNull)
      return ssa::failed_call(LABEL, __LINE__, "IRow_get_value(in_row, column, &value)", status);
    self->inputs[i] = status == 0 ? value : nullptr;
  }
  auto *batch = new (std::nothrow) ssa::RowPair;
  if (batch == nullptr)
    return ssa::failed_check(LABEL, __LINE__, "batch_row", -12);
  int32_t status = take_batch_row(self, *batch);
  for (int16_t k = 0; status == 0 && k < self->num_keys; ++k) {
    void *value = nullptr;
    status = in->vtbl->get_value(in, k, &value);
    if (status == kColumnValueIsNull)
      value = nullptr;
    else if (status != 0)
      break;
    status = batch->row->vtbl->set_value(batch->row, k, value);
  }
  if (status != 0) {
    ssa::release_row(*batch);
    delete batch;
    return ssa::failed_call(LABEL, __LINE__, "copy of the key values", status);
  }
  *row_handle = batch;
  return 0;
}

// The output shape projected into the output layer's reference.
void project_shape(TableLocateHandle *self)
{
  if (self->output_shape_output < 0 || self->out_indicators[self->output_shape_output] == kNull)
    return;
  void *value = nullptr;
  if (self->out_row.vlm->vtbl->get_value_direct(
          self->out_row.vlm, static_cast<int16_t>(self->output_shape_column), &value) != 0)
    return;
  auto *target = static_cast<LE_SHAPE *>(value);
  if (LE_shape_change_coordref(self->transformation_shape, self->output_coordref, nullptr,
                               target) != 0)
    LE_shape_make_nil(target);
}

// The present outputs' indicators onto out_row's columns.
int32_t copy_indicators(TableLocateHandle *self)
{
  int16_t *indicators = nullptr;
  SSA_TRY(LABEL, self->out_row.vlm->vtbl->get_indicators_direct(self->out_row.vlm, &indicators));
  int32_t column = self->first_output_column;
  for (int32_t i = 0; i < self->num_outputs; ++i)
    if (self->output_columns_present[i])
      indicators[column++] = self->out_indicators[i];
  return 0;
}

int32_t output_callback(void *batch_handle, void *row_handle, int32_t result_status)
{
  auto *self = static_cast<TableLocateHandle *>(batch_handle);
  auto *batch = static_cast<ssa::RowPair *>(row_handle);
  if (result_status == -4) {
    if (batch != nullptr) {
      self->recycled_rows.push_back(*batch);
      delete batch;
    }
    return 0;
  }
  if (batch == nullptr)
    return ssa::failed_check(LABEL, __LINE__, "row_handle", -66);
  project_shape(self);
  IVlmRow *target = self->insert ? self->out_row.vlm : self->key_values.vlm;
  for (int16_t k = 0; k < self->num_keys; ++k) {
    void *value = nullptr;
    const int32_t status = batch->row->vtbl->get_value(batch->row, k, &value);
    if (status == kColumnValueIsNull) {
      int16_t *indicators = nullptr;
      SSA_TRY(LABEL, target->vtbl->get_indicators_direct(target, &indicators));
      indicators[k] = kNull;
      continue;
    }
    SSA_TRY(LABEL, status);
    SSA_TRY(LABEL, target->vtbl->set_value_convert(target, k, value, &self->key_column_defs[k]));
  }
  SSA_TRY(LABEL, copy_indicators(self));
  const int32_t executed = VL_stream_execute(self->out_stream);
  // Warnings below -1000, such as no row updated, are no failures.
  if (executed != 0 && executed >= -1000)
    return stream_failed(self, self->out_stream, executed, "VL_stream_execute(out_stream)",
                         __LINE__);
  return 0;
}

} // namespace

extern "C" int32_t TableLocateHandle_init(TableLocateHandle **handle, VL_CONNECTION *connection,
                                          LE_INSTANCE *instance, const VL_SQL_CONSTRUCT *sqlc,
                                          int32_t num_keys, char **in_key_columns,
                                          char **out_key_columns, const char *output_table,
                                          int32_t num_inputs, char **input_columns,
                                          int32_t num_outputs, char **output_columns,
                                          int32_t insert)
{
  if (handle == nullptr)
    return -65;
  auto *self = new (std::nothrow) TableLocateHandle;
  *handle = self;
  if (self == nullptr)
    return -12;
  if (num_keys < 0 || num_inputs < 0 || num_outputs < 0 || output_table == nullptr ||
      (num_keys > 0 && (in_key_columns == nullptr || out_key_columns == nullptr)) ||
      (num_inputs > 0 && input_columns == nullptr) ||
      (num_outputs > 0 && output_columns == nullptr))
    return ssa::failed_check(LABEL, __LINE__, "arguments", -65);
  self->le_instance = instance;
  self->connection = connection;
  self->num_keys = num_keys;
  self->num_inputs = num_inputs;
  self->num_outputs = num_outputs;
  self->output_table = output_table;
  self->insert = insert != 0;
  void *info = nullptr;
  if (LE_get_instance_attr(instance, &LE_ENV_SSA_STREAM_INFO, &info) == 0 && info != nullptr)
    self->stream_info = *static_cast<const SSA_STREAM_INFO *>(info);
  SSA_TRY(LABEL, LE_shape_create(instance, nullptr, &self->transformation_shape));
  SSA_TRY(LABEL, LE_coordref_create(instance, &self->output_coordref));
  self->inputs.assign(static_cast<size_t>(num_inputs), nullptr);
  self->out_indicators.assign(static_cast<size_t>(num_outputs), kNull);
  for (int32_t i = 0; i < num_inputs; ++i)
    self->input_columns_present.push_back(present(input_columns[i]) ? 1 : 0);
  for (int32_t i = 0; i < num_outputs; ++i)
    self->output_columns_present.push_back(present(output_columns[i]) ? 1 : 0);
  SSA_TRY(LABEL, open_input(self, sqlc, in_key_columns, input_columns));
  SSA_TRY(LABEL, open_output(self, out_key_columns, output_columns));
  STREAM_TRY(self, self->in_stream, VL_stream_execute(self->in_stream));
  return 0;
}

extern "C" int32_t TableLocateHandle_locate(TableLocateHandle *self, LE_LOCATOR *locator,
                                            int32_t insert)
{
  if (self == nullptr)
    return ssa::failed_check(LABEL, __LINE__, "handle", -66);
  self->insert = insert != 0;
  std::vector<LE_INPUT_DESC> input_desc(static_cast<size_t>(self->num_inputs), {0, 0});
  VL_COLUMN_DEF *columns = nullptr;
  int16_t count = 0;
  SSA_TRY(LABEL, self->in_row.row->vtbl->get_fields(self->in_row.row, &count, &columns));
  int32_t column = self->num_keys;
  for (int32_t i = 0; i < self->num_inputs; ++i) {
    if (!self->input_columns_present[i])
      continue;
    if (column >= count)
      return ssa::failed_check(LABEL, __LINE__, "column < num_columns", -1);
    input_desc[i] = LE_INPUT_DESC{columns[column].vlm_type, columns[column].size};
    ++column;
  }
  SSA_TRY(LABEL, LE_batch_locate(self->le_instance, locator, self, self->num_inputs,
                                 input_desc.data(), self->inputs.data(), input_callback,
                                 self->num_outputs, self->output_desc.data(), self->outputs.data(),
                                 self->out_indicators.data(), output_callback));
  if (self->insert)
    STREAM_TRY(self, self->out_stream, VL_stream_flush_buffered_writes(self->out_stream));
  return 0;
}

extern "C" int32_t TableLocateHandle_free(TableLocateHandle *self)
{
  if (self == nullptr)
    return -1;
  if (self->in_stream != nullptr)
    VL_stream_free(self->in_stream);
  if (self->out_stream != nullptr)
    VL_stream_free(self->out_stream);
  ssa::release_row(self->in_row);
  ssa::release_row(self->out_row);
  ssa::release_row(self->key_values);
  for (ssa::RowPair &row : self->recycled_rows)
    ssa::release_row(row);
  LE_shape_free(self->transformation_shape);
  LE_coordref_free(self->output_coordref);
  delete self;
  return 0;
}
