// The administrative, current and default database names of a
// connection.
#include "connection/database/database_names.h"
#include "vlm_connection_api.h"
#include "vlm_database_api.h"
#include "vlm_dbms_names.h"
#include "vlm_fetch_api.h"
#include "vlm_query_api.h"
#include "vlm_request.h"
#include "vlm_row.h"
#include "vlm_stream_api.h"

#include <cstring>

namespace
{

constexpr VL_ERROR_CODE value_too_large = -41;
constexpr VL_ERROR_CODE null_pointer = -65;
constexpr int32_t sqlserver_default_vlm = 90000; // releases up to this one
constexpr int32_t sqlserver_before_81 = 80999;   // releases up to this one

enum Which { admin = 1, current = 2, default_name = 3 };

void copy_name(char *target, const char *name)
{
  std::strncpy(target, name, VL_CONNECTION_DATABASE_SIZE - 1);
  target[VL_CONNECTION_DATABASE_SIZE - 1] = '\0';
}

// The current database of an old SQL Server worker, asked with a query.
VL_ERROR_CODE pre81_database(VL_CONNECTION *connection, char *buffer)
{
  VL_STREAM *stream = nullptr;
  if (const VL_ERROR_CODE status = VL_stream_create(connection, &stream); status != 0)
    return status;
  // The column may be wider than the connection's name: read it whole,
  // then cut it to the caller's buffer.
  char name[VLS_ROW_STRING_ROOM] = "";
  VL_ERROR_CODE status = VL_stream_prepare_sql(stream, "SELECT db_name()");
  if (status == 0)
    status = VL_stream_execute(stream);
  if (status == 0)
    status = VL_stream_fetch(stream);
  if (status == 0 && stream->row.num_columns > 0 &&
      stream->row.columns[0].size >= static_cast<int32_t>(sizeof name))
    status = value_too_large;
  if (status == 0)
    status = VL_stream_get_string(stream, 1, name);
  if (status != 0)
    VL_stream_get_ext_error(stream, &connection->error);
  VL_stream_free(stream);
  if (status == 0)
    copy_name(buffer, name);
  return status;
}

VL_ERROR_CODE get_database(VL_CONNECTION *connection, Which which, char *buffer)
{
  if (buffer == nullptr)
    return null_pointer;
  buffer[0] = '\0';
  const int32_t dbms = VLS_dbms_id_of_release(&connection->release);
  if (dbms == VLS_DBMS_ORACLE)
    return 0;
  const int32_t release = connection->release.release;
  if (dbms == VLS_DBMS_SQLSERVER && which == default_name && release <= sqlserver_default_vlm) {
    copy_name(buffer, "vlm");
    return 0;
  }
  if (dbms == VLS_DBMS_SQLSERVER && release <= sqlserver_before_81 && which != default_name) {
    if (which == admin) {
      copy_name(buffer, "vlm");
      return 0;
    }
    return pre81_database(connection, buffer);
  }
  if (connection->database[0] == '\0') {
    int32_t count = 0;
    char **names = nullptr;
    const VL_ERROR_CODE status = database::read_list(connection, dbms, &count, &names);
    VL_database_free_list_API(count, names);
    if (status != 0)
      return status;
  }
  const char *name = which == admin     ? connection->admin_database
                     : which == current ? connection->database
                                        : connection->default_database;
  copy_name(buffer, name);
  return 0;
}

VL_ERROR_CODE name_request(VL_CONNECTION *handle, Which which, char *buffer)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  VLS_clear_connection_error(handle);
  return VLS_connection_return(handle, get_database(handle, which, buffer), 1);
}

} // namespace

extern "C" VL_ERROR_CODE VL_connection_get_admin_database_API(VL_CONNECTION *handle,
                                                              char *admin_database)
{
  return name_request(handle, admin, admin_database);
}

extern "C" VL_ERROR_CODE VL_connection_get_database_API(VL_CONNECTION *handle, char *database)
{
  return name_request(handle, current, database);
}

extern "C" VL_ERROR_CODE VL_connection_get_default_database_API(VL_CONNECTION *handle,
                                                                char *default_database)
{
  return name_request(handle, default_name, default_database);
}
