// Connection and stream errors, user transactions and autocommit.
#include "main/svr_funcs.h"

#include "vlm_dbtrans.h"

namespace
{

constexpr VL_ERROR_CODE user_transaction_in_progress = -68;

VL_ERROR_CODE end_transaction(Server_Connection *conn, VL_ERROR_CODE (*end)(DB_INSTANCE *))
{
  conn->in_user_transaction = 0;
  if (conn->read_only)
    return conn->read_only_status;
  const VL_ERROR_CODE status = end(conn->dbms);
  if (status != 0)
    conn->error = DB_instance_get_xerr(conn->dbms);
  return status;
}

} // namespace

extern "C" {

VL_ERROR *get_connection_error(VL_ERROR *out, const Server_Connection *conn)
{
  *out = conn->error;
  return out;
}

VL_ERROR *get_stream_error(VL_ERROR *out, const Server_Stream *stream)
{
  *out = stream->error;
  return out;
}

VL_ERROR_CODE start_transaction(Server_Connection *conn)
{
  if (conn->read_only)
    return conn->read_only_status;
  if (conn->in_user_transaction)
    return user_transaction_in_progress;
  const VL_ERROR_CODE status = DB_trans_user_start(conn->dbms);
  if (status == 0) {
    conn->in_user_transaction = 1;
    return 0;
  }
  conn->in_user_transaction = 0;
  conn->error = DB_instance_get_xerr(conn->dbms);
  return status;
}

VL_ERROR_CODE commit_transaction(Server_Connection *conn)
{
  return end_transaction(conn, DB_trans_user_commit);
}

VL_ERROR_CODE rollback_transaction(Server_Connection *conn)
{
  return end_transaction(conn, DB_trans_user_rollback);
}

VL_ERROR_CODE set_autocommit(Server_Connection *conn, int32_t interval)
{
  if (conn->read_only)
    return conn->read_only_status;
  return DB_trans_set_autocommit(conn->dbms, interval);
}

VL_ERROR_CODE get_autocommit(Server_Connection *conn, int32_t *interval)
{
  return DB_trans_get_autocommit(conn->dbms, interval);
}

} // extern "C"
