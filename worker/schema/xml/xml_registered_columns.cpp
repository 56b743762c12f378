// The column registry kept in step with a table's XML columns.
#include <cstdlib>

#include "schema/registry.h"
#include "schema/schema_errors.h"
#include "schema/xml/xml_steps.h"
#include "vlm_dbcolumn_registry.h"

namespace xml
{

VL_ERROR_CODE register_xml_column(Server_Connection *conn, const VL_REGINFO &registration,
                                  const char *column)
{
  if (VL_ERROR_CODE status = DB_registered_column_mark_xml(conn->dbms, &registration, column);
      status != 0) {
    schema_copy_dbms_error(conn);
    return status;
  }
  // This connection's rows go now: the shared stamp counts whole seconds,
  // so a change within the second of the last read would not show.
  if (Registration_Cache_Entry *entry = registry_entry_find(conn->registry, registration.reg_id)) {
    std::free(entry->columns);
    entry->columns = nullptr;
    entry->column_count = 0;
    entry->valid &= ~REGISTRY_COLUMNS_VALID;
  }
  return registration_touch(conn->registry, registration.reg_id);
}

} // namespace xml
