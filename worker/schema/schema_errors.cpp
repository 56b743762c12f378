#include "schema/schema_errors.h"

void schema_copy_dbms_error(Server_Connection *conn)
{
  if (conn->dbms)
    conn->error = DB_instance_get_xerr(conn->dbms);
}

int schema_user_is_admin(Server_Connection *conn)
{
  char user[SV_NAME_SIZE] = "";
  if (DB_instance_get_current_user(conn->dbms, user) != 0)
    return 0;
  return DB_instance_user_is_vlm_admin(conn->dbms, user);
}
