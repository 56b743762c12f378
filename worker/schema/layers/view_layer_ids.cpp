#include "schema/layers/view_layer_ids.h"

#include <cstdlib>

#include "schema/schema_errors.h"
#include "vlm_dblayers.h"

VL_ERROR_CODE view_layer_collect_ids(Server_Connection *conn, int32_t layer_id, int32_t *count,
                                     int32_t **ids)
{
  *count = 0;
  *ids = nullptr;
  // Each look-up appends the views of one layer; the list grows behind
  // the walk until a level adds none.
  VL_ERROR_CODE status = DB_view_layer_get_ids(conn->dbms, layer_id, count, ids);
  for (int32_t next = 0; status == 0 && next < *count; ++next)
    status = DB_view_layer_get_ids(conn->dbms, (*ids)[next], count, ids);
  if (status != 0) {
    schema_copy_dbms_error(conn);
    std::free(*ids);
    *ids = nullptr;
    *count = 0;
  }
  return status;
}
