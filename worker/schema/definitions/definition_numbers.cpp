// Numbers of new layers, registrations and raster columns from the server
// cache.
#include "schema/definitions/hub_definitions.h"

extern "C" {

int32_t Hub_Layer_Obtain_Number(Server_Connection *conn)
{
  return static_cast<int32_t>(SM_shared_info(conn->sm_server, SM_INFO_NEXT_LAYER_ID));
}

int32_t Hub_Registry_Obtain_Number(Server_Connection *conn)
{
  return static_cast<int32_t>(SM_shared_info(conn->sm_server, SM_INFO_NEXT_REGISTRATION_ID));
}

int32_t Hub_RasterColumn_Obtain_Number(Server_Connection *conn)
{
  return static_cast<int32_t>(SM_shared_info(conn->sm_server, SM_INFO_NEXT_RASTERCOLUMN_ID));
}

VL_ERROR_CODE Hub_Layer_Release_Number(Server_Connection *conn, int32_t layer_id)
{
  return SM_return_layer_id(conn->sm_server, layer_id);
}

VL_ERROR_CODE Hub_Registry_Release_Number(Server_Connection *conn, int32_t registration_id)
{
  return SM_return_registration_id(conn->sm_server, registration_id);
}

VL_ERROR_CODE Hub_RasterColumn_Release_Number(Server_Connection *conn, int32_t rastercolumn_id)
{
  return SM_return_rastercolumn_id(conn->sm_server, rastercolumn_id);
}

} // extern "C"
