// The layers' change stamp as the database holds it: every definition
// write moves it on, two in one second included, and it is read afresh
// for each asker rather than through the cache's refresh interval.
#include <cstdlib>

#include "schema/layers.h"
#include "vlm_dbtable_info.h"
#include "vlm_smserver.h"

extern "C" time_t layers_change_stamp(Server_Connection *conn)
{
  // Without flagging nothing is stamped: the cache answers the present.
  if (std::getenv("VLMNOFLAGGING"))
    return SM_layer_get_time_last_modified(conn->sm_server);
  int32_t stamps[DB_TLM_COUNT] = {};
  if (DBS_table_time_last_modified_get(conn->dbms, stamps) != 0)
    return SM_layer_get_time_last_modified(conn->sm_server);
  return stamps[DB_TLM_LAYERS];
}
