// The column registry rows of a table whose XML columns changed: an XML
// column made is registered as one, with its flag; a removed one loses its
// row.
#include <cstdio>
#include <cstdlib>

#include "versions/registry/column_registry.h"
#include "vlm_dbcolumn_registry.h"
#include "vlm_dbnames.h"
#include "vlm_row.h"

extern "C" VL_ERROR_CODE DB_registered_column_mark_xml(DB_INSTANCE *instance,
                                                       const VL_REGINFO *registration,
                                                       const char *xml_column)
{
  if (!instance || !registration)
    return -65;
  char table[DB_QUALIFIED_NAME_SIZE];
  DB_table_make_name(registration->owner, registration->table_name, table);
  // The registry itself, not a connection's copy of it: the copy was taken
  // before the column changed.
  VL_COLUMNINFO *rows = nullptr;
  int16_t count = 0;
  int32_t status = db_column_registry_read(instance, table, &rows, &count);
  if (status != 0 && status != -220)
    return status;
  VL_COLUMN_DEF definition{};
  if (xml_column) {
    std::snprintf(definition.column_name, sizeof definition.column_name, "%s", xml_column);
    definition.vlm_type = VL_XML_TYPE;
  }
  int32_t changed = 0;
  VL_COLUMN_DEF *described = nullptr;
  int16_t described_count = 0;
  status = db_registered_columns_sync(instance, registration, xml_column ? &definition : nullptr,
                                      table, rows, count, &changed, &described, &described_count);
  std::free(rows);
  std::free(described);
  return status;
}
