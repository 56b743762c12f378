// Words that the dumps show for codes of the public interface.
#include "vlm_list.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{

template <size_t N>
const char *from_table(const char *const (&table)[N], int32_t code, const char *fallback)
{
  return code >= 0 && static_cast<size_t>(code) < N ? table[code] : fallback;
}

constexpr const char *column_types[] = {
    "UNKNOWN",
    "VL_INT16",
    "VL_INT32",
    "VL_FLOAT32",
    "VL_FLOAT64",
    "VL_STRING",
    "VL_BLOB",
    "VL_DATE",
    "VL_SHAPE",
    "VL_RASTER",
    "VL_XML",
    "VL_INT64",
    "VL_UUID",
    "VL_CLOB",
    "VL_NSTRING",
    "VL_NCLOB",
    "",
    "",
    "",
    "",
    "",
    "",
    "VL_POINT",
    "VL_CURVE",
    "VL_LINESTRING",
    "VL_SURFACE",
    "VL_POLYGON",
    "VL_GEOMETRYCOLLECTION",
    "VL_MULTISURFACE",
    "VL_MULTICURVE",
    "VL_MULTIPOINT",
    "VL_MULTILINESTRING",
    "VL_MULTIPOLYGON",
    "VL_GEOMETRY",
};

struct Letter {
  char letter;
  uint32_t bit;
};

// In the order the decoder writes them; N is only ever read.
constexpr Letter entity_letters[] = {
    {'n', 0x1},      {'p', 0x2},      {'s', 0x4},     {'l', 0x8},     {'a', 0x10},
    {'A', 0x200000}, {'c', 0x400000}, {'3', 0x10000}, {'+', 0x40000}, {'M', 0x80000},
};
constexpr Letter read_only_letter = {'N', 0x80000000u};

struct Named {
  uint32_t bit;
  const char *name;
};

constexpr Named storage_bits[] = {
    {0x08000000, "Spatial"},    {0x01000000, "VLM_Binary"}, {0x10000000, "VLM_LOB"},
    {0x80000000, "Normalized"}, {0x02000000, "WKB"},        {0x04000000, "SQL"},
};

constexpr Named privileges[] = {{2, "SELECT"}, {4, "UPDATE"}, {8, "INSERT"}, {16, "DELETE"}};

char *copy_out(const std::string &text, char *output)
{
  snprintf(output, VLS_DECODE_SIZE, "%s", text.c_str());
  return output;
}

std::string number(double value)
{
  char text[64];
  snprintf(text, sizeof text, "%*.*g", 1, 15, value);
  return text;
}

} // namespace

extern "C" const char *VLS_get_col_type_str(int32_t type)
{
  return from_table(column_types, type, "UNKNOWN");
}

extern "C" const char *VLS_get_rowid_type_str(int16_t kind)
{
  static constexpr const char *kinds[] = {"    ", "VLM ", "USER", "    "};
  return from_table(kinds, kind, " ?  ");
}

extern "C" const char *VLS_get_interpolation_type_str(int32_t kind)
{
  static constexpr const char *kinds[] = {"NONE", "NEAREST", "BILINEAR", "BICUBIC"};
  return from_table(kinds, kind, "UNKNOWN");
}

extern "C" const char *VLS_get_colormap_type_str(int32_t kind)
{
  static constexpr const char *kinds[] = {"NONE", "RGB", "RGBA"};
  return from_table(kinds, kind, "UNKNOWN");
}

extern "C" const char *VLS_get_colormap_datatype_str(int32_t type)
{
  static constexpr const char *types[] = {"BYTE", "SHORT"};
  return from_table(types, type, "UNKNOWN");
}

extern "C" const char *VLS_get_pixel_type_str(int32_t pixel_type)
{
  const bool is_signed = (pixel_type & 1) != 0;
  const bool real = (pixel_type & 2) != 0;
  switch (pixel_type >> 3) {
  case 1:
    return "1BIT";
  case 4:
    return "4BIT";
  case 8:
    return is_signed ? "8BIT_S" : "8BIT_U";
  case 16:
    return is_signed ? "16BIT_S" : "16BIT_U";
  case 32:
    return is_signed ? "32BIT_S" : real ? "32BIT_REAL" : "32BIT_U";
  case 64:
    return real ? "64BIT_REAL" : "64BIT";
  default:
    return "Unknown";
  }
}

extern "C" const char *VLS_decode_entity(int32_t entity)
{
  switch (entity) {
  case 0:
    return "Nil         ";
  case 1:
    return "Point       ";
  case 2:
    return "Line        ";
  case 4:
    return "Simple Line ";
  case 8:
    return "Area        ";
  case 257:
    return "Multi Point ";
  case 258:
    return "MultiLine   ";
  case 260:
    return "MultiSimpleLine";
  case 264:
    return "Multi Area  ";
  default:
    return "Unknown Type";
  }
}

extern "C" char *VLS_decode_eflags(int32_t entity, char *output)
{
  std::string letters;
  for (const Letter &letter : entity_letters)
    if (static_cast<uint32_t>(entity) & letter.bit)
      letters += letter.letter;
  return copy_out(letters, output);
}

extern "C" int32_t VLS_encode_eflags(const char *letters, int32_t *entity)
{
  uint32_t word = 0;
  for (const char *p = letters; *p != '\0'; ++p) {
    uint32_t bit = *p == read_only_letter.letter ? read_only_letter.bit : 0;
    for (const Letter &letter : entity_letters)
      if (letter.letter == *p)
        bit = letter.bit;
    if (bit == 0)
      return -66;
    word |= bit;
  }
  *entity = static_cast<int32_t>(word);
  return 0;
}

extern "C" char *VLS_decode_storage_type(int32_t entity, char *output)
{
  const auto word = static_cast<uint32_t>(entity);
  std::string names;
  for (const Named &storage : storage_bits) {
    if ((word & storage.bit) == 0)
      continue;
    if (!names.empty())
      names += ", ";
    names += storage.name;
    if (storage.bit == 0x04000000 && (word & 0x08000000) != 0)
      names += "_External";
  }
  return copy_out(names.empty() ? "Unknown" : names, output);
}

extern "C" char *VLS_decode_privileges(int32_t mask, char *output)
{
  std::string names;
  for (const Named &privilege : privileges) {
    if ((static_cast<uint32_t>(mask) & privilege.bit) == 0)
      continue;
    if (!names.empty())
      names += ", ";
    names += privilege.name;
  }
  return copy_out(names.empty() ? "<None>" : names, output);
}

extern "C" char *VLS_decode_spatial_index_parameters(int32_t kind, double grid0, double grid1,
                                                     double grid2, int32_t with_names, char *output)
{
  std::string text;
  // Appends a separator or name and a number (kept apart from operator+,
  // which trips GCC's -Wrestrict in optimised builds).
  auto add = [&text](const char *before, double value) {
    text += before;
    text += number(value);
  };
  switch (kind) {
  case 1:
    text = "SPIDX_GRID";
    if (with_names != 0) {
      if (grid0 > 0) {
        add(",GRID0=", grid0);
        if (grid1 > 0) {
          add(",GRID1=", grid1);
          if (grid2 > 0)
            add(",GRID2=", grid2);
        }
      }
    } else {
      add(",", grid0);
      if (grid1 > 0)
        add(",", grid1);
      if (grid2 > 0)
        add(",", grid2);
    }
    break;
  case 0:
    text = "SPIDX_DBTUNE";
    break;
  case -1:
    text = "SPIDX_NONE";
    break;
  case -2:
    text = "SPIDX_RTREE";
    break;
  case -3:
    text = "SPIDX_FIXED";
    add(with_names != 0 ? ",SDO_LEVEL=" : ",", grid0);
    break;
  case -4:
    text = "SPIDX_HYBRID";
    add(with_names != 0 ? ",SDO_LEVEL=" : ",", grid0);
    add(with_names != 0 ? ",SDO_NUMTILES=" : ",", grid1);
    break;
  default:
    text = "SPIDX_UNKNOWN";
  }
  return copy_out(text, output);
}
