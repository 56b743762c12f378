// Column description records: constructor, copy, free, and the accessors
// of the values a program may read and change.
#include "vlm_columninfo_api.h"
#include "vlm_connection.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace
{

constexpr char kLiveTag[4] = {'C', 'o', 'L', '\0'};
constexpr char kFreedTag[4] = {'l', 'O', 'c', '\0'};
constexpr VL_ERROR_CODE not_initialized = -347;
constexpr VL_ERROR_CODE invalid_pointer = -65;
constexpr VL_ERROR_CODE invalid_value = -66;
constexpr VL_ERROR_CODE no_memory = -12;
constexpr size_t longest_description = VL_COLUMNINFO_DESCRIPTION_SIZE - 1;

// A connection in the process, then a live record.
VL_ERROR_CODE usable(const VL_COLUMNINFO *column)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  return VLS_column_info_ok(column);
}

// The same, then an output address.
VL_ERROR_CODE readable(const VL_COLUMNINFO *column, const void *out)
{
  if (const VL_ERROR_CODE status = usable(column); status != 0)
    return status;
  return out == nullptr ? invalid_pointer : 0;
}

// Stores `value` in `*out` once the checks pass.
template <typename T> VL_ERROR_CODE give(const VL_COLUMNINFO *column, T *out, auto value_of)
{
  if (const VL_ERROR_CODE status = readable(column, out); status != 0)
    return status;
  *out = value_of(*column);
  return 0;
}

// A field's text, which ends inside the field even when a peer's image
// filled it without a NUL.
template <size_t size> std::string_view text(const char (&field)[size])
{
  return {field, strnlen(field, size)};
}

template <size_t size> VL_ERROR_CODE copy_out(const VL_COLUMNINFO *column, char *out,
                                              const char (VL_COLUMNINFO::*field)[size])
{
  if (const VL_ERROR_CODE status = readable(column, out); status != 0)
    return status;
  const std::string_view value = text(column->*field);
  const size_t length = value.size() < size ? value.size() : size - 1;
  std::memcpy(out, value.data(), length);
  out[length] = '\0';
  return 0;
}

// Changes the record once the checks and `valid` pass.
VL_ERROR_CODE change(VL_COLUMNINFO *column, bool valid, auto apply)
{
  if (const VL_ERROR_CODE status = usable(column); status != 0)
    return status;
  if (!valid)
    return invalid_value;
  apply(*column);
  return 0;
}

bool is_column_type(int32_t type)
{
  return (type >= 1 && type <= 15) || (type >= 20 && type <= 31);
}

uint8_t tdb_flag(const VL_COLUMNINFO &column)
{
  return static_cast<uint8_t>((column.column_flags & VL_COLUMN_FLAG_TDB_MASK) >>
                              VL_COLUMN_FLAG_TDB_SHIFT);
}

int32_t rowid_kind(const VL_COLUMNINFO &column)
{
  if ((column.column_flags & VL_COLUMN_FLAG_ROW_ID) == 0)
    return VL_REGISTRATION_ROW_ID_COLUMN_TYPE_NONE;
  return (column.column_flags & VL_COLUMN_FLAG_SYSTEM_IDS) != 0
             ? VL_REGISTRATION_ROW_ID_COLUMN_TYPE_VLM
             : VL_REGISTRATION_ROW_ID_COLUMN_TYPE_USER;
}

// The table's name qualified by what the record holds: a database written
// with a leading blank takes a colon before its owner, an owner written
// with a leading blank is left out.
void qualified_table(const VL_COLUMNINFO &column, char *out)
{
  const std::string_view database = text(column.database);
  const std::string_view owner = text(column.owner);
  const std::string_view table = text(column.table_name);
  const auto size = [](std::string_view part) { return static_cast<int>(part.size()); };
  constexpr size_t room = VL_COLUMNINFO_QUALIFIED_TABLE_SIZE;
  if (!database.empty())
    std::snprintf(out, room, database.front() == ' ' ? "%.*s:%.*s.%.*s" : "%.*s.%.*s.%.*s",
                  size(database), database.data(), size(owner), owner.data(), size(table),
                  table.data());
  else if (!owner.empty() && owner.front() == ' ')
    std::snprintf(out, room, "%.*s", size(table), table.data());
  else
    std::snprintf(out, room, "%.*s.%.*s", size(owner), owner.data(), size(table), table.data());
}

} // namespace

extern "C" VL_ERROR_CODE VLS_column_info_ok(const VL_COLUMNINFO *column)
{
  return column != nullptr && std::memcmp(column->tag, kLiveTag, sizeof kLiveTag) == 0
             ? 0
             : not_initialized;
}

extern "C" VL_ERROR_CODE VLS_initialize_columninfo(VL_COLUMNINFO *column)
{
  std::memcpy(column->tag, kLiveTag, sizeof kLiveTag);
  return 0;
}

extern "C" VL_ERROR_CODE VL_columninfo_create_API(VL_COLUMNINFO **column)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (column == nullptr)
    return invalid_pointer;
  *column = static_cast<VL_COLUMNINFO *>(std::calloc(1, sizeof(VL_COLUMNINFO)));
  if (*column == nullptr)
    return no_memory;
  return VLS_initialize_columninfo(*column);
}

extern "C" VL_ERROR_CODE VL_columninfo_duplicate_API(const VL_COLUMNINFO *src_columninfo,
                                                     VL_COLUMNINFO *tgt_columninfo)
{
  if (const VL_ERROR_CODE status = usable(src_columninfo); status != 0)
    return status;
  if (const VL_ERROR_CODE status = VLS_column_info_ok(tgt_columninfo); status != 0)
    return status;
  if (src_columninfo != tgt_columninfo)
    std::memcpy(tgt_columninfo, src_columninfo, sizeof(VL_COLUMNINFO));
  return 0;
}

extern "C" void VL_columninfo_free_API(VL_COLUMNINFO *column)
{
  // A record already freed (or never made) is left alone.
  if (VLS_column_info_ok(column) != 0)
    return;
  std::memcpy(column->tag, kFreedTag, sizeof kFreedTag);
  std::free(column);
}

extern "C" int32_t VL_columninfo_allows_nulls_API(const VL_COLUMNINFO *column)
{
  if (VLS_column_info_ok(column) != 0)
    return 0;
  return column->column_flags & VL_COLUMN_FLAG_ALLOWS_NULLS;
}

extern "C" VL_ERROR_CODE VL_columninfo_get_decimal_digits_API(const VL_COLUMNINFO *column,
                                                              int32_t *decimal_digits)
{
  return give(column, decimal_digits, [](const VL_COLUMNINFO &c) { return c.decimal_digits; });
}

extern "C" VL_ERROR_CODE VL_columninfo_get_description_API(const VL_COLUMNINFO *column,
                                                           char *description)
{
  return copy_out(column, description, &VL_COLUMNINFO::description);
}

extern "C" VL_ERROR_CODE VL_columninfo_get_name_API(const VL_COLUMNINFO *column, char *name)
{
  return copy_out(column, name, &VL_COLUMNINFO::column_name);
}

extern "C" VL_ERROR_CODE VL_columninfo_get_object_id_API(const VL_COLUMNINFO *column,
                                                         int32_t *object_id)
{
  return give(column, object_id, [](const VL_COLUMNINFO &c) { return c.object_id; });
}

extern "C" VL_ERROR_CODE VL_columninfo_get_rowid_type_API(const VL_COLUMNINFO *column,
                                                          int32_t *rowid_type)
{
  return give(column, rowid_type, rowid_kind);
}

extern "C" VL_ERROR_CODE VL_columninfo_get_size_API(const VL_COLUMNINFO *column, int32_t *size)
{
  return give(column, size, [](const VL_COLUMNINFO &c) { return c.size; });
}

extern "C" VL_ERROR_CODE VL_columninfo_get_table_name_API(const VL_COLUMNINFO *column,
                                                          char *table_name)
{
  if (const VL_ERROR_CODE status = readable(column, table_name); status != 0)
    return status;
  qualified_table(*column, table_name);
  return 0;
}

extern "C" VL_ERROR_CODE VL_columninfo_get_type_API(const VL_COLUMNINFO *column, int32_t *type)
{
  return give(column, type, [](const VL_COLUMNINFO &c) { return c.vlm_type; });
}

extern "C" VL_ERROR_CODE VL_columninfo_set_allows_nulls_API(VL_COLUMNINFO *column,
                                                            int32_t allows_nulls)
{
  return change(column, true, [&](VL_COLUMNINFO &c) {
    if (allows_nulls != 0)
      c.column_flags |= VL_COLUMN_FLAG_ALLOWS_NULLS;
    else
      c.column_flags &= ~VL_COLUMN_FLAG_ALLOWS_NULLS;
  });
}

extern "C" VL_ERROR_CODE VL_columninfo_set_decimal_digits_API(VL_COLUMNINFO *column,
                                                              int32_t decimal_digits)
{
  return change(column, decimal_digits >= 0,
                [&](VL_COLUMNINFO &c) { c.decimal_digits = decimal_digits; });
}

extern "C" VL_ERROR_CODE VL_columninfo_set_description_API(VL_COLUMNINFO *column,
                                                           const char *description)
{
  if (const VL_ERROR_CODE status = usable(column); status != 0)
    return status;
  if (description == nullptr)
    return invalid_pointer;
  const size_t length = strnlen(description, longest_description + 1);
  if (length > longest_description)
    return invalid_value;
  std::memset(column->description, 0, sizeof column->description);
  std::memcpy(column->description, description, length);
  return 0;
}

extern "C" VL_ERROR_CODE VL_columninfo_set_size_API(VL_COLUMNINFO *column, int32_t size)
{
  return change(column, size >= 0, [&](VL_COLUMNINFO &c) { c.size = size; });
}

extern "C" VL_ERROR_CODE VL_columninfo_set_type_API(VL_COLUMNINFO *column, int32_t type)
{
  return change(column, is_column_type(type), [&](VL_COLUMNINFO &c) { c.vlm_type = type; });
}

extern "C" VL_ERROR_CODE VL_columninfo_get_tdbflag_API(const VL_COLUMNINFO *column,
                                                       unsigned char *tdbflag)
{
  return give(column, tdbflag, tdb_flag);
}

extern "C" int32_t VL_columninfo_has_tdbflag_API(const VL_COLUMNINFO *column)
{
  return usable(column) == 0 && tdb_flag(*column) != 0 ? 1 : 0;
}

extern "C" VL_ERROR_CODE VL_columninfo_set_tdbflag_API(VL_COLUMNINFO *column,
                                                       unsigned char tdbflag)
{
  return change(column, tdbflag <= 1, [&](VL_COLUMNINFO &c) {
    c.column_flags = (c.column_flags & ~VL_COLUMN_FLAG_TDB_MASK) |
                     (static_cast<int32_t>(tdbflag) << VL_COLUMN_FLAG_TDB_SHIFT);
  });
}
