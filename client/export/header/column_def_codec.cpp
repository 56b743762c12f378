// The column definitions block: the count, then per column its name,
// type, size, decimal digits, nulls flag and, from 8.1 on, row-id kind.
#include "export/header/block_coder.h"
#include "export/header/header_access.h"

#include "export/helpers/column_types.h"

#include <cstdlib>

namespace
{

constexpr int32_t kMaxColumnSize = 1 << 24;

// The most columns a table of the DBMS can hold.
constexpr int16_t kMaxColumns = 1000;
constexpr int32_t kDateSize30 = 36;
constexpr int32_t kNoRowId = 3;

VL_ERROR_CODE write_columns(VLXVOLINFO *state, int16_t count, const VL_COLUMN_DEF *columns,
                            bool current_form)
{
  XDRBUF *stream = nullptr;
  if (VLXVOLINFO_get_xdrbufinfo(state, &stream) != 0 || (count > 0 && columns == nullptr))
    return -1;
  vlmx_header::Coder coder(stream);
  coder.short_value(count);
  for (int16_t i = 0; i < count; ++i) {
    VL_COLUMN_DEF column = columns[i];
    if (!current_form && column.vlm_type == vlmx_type::kDate)
      column.size = kDateSize30;
    column.nulls_allowed = column.nulls_allowed != 0;
    coder.text(column.column_name, 32);
    coder.long_value(column.vlm_type);
    coder.long_value(column.size);
    coder.short_value(column.decimal_digits);
    coder.int_value(column.nulls_allowed);
    if (current_form)
      coder.short_value(column.row_id_type);
  }
  return coder.ok() ? 0 : -1;
}

} // namespace

extern "C" VL_ERROR_CODE VLXVOL_xdr_write_COLUMN_DEF(VLXVOLINFO *state, int16_t count,
                                                     const VL_COLUMN_DEF *columns)
{
  return write_columns(state, count, columns, true);
}

extern "C" VL_ERROR_CODE VLXVOL_xdr_write_COLUMN_DEF_30(VLXVOLINFO *state, int16_t count,
                                                        const VL_COLUMN_DEF *columns)
{
  return write_columns(state, count, columns, false);
}

extern "C" VL_ERROR_CODE VLXVOL_xdr_read_COLUMN_DEF(VLXVOLINFO *state, int32_t release,
                                                    int16_t *count, VL_COLUMN_DEF **columns)
{
  XDRBUF *stream = nullptr;
  if (VLXVOLINFO_get_xdrbufinfo(state, &stream) != 0 || count == nullptr || columns == nullptr)
    return -1;
  vlmx_header::Coder coder(stream);
  int16_t read_count = 0;
  if (!coder.short_value(read_count))
    return -1;
  if (read_count < 0 || read_count > kMaxColumns)
    return -156;
  *count = read_count;
  *columns = nullptr;
  if (read_count == 0)
    return 0;
  auto *read = static_cast<VL_COLUMN_DEF *>(std::calloc(read_count, sizeof(VL_COLUMN_DEF)));
  if (read == nullptr)
    return VLS_NO_MEMORY_INTERNAL;
  for (int16_t i = 0; i < read_count; ++i) {
    VL_COLUMN_DEF &column = read[i];
    coder.text(column.column_name, 32);
    coder.long_value(column.vlm_type);
    coder.long_value(column.size);
    if (column.vlm_type == vlmx_type::kDate || column.vlm_type == vlmx_type::kShape)
      column.size = 0;
    coder.short_value(column.decimal_digits);
    if (column.vlm_type == vlmx_type::kFloat64 && column.size == 38 && column.decimal_digits == 38)
      column.decimal_digits = 9;
    coder.int_value(column.nulls_allowed);
    column.nulls_allowed = column.nulls_allowed != 0;
    column.row_id_type = kNoRowId;
    if (release > 81200)
      coder.short_value(column.row_id_type);
  }
  if (!coder.ok()) {
    std::free(read);
    *count = 0;
    return -1;
  }
  // A size sizes the column's value buffer: none negative, none beyond
  // what a column can hold.
  for (int16_t i = 0; i < read_count; ++i)
    if (read[i].size < 0 || read[i].size > kMaxColumnSize) {
      std::free(read);
      *count = 0;
      return -156;
    }
  *columns = read;
  return 0;
}

extern "C" VL_ERROR_CODE VLS_vlmxfile_XDR_write_columndef(VL_VLMXINFO *handle, int16_t count,
                                                          VL_COLUMN_DEF *columns)
{
  if (vlmx_header::check_direction(handle, true) != 0)
    return -1;
  VL_ERROR_CODE rc = vlmx_header::check_block_version(handle);
  if (rc != 0)
    return rc;
  for (int16_t i = 0; i < count && columns != nullptr; ++i)
    columns[i].nulls_allowed = columns[i].nulls_allowed != 0;
  return handle->image.version < 810
             ? VLXVOL_xdr_write_COLUMN_DEF_30(handle->volinfo, count, columns)
             : VLXVOL_xdr_write_COLUMN_DEF(handle->volinfo, count, columns);
}

extern "C" VL_ERROR_CODE VLS_vlmxfile_XDR_read_columndef(VL_VLMXINFO *handle, int16_t *count,
                                                         VL_COLUMN_DEF **columns)
{
  if (vlmx_header::check_direction(handle, false) != 0)
    return -1;
  VL_ERROR_CODE rc = vlmx_header::check_block_version(handle);
  if (rc != 0)
    return rc;
  return VLXVOL_xdr_read_COLUMN_DEF(handle->volinfo, handle->image.release, count, columns);
}
