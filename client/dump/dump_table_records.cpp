// Dumps of registered columns, metadata rows, column definitions and
// locators.
#include "dump/dump_lines.h"
#include "vlm_table_records.h"

#include <string>

namespace
{

using vlm::dump::Lines;
using vlm::dump::list_separated;

constexpr int32_t rowid_kind_mask = 3;
constexpr int32_t nulls_allowed = 0x4;

const char *locator_type_name(int32_t type)
{
  static constexpr const char *names[] = {"VL_LOCATOR_TEMPLATE", "VL_LOCATOR_VALIDATED",
                                          "VL_LOCATOR_DEFINED"};
  return type >= 0 && type < 3 ? names[type] : "UNKNOWN";
}

void list_column(const Lines &out, const VL_COLUMNINFO &column)
{
  out.quoted("DataBaseName:", column.database);
  out.quoted("Owner:", column.owner);
  out.quoted("TableName:", column.table_name);
  out.quoted("ColumnName:", column.column_name);
  out.text("VlmType:", VLS_get_col_type_str(column.vlm_type));
  out.number("Size:", column.size);
  out.number("DecimalDigits:", column.decimal_digits);
  const int32_t rowid_kind = column.column_flags & rowid_kind_mask;
  if (rowid_kind == 1 || rowid_kind == 2)
    out.text("RowIdType:", rowid_kind == 1 ? "VLM Maintained " : "User Maintained ");
  out.text("AllowsNulls:", (column.column_flags & nulls_allowed) ? "Yes " : "No ");
  if (const int32_t tdb_flags = (column.column_flags >> 8) & 0xFF; tdb_flags != 0)
    out.text("TDBFlags:", (std::to_string(tdb_flags) + " ").c_str());
  out.text("Description:", column.description);
}

void list_metadata(const Lines &out, const VL_METADATAINFO &record)
{
  out.number("Record ID:", record.record_id);
  out.quoted("ObjectName:", record.object_name);
  out.quoted("ObjectOwner:", record.object_owner);
  out.number("ObjectType:", record.object_type);
  out.quoted("ClassName:", record.class_name);
  out.quoted("Property:", record.property);
  out.quoted("Value:", record.value);
  out.quoted("Description:", record.description);
  out.time("Date modified:", record.date_modified);
}

void list_locator(const Lines &out, const VL_LOCATORINFO &locator)
{
  FILE *stream = out.stream();
  out.number("Locator ID:", locator.locator_id);
  out.quoted("Name:", locator.name);
  out.quoted("Owner:", locator.owner);
  fprintf(stream, "%sCategory           %s\n", out.prefix(), VLS_sstr(locator.category));
  out.text("type:", locator_type_name(locator.type));
  out.quoted("Description:", locator.description);
  fprintf(stream, "%snum_properties:    %d\n\n", out.prefix(), locator.num_properties);
  for (int32_t i = 0; i < locator.num_properties; ++i) {
    out.quoted("Properties:",
               locator.property_names != nullptr ? locator.property_names[i] : nullptr);
    fprintf(stream, "%sValues:            %s\n\n", out.prefix(),
            VLS_sstr(locator.property_values != nullptr ? locator.property_values[i] : nullptr));
  }
}

} // namespace

extern "C" void VL_list_registered_column_list(FILE *stream, const VL_COLUMNINFO *columns,
                                               int32_t count, const char *prefix)
{
  list_separated(Lines(stream, prefix, 18), columns, count, list_column);
}

extern "C" void VL_list_metadata_list(FILE *stream, const VL_METADATAINFO *records, int32_t count,
                                      const char *prefix)
{
  list_separated(Lines(stream, prefix, 18), records, count, list_metadata);
}

extern "C" void VL_list_locator_list(FILE *stream, const VL_LOCATORINFO *locators, int32_t count,
                                     const char *prefix)
{
  list_separated(Lines(stream, prefix, 19), locators, count, list_locator);
}

extern "C" void VL_list_column_def(FILE *stream, const VL_COLUMN_DEF *column, const char *prefix)
{
  if (column == nullptr)
    return;
  fprintf(stream, "%s%-32.32s %-11s%6d%4d  %8s  %s\n", prefix != nullptr ? prefix : "",
          column->column_name, VLS_get_col_type_str(column->vlm_type), column->size,
          column->decimal_digits, column->nulls_allowed != 0 ? "NULL" : "NOT NULL",
          VLS_get_rowid_type_str(column->row_id_type));
}

extern "C" void VL_list_column_defs(FILE *stream, int32_t count, const VL_COLUMN_DEF *columns,
                                    const char *prefix)
{
  vlm::dump::list_table(stream, prefix,
                        "Name                                 Type    Width nDec  NULL?   RowID",
                        "-------------------------------- ----------- ----- ---- -------- -----",
                        columns, count, VL_list_column_def);
}
