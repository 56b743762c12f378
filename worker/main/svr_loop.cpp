// The request loop.
#include <cstdio>

#include "main/svr_loop.h"
#include "vlm_dbtrans.h"

extern "C" void SV_abort_connection(Server_Connection *conn, int32_t status)
{
  if (conn->instance_open && conn->dbms) {
    if (conn->in_user_transaction)
      DB_trans_user_rollback(conn->dbms);
    else
      DB_trans_updt_rollback(conn->dbms);
  }
  stop_engine(conn);
  SV_exit(status);
}

extern "C" void SV_request_loop(Server_Connection *conn)
{
  for (;;) {
    int32_t code = 0;
    if (SV_get_command(conn, &code) != 0)
      SV_abort_connection(conn, 8);
    conn->command = code;
    if (code < 0 || code >= SV_COMMAND_COUNT) {
      VLS_print_vlmerr(&conn->error_log, 0,
                       "Unrecognized command code %d!  Probable client-server mismatch.\n", code);
      SV_abort_connection(conn, 9);
    }
    if (conn->pinfo && conn->sm_server) {
      conn->pinfo->opcount++;
      SM_pinfo_update(conn->sm_server, conn->pinfo);
    }
    com_func[code](conn);
    // A buffered reply (XDR records above all) goes out before the next read.
    CH_flush(conn->channel);
    std::fflush(stderr);
    std::fflush(stdout);
    // What follows a request that could not be read whole is no request.
    if (conn->request_cut_short) {
      VLS_print_vlmerr(&conn->error_log, 0,
                       "Request %d could not be read whole; closing the connection.\n", code);
      SV_abort_connection(conn, 10);
    }
  }
}
