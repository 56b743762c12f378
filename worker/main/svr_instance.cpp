#include "main/svr_instance.h"

#include <cstring>

#include "schema/server_callbacks.h"
#include "vlm_dbsetup.h"
#include "vlm_dbtrans.h"

extern "C" {

VL_ERROR_CODE open_instance(Server_Connection *conn, const char *user, const char *password,
                            const char *database, const char *service)
{
  const char *separator = std::strchr(database, ';');
  conn->code_page.convert = separator ? 1 : 0;

  DB_INSTANCE_INIT init{};
  server_callbacks_fill(&init, conn);
  init.codepage = &conn->code_page;
  init.start_parameter = const_cast<char *>(service);

  CODEPAGE_INFO native{};
  CODEPAGE_get(&native, 1);
  if (separator) {
    CODEPAGE_svrcpginit(separator + 1, native, SV_DBMS_KIND, &conn->code_page);
  } else {
    conn->code_page.native = native;
    std::memset(&conn->code_page.client, 0, sizeof conn->code_page.client);
  }

  VL_ERROR_CODE status =
      DB_instance_open(conn->direct_connection ? nullptr : conn->instance_name, database, user,
                       password, &init, conn->direct_connection, &conn->dbms, &conn->error_log);
  if (status != 0) {
    VLS_print_vlmerr(&conn->error_log, 0, "CAN'T OPEN INSTANCE: %s.\n", conn->instance_name);
    if (conn->dbms)
      conn->error = DB_instance_get_xerr(conn->dbms);
    return status;
  }
  conn->instance_open = 1;
  // The keyword file transfers read and write in the etc folder of the
  // home this worker serves; VLMHOME stays the plug-ins' own.
  status = DB_instance_set_keyword_file_home(conn->dbms, conn->home_path);
  if (status != 0) {
    VLS_print_vlmerr(&conn->error_log, 0, "HOME PATH TOO LONG (%d)\n", status);
    return status;
  }
  if (!conn->user_name[0])
    std::strcpy(conn->user_name, "admin");
  status = DB_trans_def_start(conn->dbms);
  if (status != 0) {
    VLS_print_vlmerr(&conn->error_log, 0, "CAN'T START DEFAULT TRANS (%d)\n", status);
    conn->error = DB_instance_get_xerr(conn->dbms);
  }
  return status;
}

VL_ERROR_CODE init_shared_memory(Server_Connection *conn, const char *client_os,
                                 const char *client_machine)
{
  VL_ERROR_CODE status =
      SM_server_open(conn->dbms, conn->instance_name, 0, conn->direct_connection, conn->read_only,
                     conn->tlm_interval, 0, &conn->sm_server, &conn->error_log);
  if (status != 0) {
    VLS_print_vlmerr(&conn->error_log, 0, "Couldn't initialize shared memory, error = %d.\n",
                     status);
    return -1;
  }
  conn->vlm_id = static_cast<int32_t>(SM_shared_info(conn->sm_server, SM_INFO_CONNECTION_ID));
  status = SM_pinfo_add(conn->sm_server, conn->vlm_id, client_os, client_machine,
                        conn->wire_encoding, conn->direct_connection);
  if (status != 0) {
    VLS_print_vlmerr(&conn->error_log, 0, "Cannot Add Proc Info Record\n");
    return status;
  }
  conn->pinfo = SM_pinfo_find(conn->sm_server, conn->vlm_id);
  if (!conn->pinfo) {
    VLS_print_vlmerr(&conn->error_log, 0, "Cannot Find Proc Info Record\n");
    return -1;
  }
  conn->error_log.connection_id = conn->vlm_id;
  return 0;
}

} // extern "C"
