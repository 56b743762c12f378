// The query engine: queries, inserts and the row they fill or read,
// through the client library's streams and query descriptions.
#include "TableACG/query_engine.h"

#include "korageo.h"
#include "le_row.h"
#include "le_text.h"
#include "vlm_fetch_api.h"
#include "vlm_layer_api.h"
#include "vlm_layerinfo_api.h"
#include "vlm_query_api.h"
#include "vlm_stream_api.h"
#include "vlm_table_api.h"
#include "vlm_write_api.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace korageo
{

const char *const kQueryEngineLabel = "ssa/location/Locators/KORALocator/TableACG/VlmQueryEngine";

namespace
{

const char *const LABEL = kQueryEngineLabel;

VlmQueryEngine *self_of(IQueryEngine *engine)
{
  return Engine::from<0>(engine);
}

// Frees what init made, except the coordinate reference.
void cleanup(VlmQueryEngine *self)
{
  if (self->stream != nullptr)
    VL_stream_free(self->stream);
  self->stream = nullptr;
  self->inserting = 0;
  if (self->query_info != nullptr)
    VL_queryinfo_free(self->query_info);
  self->query_info = nullptr;
  if (self->vlm_row != nullptr)
    self->vlm_row->vtbl->release(self->vlm_row);
  self->vlm_row = nullptr;
  if (self->row != nullptr)
    self->row->vtbl->release(self->row);
  self->row = nullptr;
  self->row_on_stream = 0;
  ListDelete(self->dynamic_clauses);
  self->dynamic_clauses = nullptr;
  self->curr_clause = nullptr;
  std::free(self->shape_table);
  self->shape_table = nullptr;
  std::free(self->shape_column);
  self->shape_column = nullptr;
  delete self->names;
  self->names = nullptr;
}

bool same_name(const std::string &a, const char *b)
{
  return STRICMP(a.c_str(), b) == 0;
}

char *copy_text(const char *text, std::size_t limit)
{
  const std::size_t length = strnlen(text, limit);
  char *copy = static_cast<char *>(std::malloc(length + 1));
  if (copy != nullptr) {
    std::memcpy(copy, text, length);
    copy[length] = '\0';
  }
  return copy;
}

// The layer's coordinate reference of the table's first shape column.
int32_t take_coordref(VlmQueryEngine *self, const std::string &table, const char *column)
{
  self->shape_table = copy_text(table.c_str(), table.size());
  if (self->shape_table == nullptr)
    return trace_failed_check(LABEL, __LINE__, "self->shape_table", -12);
  self->shape_column = copy_text(column, 31);
  if (self->shape_column == nullptr)
    return trace_failed_check(LABEL, __LINE__, "self->shape_column", -12);
  VL_LAYERINFO *layer = nullptr;
  int32_t status = VL_layerinfo_create(nullptr, &layer);
  if (status != 0)
    return trace_failed_call(LABEL, __LINE__, "VL_layerinfo_create", status);
  status = VL_layer_get_info(self->connection, table.c_str(), column, layer);
  VL_COORDREF *native = nullptr;
  if (status == 0)
    status = LE_coordref_get_native_handle(self->coordref, &native);
  if (status == 0)
    status = VL_layerinfo_get_coordref(layer, native);
  VL_layerinfo_free(layer);
  if (status != 0)
    return trace_failed_call(LABEL, __LINE__, "VL_layer_get_info", status);
  self->coordref_taken = 1;
  return 0;
}

int32_t validate_and_get_coordref(VlmQueryEngine *self)
{
  if (self->coordref == nullptr) {
    const int32_t status = LE_coordref_create(self->le_instance, &self->coordref);
    if (status != 0)
      return trace_failed_call(LABEL, __LINE__, "LE_coordref_create", status);
  }
  for (const std::string &table : self->names->tables) {
    int16_t count = 0;
    VL_COLUMN_DEF *described = nullptr;
    if (VL_table_describe(self->connection, table.c_str(), &count, &described) != 0)
      return trace_failed_check(LABEL, __LINE__, "VL_table_describe",
                                LE_INVALID_REFERENCE_DATA_TABLE, table.c_str());
    int32_t status = 0;
    for (const std::string &column : self->names->columns) {
      const std::size_t dot = column.rfind('.');
      if (dot == std::string::npos || !same_name(column.substr(0, dot), table.c_str()))
        continue;
      const std::string name = column.substr(dot + 1, 63);
      const VL_COLUMN_DEF *found = nullptr;
      for (int16_t i = 0; i < count && found == nullptr; ++i)
        if (same_name(name, described[i].column_name))
          found = &described[i];
      if (found == nullptr) {
        status = trace_failed_check(LABEL, __LINE__, "column found",
                                    LE_INVALID_REFERENCE_DATA_COLUMN, column.c_str());
        break;
      }
      if (found->vlm_type == 8 && !self->coordref_taken) {
        status = take_coordref(self, table, found->column_name);
        if (status != 0)
          break;
      }
    }
    VL_table_free_descriptions(described);
    if (status != 0)
      return status;
  }
  return 0;
}

std::vector<char *> pointers(std::vector<std::string> &texts)
{
  std::vector<char *> result;
  for (std::string &text : texts)
    result.push_back(text.data());
  return result;
}

int32_t init_engine(IQueryEngine *engine, LE_INSTANCE *instance, int32_t num_tables, char **tables,
                    int32_t num_columns, char **columns, int32_t num_properties,
                    LE_PROPERTY **properties)
{
  (void)num_properties; // "Hints" are not applied by this engine.
  (void)properties;
  VlmQueryEngine *self = self_of(engine);
  cleanup(self);
  self->le_instance = instance;
  void *connection = nullptr;
  LE_get_instance_attr(instance, &LE_ENV_CONNECTION, &connection);
  self->connection = static_cast<VL_CONNECTION *>(connection);
  if (self->connection == nullptr)
    return trace_failed_check(LABEL, __LINE__, "self->connection", -1);
  self->stream_information = read_stream_information(instance);
  if (num_tables < 1 || tables == nullptr || num_columns < 0 ||
      (num_columns > 0 && columns == nullptr))
    return trace_failed_check(LABEL, __LINE__, "tables and columns", -65);
  self->names = new (std::nothrow) EngineNames;
  if (self->names == nullptr)
    return trace_failed_check(LABEL, __LINE__, "self->names", -12);
  try {
    for (int32_t i = 0; i < num_tables; ++i) {
      if (!is_checked_table_name(self->connection, tables[i]))
        return trace_failed_check(LABEL, __LINE__, "is_checked_table_name",
                                  LE_INVALID_REFERENCE_DATA_TABLE, tables[i] ? tables[i] : "");
      self->names->tables.emplace_back(tables[i]);
    }
    for (int32_t i = 0; i < num_columns; ++i) {
      if (!is_checked_column_name(self->connection, columns[i]))
        return trace_failed_check(LABEL, __LINE__, "is_checked_column_name",
                                  LE_INVALID_REFERENCE_DATA_COLUMN, columns[i] ? columns[i] : "");
      self->names->columns.emplace_back(columns[i]);
    }
  } catch (const std::bad_alloc &) {
    return trace_failed_check(LABEL, __LINE__, "self->names", -12);
  }
  int32_t status = VL_queryinfo_create(&self->query_info);
  if (status != 0)
    return trace_failed_call(LABEL, __LINE__, "VL_queryinfo_create", status);
  std::vector<char *> table_list = pointers(self->names->tables);
  status = VL_queryinfo_set_tables(self->query_info, num_tables, table_list.data(), nullptr);
  if (status != 0)
    return trace_failed_call(LABEL, __LINE__, "VL_queryinfo_set_tables", status);
  std::vector<char *> column_list = pointers(self->names->columns);
  status = VL_queryinfo_set_columns(self->query_info, num_columns, column_list.data());
  if (status != 0)
    return trace_failed_call(LABEL, __LINE__, "VL_queryinfo_set_columns", status);
  self->row = NewRow();
  if (self->row == nullptr)
    return trace_failed_check(LABEL, __LINE__, "NewRow", -12);
  status = self->row->vtbl->query_interface(self->row, &IID_IVlmRow,
                                            reinterpret_cast<void **>(&self->vlm_row));
  if (status != 0)
    return trace_failed_call(LABEL, __LINE__, "query_interface(IID_IVlmRow)", status);
  status = validate_and_get_coordref(self);
  if (status != 0)
    return status;
  self->dynamic_clauses = ListBasicNew(DynClause_free, DynClause_compare);
  if (self->dynamic_clauses == nullptr)
    return trace_failed_check(LABEL, __LINE__, "self->dynamic_clauses", -12);
  return 0;
}

int32_t init(IQueryEngine *engine, LE_INSTANCE *instance, int32_t num_tables, char **tables,
             int32_t num_columns, char **columns, int32_t num_properties, LE_PROPERTY **properties)
{
  return guarded([&] {
    return init_engine(engine, instance, num_tables, tables, num_columns, columns, num_properties,
                       properties);
  });
}

int32_t update_properties(IQueryEngine *engine, LE_INSTANCE *instance, int32_t num_properties,
                          LE_PROPERTY **properties)
{
  (void)num_properties;
  (void)properties;
  VlmQueryEngine *self = self_of(engine);
  void *connection = nullptr;
  LE_get_instance_attr(instance, &LE_ENV_CONNECTION, &connection);
  if (connection == nullptr)
    return trace_failed_check(LABEL, __LINE__, "self->connection", -1);
  self->le_instance = instance;
  self->connection = static_cast<VL_CONNECTION *>(connection);
  return 0;
}

int32_t query_failed(VlmQueryEngine *self, VL_STREAM *stream, int32_t status)
{
  LE_check_error(self->connection, stream, status, LABEL);
  return trace_failed_call(LABEL, __LINE__, "FAIL_IF_ERROR", status);
}

int32_t select(IQueryEngine *engine, const char *where_clause)
{
  VlmQueryEngine *self = self_of(engine);
  if (self->query_info == nullptr)
    return trace_failed_check(LABEL, __LINE__, "self->query_info", -66);
  int32_t status = VL_queryinfo_set_where_clause(self->query_info, where_clause);
  if (status != 0)
    return trace_failed_call(LABEL, __LINE__, "VL_queryinfo_set_where_clause", status);
  if ((status = ready_stream(self)) != 0)
    return status;
  status = VL_stream_query_with_info(self->stream, self->query_info);
  if (status != 0)
    return query_failed(self, self->stream, status);
  status = post_select(self, self->stream);
  self->curr_clause = nullptr;
  return status;
}

int32_t insert_rows(IQueryEngine *engine)
{
  VlmQueryEngine *self = self_of(engine);
  if (self->query_info == nullptr)
    return trace_failed_check(LABEL, __LINE__, "self->query_info", -66);
  int32_t status = 0;
  if (self->stream == nullptr && (status = recreate_stream(self)) != 0)
    return status;
  if (self->names->tables.size() != 1)
    return trace_failed_check(LABEL, __LINE__, "num_tables == 1", -1);
  // An insert names its columns without the table part.
  const std::string &table = self->names->tables[0];
  std::vector<std::string> names;
  try {
    for (const std::string &column : self->names->columns) {
      const std::size_t dot = column.rfind('.');
      names.push_back(dot != std::string::npos && same_name(column.substr(0, dot), table.c_str())
                          ? column.substr(dot + 1)
                          : column);
    }
  } catch (const std::bad_alloc &) {
    return trace_failed_check(LABEL, __LINE__, "columns", -12);
  }
  std::vector<char *> columns = pointers(names);
  status = VL_stream_insert_table(self->stream, table.c_str(), static_cast<int16_t>(columns.size()),
                                  columns.data());
  if (status != 0)
    return query_failed(self, self->stream, status);
  status = VL_stream_set_write_mode(self->stream, 1);
  if (status != 0)
    return trace_failed_call(LABEL, __LINE__, "VL_stream_set_write_mode", status);
  self->inserting = 1;
  if (!self->row_on_stream) {
    status = self->vlm_row->vtbl->init_on_stream(self->vlm_row, self->le_instance, self->stream);
    if (status != 0)
      return trace_failed_call(LABEL, __LINE__, "init_on_stream", status);
    self->row_on_stream = 1;
  }
  status = self->vlm_row->vtbl->bind_to_stream_as_output(self->vlm_row, self->stream);
  if (status != 0)
    return trace_failed_call(LABEL, __LINE__, "bind_to_stream_as_output", status);
  self->curr_clause = nullptr;
  return 0;
}

int32_t insert(IQueryEngine *engine)
{
  return guarded([&] { return insert_rows(engine); });
}

int32_t update(IQueryEngine *engine, const char *condition)
{
  (void)engine;
  (void)condition;
  return trace_failed_check(LABEL, __LINE__, "update", LE_NOT_IMPLEMENTED);
}

VL_STREAM *current_stream(VlmQueryEngine *self)
{
  return self->curr_clause != nullptr ? self->curr_clause->stream : self->stream;
}

int32_t execute(IQueryEngine *engine)
{
  VlmQueryEngine *self = self_of(engine);
  VL_STREAM *stream = current_stream(self);
  if (stream == nullptr)
    return trace_failed_check(LABEL, __LINE__, "self->stream", -66);
  const int32_t status = VL_stream_execute(stream);
  if (status != 0)
    return query_failed(self, stream, status);
  return 0;
}

int32_t describe(IQueryEngine *engine, int16_t *count, VL_COLUMN_DEF **columns)
{
  VlmQueryEngine *self = self_of(engine);
  if (count == nullptr || columns == nullptr)
    return -65;
  if (self->row == nullptr)
    return trace_failed_check(LABEL, __LINE__, "self->row", -66);
  int16_t fields = 0;
  VL_COLUMN_DEF *row_columns = nullptr;
  int32_t status = self->row->vtbl->get_fields(self->row, &fields, &row_columns);
  if (status != 0)
    return trace_failed_call(LABEL, __LINE__, "get_fields", status);
  auto *copy = static_cast<VL_COLUMN_DEF *>(
      std::calloc(fields > 0 ? static_cast<std::size_t>(fields) : 1, sizeof(VL_COLUMN_DEF)));
  if (copy == nullptr)
    return trace_failed_check(LABEL, __LINE__, "*column_defs", -12);
  if (fields > 0)
    std::memcpy(copy, row_columns, static_cast<std::size_t>(fields) * sizeof(VL_COLUMN_DEF));
  *count = fields;
  *columns = copy;
  return 0;
}

int32_t free_description(IQueryEngine *engine, VL_COLUMN_DEF *columns)
{
  (void)engine;
  if (columns == nullptr)
    return -65;
  std::free(columns);
  return 0;
}

int32_t get_shape_parameters(IQueryEngine *engine, int32_t *shape_type, LE_COORDREF *coordref,
                             int32_t *has_z, int32_t *has_measure)
{
  VlmQueryEngine *self = self_of(engine);
  if (shape_type == nullptr || has_z == nullptr || has_measure == nullptr)
    return -65;
  *shape_type = 2;
  *has_z = 0;
  *has_measure = 0;
  if (coordref != nullptr && self->coordref != nullptr) {
    const int32_t status = LE_coordref_duplicate(self->coordref, coordref);
    if (status != 0)
      return trace_failed_call(LABEL, __LINE__, "LE_coordref_duplicate", status);
  }
  return 0;
}

int32_t fetch(IQueryEngine *engine)
{
  VlmQueryEngine *self = self_of(engine);
  VL_STREAM *stream = current_stream(self);
  if (stream == nullptr)
    return trace_failed_check(LABEL, __LINE__, "self->stream", -66);
  const int32_t status = VL_stream_fetch(stream);
  if (status != 0 && status != -4)
    return query_failed(self, stream, status);
  return status;
}

int32_t get_value(IQueryEngine *engine, int16_t column, void **value)
{
  VlmQueryEngine *self = self_of(engine);
  return self->row != nullptr ? self->row->vtbl->get_value(self->row, column, value) : -66;
}

int32_t get_string_value(IQueryEngine *engine, int16_t column, char *buffer, int32_t size)
{
  VlmQueryEngine *self = self_of(engine);
  return self->row != nullptr ? self->row->vtbl->get_string_value(self->row, column, buffer, size)
                              : -66;
}

int32_t set_value(IQueryEngine *engine, int16_t column, const void *value)
{
  VlmQueryEngine *self = self_of(engine);
  return self->row != nullptr ? self->row->vtbl->set_value(self->row, column, value) : -66;
}

int32_t close(IQueryEngine *engine)
{
  VlmQueryEngine *self = self_of(engine);
  if (self->stream == nullptr)
    return 0;
  // Only an insert has buffered rows to send; a query stream has none.
  const int32_t status = self->inserting ? VL_stream_flush_buffered_writes(self->stream) : 0;
  VL_stream_free(self->stream);
  self->stream = nullptr;
  self->inserting = 0;
  if (status != 0)
    return query_failed(self, nullptr, status);
  return 0;
}

const IQueryEngineVtbl kQueryEngine = {
    KORAGEO_UNKNOWN_SLOTS(QueryEngineClass, 0, IQueryEngine),
    init,
    update_properties,
    select,
    insert,
    update,
    execute,
    describe,
    free_description,
    get_shape_parameters,
    fetch,
    get_value,
    get_string_value,
    set_value,
    close,
    does_nothing,
    does_nothing,
};

} // namespace

const GUID *QueryEngineClass::iid(int k)
{
  static const GUID *const kIids[] = {&IID_IQueryEngine, &IID_IDynamicQE, &IID_IReverseQE};
  return kIids[k];
}

void QueryEngineClass::destroy(void *object)
{
  auto *self = static_cast<VlmQueryEngine *>(object);
  cleanup(self);
  if (self->coordref != nullptr)
    LE_coordref_free(self->coordref);
  self->coordref = nullptr;
}

int32_t recreate_stream(VlmQueryEngine *self)
{
  if (self->stream != nullptr)
    VL_stream_free(self->stream);
  self->stream = nullptr;
  self->inserting = 0;
  void *connection = nullptr;
  LE_get_instance_attr(self->le_instance, &LE_ENV_CONNECTION, &connection);
  if (connection == nullptr)
    return trace_failed_check(LABEL, __LINE__, "self->connection", -1);
  self->connection = static_cast<VL_CONNECTION *>(connection);
  self->stream_information = read_stream_information(self->le_instance);
  int32_t status = VL_stream_create(self->connection, &self->stream);
  if (status != 0)
    return trace_failed_call(LABEL, __LINE__, "VL_stream_create", status);
  status = set_stream_state(self->stream, self->stream_information);
  if (status != 0)
    return trace_failed_call(LABEL, __LINE__, "VL_stream_set_state", status);
  return 0;
}

int32_t ready_stream(VlmQueryEngine *self)
{
  int32_t in_progress = 0;
  if (self->stream != nullptr && !self->inserting &&
      VL_stream_in_progress(self->stream, &in_progress) == 0 && !in_progress)
    return 0;
  return recreate_stream(self);
}

int32_t post_select(VlmQueryEngine *self, VL_STREAM *stream)
{
  int32_t status = 0;
  if (!self->row_on_stream) {
    status = self->vlm_row->vtbl->init_on_stream(self->vlm_row, self->le_instance, stream);
    if (status != 0)
      return trace_failed_call(LABEL, __LINE__, "init_on_stream", status);
    self->row_on_stream = 1;
  }
  status = self->vlm_row->vtbl->bind_to_stream_as_input(self->vlm_row, stream);
  if (status != 0)
    return trace_failed_call(LABEL, __LINE__, "bind_to_stream_as_input", status);
  return 0;
}

IUnknown *VlmQueryEngine_Make()
{
  VlmQueryEngine *self = Engine::allocate();
  if (self == nullptr)
    return nullptr;
  self->tables[0] = &kQueryEngine;
  self->tables[1] = &kDynamicQE;
  self->tables[2] = &kReverseQE;
  return reinterpret_cast<IUnknown *>(self);
}

} // namespace korageo
