// The row class: its interfaces, reference counting, making and freeing.
#include "le_com.h"
#include "le_row.h"

#include "le_trace.h"
#include "row/row_record.h"

#include <cstddef>
#include <cstdlib>

namespace le
{
int32_t row_get_string_value(Row *self, int16_t index, char *buffer, int32_t length);
int32_t row_copy_row(Row *self, IRow *source, int16_t first);
int32_t row_copy_columns(Row *self, IRow *source, int16_t first, int16_t count);
int32_t row_init_on_stream(IVlmRow *row, LE_INSTANCE *instance, VL_STREAM *stream);
int32_t row_bind_as_input(Row *self, VL_STREAM *stream);
int32_t row_bind_as_output(Row *self, VL_STREAM *stream);
int32_t row_get_value_direct(Row *self, int16_t index, void **value);
int32_t row_set_value_convert(Row *self, int16_t index, const void *value,
                              const VL_COLUMN_DEF *value_def);
} // namespace le

namespace
{

constexpr const char *LABEL = "ssa/location/LocationEngine/Row";

CO_MEMBER g_members[3];
int32_t g_members_initialized = 0;

void fill_members()
{
  g_members[0] = {IID_IUnknown, 0};
  g_members[1] = {IID_IRow, static_cast<int32_t>(offsetof(le::Row, row))};
  g_members[2] = {IID_IVlmRow, static_cast<int32_t>(offsetof(le::Row, vlm_row))};
}

le::Row *object_of(void *interface_pointer, size_t offset)
{
  return reinterpret_cast<le::Row *>(static_cast<char *>(interface_pointer) - offset);
}

void destroy(void *block)
{
  le::release_columns(static_cast<le::Row *>(block));
}

int32_t query_interface(le::Row *self, const GUID *iid, void **out)
{
  return std_unknown_query_interface_loop(fill_members, &g_members_initialized, 0, g_members, 3,
                                          self, iid, out, le::engine_library_mutex());
}

int32_t add_ref(le::Row *self)
{
  return std_unknown_add_ref(self, le::engine_library_count(), le::engine_library_mutex());
}

int32_t release(le::Row *self)
{
  return std_unknown_release(self, self, destroy, le::engine_library_count(),
                             le::engine_library_mutex());
}

// IUnknown
le::Row *of(IUnknown *self)
{
  return reinterpret_cast<le::Row *>(self);
}
int32_t unknown_query_interface(IUnknown *self, const GUID *iid, void **out)
{
  return query_interface(of(self), iid, out);
}
int32_t unknown_add_ref(IUnknown *self)
{
  return add_ref(of(self));
}
int32_t unknown_release(IUnknown *self)
{
  return release(of(self));
}

// IRow
int32_t row_query_interface(IRow *self, const GUID *iid, void **out)
{
  return query_interface(le::row_of(self), iid, out);
}
int32_t row_add_ref(IRow *self)
{
  return add_ref(le::row_of(self));
}
int32_t row_release(IRow *self)
{
  return release(le::row_of(self));
}
int32_t get_value(IRow *self, int16_t index, void **value)
{
  return le::row_get_value(le::row_of(self), index, value);
}
int32_t set_value(IRow *self, int16_t index, const void *value)
{
  return le::row_set_value(le::row_of(self), index, value);
}
int32_t get_fields(IRow *self, int16_t *count, VL_COLUMN_DEF **columns)
{
  if (count == nullptr || columns == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "count && columns", -65);
  *count = le::row_of(self)->num_columns;
  *columns = le::row_of(self)->columns;
  return 0;
}
int32_t get_string_value(IRow *self, int16_t index, char *buffer, int32_t length)
{
  return le::row_get_string_value(le::row_of(self), index, buffer, length);
}

// IVlmRow
int32_t vlm_query_interface(IVlmRow *self, const GUID *iid, void **out)
{
  return query_interface(le::row_of(self), iid, out);
}
int32_t vlm_add_ref(IVlmRow *self)
{
  return add_ref(le::row_of(self));
}
int32_t vlm_release(IVlmRow *self)
{
  return release(le::row_of(self));
}
int32_t copy_row(IVlmRow *self, IRow *source, int16_t first)
{
  return le::row_copy_row(le::row_of(self), source, first);
}
int32_t copy_columns(IVlmRow *self, IRow *source, int16_t first, int16_t count)
{
  return le::row_copy_columns(le::row_of(self), source, first, count);
}
int32_t bind_as_input(IVlmRow *self, VL_STREAM *stream)
{
  return le::row_bind_as_input(le::row_of(self), stream);
}
int32_t bind_as_output(IVlmRow *self, VL_STREAM *stream)
{
  return le::row_bind_as_output(le::row_of(self), stream);
}
int32_t get_value_direct(IVlmRow *self, int16_t index, void **value)
{
  return le::row_get_value_direct(le::row_of(self), index, value);
}
int32_t get_indicators_direct(IVlmRow *self, int16_t **indicators)
{
  if (indicators == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "indicators", -65);
  *indicators = le::row_of(self)->indicators;
  return 0;
}
int32_t set_value_convert(IVlmRow *self, int16_t index, const void *value,
                          const VL_COLUMN_DEF *value_def)
{
  return le::row_set_value_convert(le::row_of(self), index, value, value_def);
}

const IUnknownVtbl g_unknown_table = {unknown_query_interface, unknown_add_ref, unknown_release};
const IRowVtbl g_row_table = {row_query_interface, row_add_ref, row_release,     get_value,
                              set_value,           get_fields,  get_string_value};
const IVlmRowVtbl g_vlm_row_table = {
    vlm_query_interface,  vlm_add_ref,    vlm_release,      le::row_init,
    le::row_init_on_desc, copy_row,       copy_columns,     le::row_init_on_stream,
    bind_as_input,        bind_as_output, get_value_direct, get_indicators_direct,
    set_value_convert};

} // namespace

namespace le
{

Row *row_of(IRow *row)
{
  return object_of(row, offsetof(Row, row));
}
Row *row_of(IVlmRow *row)
{
  return object_of(row, offsetof(Row, vlm_row));
}

} // namespace le

extern "C" IUnknown *Row_Make(void)
{
  auto *row = static_cast<le::Row *>(calloc(1, sizeof(le::Row)));
  if (row == nullptr) {
    le::trace_failed_check(LABEL, __LINE__, "self", -12);
    return nullptr;
  }
  row->primary = &g_unknown_table;
  row->row = &g_row_table;
  row->vlm_row = &g_vlm_row_table;
  row->decimal_point = le::locale_decimal_point();
  return reinterpret_cast<IUnknown *>(row);
}

extern "C" IRow *NewRow(void)
{
  void *row = nullptr;
  if (CO_create_instance_from_lib("geocodecore", &IID_IRow, &IID_IRow, &row) != 0)
    return nullptr;
  return static_cast<IRow *>(row);
}

namespace le
{

int32_t make_row_interface(const GUID *iid, void **out)
{
  IUnknown *row = Row_Make();
  if (row == nullptr)
    return -12;
  const int32_t status = query_interface(of(row), iid, out);
  if (status != 0)
    free(row);
  return status;
}

} // namespace le
