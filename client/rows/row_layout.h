// The image layout of a column list in one form, computed once per list:
// how each column's value travels, the bytes it takes when its size does
// not depend on the value (or the constant part when it does), the
// indicator and row-id block, and the columns whose size varies. A row
// buffer keeps the layout of the list it last saw and rebuilds it when a
// row brings a list of other types or sizes.
#ifndef VLM_ROWS_ROW_LAYOUT_H
#define VLM_ROWS_ROW_LAYOUT_H

#include "vlm_row.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace rowlayout
{

enum class Kind : uint8_t {
  // Fixed size.
  Int16,
  Int32,
  Float32,
  Float64,
  Int64,
  Date,
  Uuid,
  RasterWord, // an older peer's raster: one word
  // Variable size; the column's size is the constant part.
  Text,
  Shape,
  Bands,
  Xml,
  Units,
  // Not in the row image.
  LargeObject,
  Invalid, // a type outside 1-15
};

// A column as the layout keeps it.
struct Column {
  Kind kind;
  int32_t size;
  int32_t room;
};

// What measuring a row learnt of one variable value, for storing it:
// a text's length; a shape's compressed size and annotation length; a
// band count; an XML value's bytes; a national string's units with its
// terminator.
struct Measured {
  int32_t length;
  int32_t extra;
};

// A column's type and size as one word, to tell a list from another.
inline uint64_t column_key(const VL_COLUMN_DEF &column)
{
  static_assert(offsetof(VL_COLUMN_DEF, size) == offsetof(VL_COLUMN_DEF, vlm_type) + 4);
  uint64_t key;
  std::memcpy(&key,
              reinterpret_cast<const unsigned char *>(&column) + offsetof(VL_COLUMN_DEF, vlm_type),
              sizeof key);
  return key;
}

inline bool is_variable(Kind kind)
{
  return kind >= Kind::Text && kind <= Kind::Units;
}

struct Layout {
  // The list it describes, as it was when the layout was made.
  int16_t num_columns = -1;
  int16_t num_row_ids = -1;
  std::vector<uint64_t> keys;

  // By column.
  std::vector<Kind> kinds;
  std::vector<int32_t> sizes;     // image bytes of a present value, or its constant part
  std::vector<int32_t> rooms;     // reading: bytes of text storage, units of national storage
  std::vector<Measured> measured; // of the current row

  int32_t head = 0;           // indicators and row ids
  int16_t first_invalid = -1; // first column of a type outside 1-15
  bool has_large_object = false;
  bool large_object_beyond_xdr = false; // at index 256 or above

  bool counts_of(const Row_Pointers *row) const
  {
    return row->num_columns == num_columns && row->num_row_ids == num_row_ids;
  }
  bool describes(const Row_Pointers *row) const
  {
    if (!counts_of(row))
      return false;
    for (int c = 0; c < num_columns; ++c)
      if (column_key(row->columns[c]) != keys[static_cast<size_t>(c)])
        return false;
    return true;
  }
};

// Makes `layout` describe the row's column list in the XDR or native form
// for a peer of `release`. 0 or -999.
VL_ERROR_CODE build(Layout &layout, const Row_Pointers *row, bool xdr, int32_t release);

// The layout for the row: kept when it describes the row's list, rebuilt
// otherwise. 0 or -999.
inline VL_ERROR_CODE fit(Layout &layout, const Row_Pointers *row, bool xdr, int32_t release)
{
  return layout.describes(row) ? 0 : build(layout, row, xdr, release);
}

} // namespace rowlayout

#endif
