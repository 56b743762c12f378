#include "rows/row_layout.h"

#include "rows/forms/native.h"
#include "rows/forms/xdr.h"
#include "rows/row_values.h"
#include "vlm_row_buffer.h"

#include <algorithm>
#include <new>

namespace rowlayout
{
namespace
{

template <typename Form> Column column_of(const VL_COLUMN_DEF &def, int32_t release)
{
  switch (def.vlm_type) {
  case VL_INT16_TYPE:
    return {Kind::Int16, Form::short_size, 0};
  case VL_INT32_TYPE:
    return {Kind::Int32, 4, 0};
  case VL_FLOAT32_TYPE:
    return {Kind::Float32, 4, 0};
  case VL_FLOAT64_TYPE:
    return {Kind::Float64, 8, 0};
  case VL_INT64_TYPE:
    return {Kind::Int64, 8, 0};
  case VL_DATE_TYPE:
    return {Kind::Date, Form::date_size, 0};
  case VL_UUID_TYPE:
    return {Kind::Uuid, Form::uuid_size, 0};
  case VL_RASTER_TYPE:
    if (release < rowvalues::kBandListRelease)
      return {Kind::RasterWord, 4, 0};
    return {Kind::Bands, 4, 0};
  case VL_STRING_TYPE:
    return {Kind::Text, Form::text_size(0), VLS_row_value_size(VL_STRING_TYPE, def.size)};
  case VL_SHAPE_TYPE:
    return {Kind::Shape, 4 + 4 + Form::short_size + 4, 0};
  case VL_XML_TYPE:
    return {Kind::Xml, 4, 0};
  case VL_NSTRING_TYPE:
    return {Kind::Units, 4, VLS_row_value_size(VL_NSTRING_TYPE, def.size) / 2};
  case VL_BLOB_TYPE:
  case VL_CLOB_TYPE:
  case VL_NCLOB_TYPE:
    return {Kind::LargeObject, 0, 0};
  default:
    return {Kind::Invalid, 0, 0};
  }
}

template <typename Form> void fill(Layout &layout, const Row_Pointers *row, int32_t release)
{
  const auto n = static_cast<size_t>(row->num_columns > 0 ? row->num_columns : 0);
  layout.keys.resize(n);
  layout.kinds.resize(n);
  layout.sizes.resize(n);
  layout.rooms.resize(n);
  layout.measured.resize(n);
  layout.first_invalid = -1;
  layout.has_large_object = false;
  layout.large_object_beyond_xdr = false;
  for (int16_t c = 0; c < row->num_columns; ++c) {
    const auto at = static_cast<size_t>(c);
    const VL_COLUMN_DEF &def = row->columns[c];
    layout.keys[at] = column_key(def);
    const Column column = column_of<Form>(def, release);
    layout.kinds[at] = column.kind;
    layout.sizes[at] = column.size;
    layout.rooms[at] = column.room;
    if (column.kind == Kind::Invalid && layout.first_invalid < 0)
      layout.first_invalid = c;
    if (column.kind == Kind::LargeObject) {
      layout.has_large_object = true;
      layout.large_object_beyond_xdr =
          layout.large_object_beyond_xdr || c >= SB_MAX_XDR_BLOB_COLUMNS;
    }
  }
  layout.head =
      static_cast<int32_t>(n) * Form::short_size + std::max<int32_t>(row->num_row_ids, 0) * 4;
  layout.num_columns = row->num_columns;
  layout.num_row_ids = row->num_row_ids;
}

} // namespace

VL_ERROR_CODE build(Layout &layout, const Row_Pointers *row, bool xdr, int32_t release)
{
  layout.num_columns = -1; // describes nothing until it is complete
  try {
    if (xdr)
      fill<rowforms::Xdr>(layout, row, release);
    else
      fill<rowforms::Native>(layout, row, release);
  } catch (const std::bad_alloc &) {
    return VLS_NO_MEMORY_INTERNAL;
  }
  return 0;
}

} // namespace rowlayout
