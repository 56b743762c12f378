// The record behind a row object.
#ifndef LE_ROW_ROW_RECORD_H
#define LE_ROW_ROW_RECORD_H

#include "le_interfaces.h"
#include "vlm_mutex.h"

#include <stdint.h>

namespace le
{

// Column types a row keeps.
enum : int32_t {
  TYPE_NONE = 0,
  TYPE_INT16 = 1,
  TYPE_INT32 = 2,
  TYPE_FLOAT32 = 3,
  TYPE_FLOAT64 = 4,
  TYPE_STRING = 5,
  TYPE_BLOB = 6,
  TYPE_DATE = 7,
  TYPE_SHAPE = 8,
  TYPE_INT64 = 11,
  TYPE_UUID = 12,
};
constexpr int16_t INDICATOR_NULL = 1;
constexpr int16_t INDICATOR_SET = 2;
constexpr int32_t UUID_BUFFER_SIZE = 40;

struct ColumnControl {
  char *buf_ptr;         // the column's value buffer inside Row::buffer
  int16_t stream_column; // 1-based stream column, 0 until bound
  int32_t size;          // bytes of the value buffer
};

struct Row {
  const IUnknownVtbl *primary;
  int32_t ref_count;
  const IRowVtbl *row;
  const IVlmRowVtbl *vlm_row;
  VL_COLUMN_DEF *columns;
  int16_t num_columns;
  char *buffer;
  ColumnControl *column_controls;
  int16_t *indicators;
  char decimal_point;
};

// The engine library's live-object count and its mutex.
int32_t *engine_library_count();
VLS_MUTEX *engine_library_mutex();
// A new row as the interface `iid`; -1 when the row does not answer it.
int32_t make_row_interface(const GUID *iid, void **out);

Row *row_of(IRow *row);
Row *row_of(IVlmRow *row);

// Bytes of a column's value buffer; -1 for a type a row does not keep.
int32_t value_size(int32_t type, int32_t column_size);
// Frees the columns, buffer, controls and indicators and the shapes.
void release_columns(Row *self);
int32_t build_row(Row *self, LE_INSTANCE *instance, VL_COLUMN_DEF *columns, int32_t count);
int32_t row_init(IVlmRow *row, LE_INSTANCE *instance, int32_t num_arrays, const int16_t *counts,
                 VL_COLUMN_DEF **column_arrays);
int32_t row_init_on_desc(IVlmRow *row, LE_INSTANCE *instance, int32_t count,
                         const LE_INPUT_DESC *descriptions);
// The first character of the locale's decimal point, "." without one.
char locale_decimal_point();
// The row's own operations that IVlmRow builds on.
int32_t row_get_value(Row *self, int16_t index, void **value);
int32_t row_set_value(Row *self, int16_t index, const void *value);
// The text of a column's value, as get_string_value gives it.
int32_t column_text(const Row *self, int16_t index, const void *value, char *buffer,
                    int32_t length);

} // namespace le

#endif
