// Connection services: the error record, status texts, application ids,
// databases, the DBMS identity, the server configuration and the DBTUNE
// file transfers.
#include "schema/connection_services.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "schema/message_texts.h"
#include "schema/schema_errors.h"
#include "vlm_connection_info.h"
#include "vlm_dbms.h"
#include "vlm_dbsetup.h"
#include "vlm_dbserver_config.h"
#include "vlm_dbtrans.h"

namespace
{

constexpr VL_ERROR_CODE kInsufficientPermissions = -25;
constexpr VL_ERROR_CODE kRestrictedToApplication = -289;

// The DBMS layer's answer, with its extended error kept on a failure.
VL_ERROR_CODE kept(Server_Connection *conn, VL_ERROR_CODE status)
{
  if (status != 0)
    schema_copy_dbms_error(conn);
  return status;
}

// The text (read to its terminator or `text_size`) cut to the field.
void copy_field(char *field, size_t size, const char *text, size_t text_size = SIZE_MAX)
{
  const size_t length = std::min(strnlen(text, text_size), size - 1);
  std::memcpy(field, text, length);
  field[length] = '\0';
}

} // namespace

extern "C" {

void clear_connection_error(Server_Connection *conn)
{
  conn->error = VL_ERROR{};
}

VL_ERROR_CODE get_connection_error_string(Server_Connection *conn, int32_t code, char *text)
{
  return SV_message_text(conn->messages, code, text, SV_ERROR_TEXT_SIZE);
}

VL_ERROR_CODE database_list(Server_Connection *conn, int32_t *count, char ***names)
{
  *count = 0;
  *names = nullptr;
  return kept(conn, DB_database_list(conn->dbms, names, count));
}

void database_free_list(int32_t count, char **names)
{
  if (!names)
    return;
  for (int32_t i = 0; i < count; ++i)
    std::free(names[i]);
  std::free(names);
}

VL_ERROR_CODE database_use(Server_Connection *conn, const char *database)
{
  return kept(conn, DB_database_use(conn->dbms, database));
}

VL_ERROR_CODE application_ids_set(Server_Connection *conn, int32_t *ids, int32_t count)
{
  std::free(conn->application_ids);
  conn->application_ids = count > 0 ? ids : nullptr;
  conn->application_id_count = count > 0 ? count : 0;
  if (count <= 0)
    std::free(ids);
  return 0;
}

VL_ERROR_CODE operation_restricted(const Server_Connection *conn, const VL_REGINFO *registration,
                                   int32_t restriction)
{
  if ((registration->flags & restriction) == 0)
    return 0;
  const int32_t *first = conn->application_ids;
  const int32_t *last = first ? first + conn->application_id_count : first;
  return std::find(first, last, VLS_accepted_application_id()) == last ? kRestrictedToApplication : 0;
}

VL_ERROR_CODE get_dbms_info(int32_t *dbms_id, int32_t *properties)
{
  *dbms_id = DB_dbms_get_id();
  *properties = DB_dbms_get_properties();
  return 0;
}

VL_ERROR_CODE server_config_get_info(Server_Connection *conn, VL_SERVERINFO *info)
{
  const VL_ERROR_CODE status = kept(conn, DB_server_config_read(conn->dbms, 0, info));
  if (status != 0)
    VLS_print_vlmerr(&conn->error_log, 0, "Error: Reading data from \"SERVER_CONFIG\" table (%d).\n",
                     status);
  return status;
}

VL_ERROR_CODE server_config_alter(Server_Connection *conn, VL_SERVERINFO *info,
                                  SV_CONFIG_ERROR *error)
{
  *error = SV_CONFIG_ERROR{};
  if (!schema_user_is_admin(conn))
    return kInsufficientPermissions;
  VL_ERROR_CODE status = DB_trans_updt_start(conn->dbms);
  VL_SVRCONFIG_PROPERTY failed{};
  if (status == 0) {
    status = DB_instance_load_svr_config_table(conn->dbms, info, &failed);
    const VL_ERROR_CODE ended =
        status == 0 ? DB_trans_updt_commit(conn->dbms) : DB_trans_updt_rollback(conn->dbms);
    if (status == 0)
      status = ended;
  }
  if (status == 0)
    return 0;
  schema_copy_dbms_error(conn);
  copy_field(error->parameter_name, sizeof error->parameter_name, failed.prop_name);
  copy_field(error->message, sizeof error->message, failed.char_prop_value);
  error->code = failed.num_prop_value;
  VLS_print_vlmerr(&conn->error_log, 0, "Error: Inserting data to SERVER_CONFIG Table (%d).\n",
                   status);
  return status;
}

// The file name is checked by the DBMS layer: a plain name in the home
// folder's etc.
VL_ERROR_CODE import_dbtune(Server_Connection *conn, const char *file, SV_DBTUNE_ERROR *error)
{
  *error = SV_DBTUNE_ERROR{};
  if (!schema_user_is_admin(conn))
    return kInsufficientPermissions;
  DB_DBTUNE_ROW failed{};
  const VL_ERROR_CODE status = DB_instance_import_dbtune(conn->dbms, file, &failed);
  if (status == 0)
    return 0;
  schema_copy_dbms_error(conn);
  copy_field(error->keyword, sizeof error->keyword, failed.keyword, sizeof failed.keyword);
  copy_field(error->parameter_name, sizeof error->parameter_name, failed.parameter_name,
             sizeof failed.parameter_name);
  copy_field(error->config_string, sizeof error->config_string, failed.config_string,
             sizeof failed.config_string);
  VLS_print_vlmerr(&conn->error_log, 0,
                   "Error: Importing data from \"%s\" file to DBTUNE Table (%d)\n",
                   file ? file : "", status);
  return status;
}

// Writing a file on the server is the administrator's alone.
VL_ERROR_CODE export_dbtune(Server_Connection *conn, const char *file)
{
  if (!schema_user_is_admin(conn))
    return kInsufficientPermissions;
  const VL_ERROR_CODE status = DB_instance_export_dbtune(conn->dbms, file);
  if (status == 0)
    return 0;
  schema_copy_dbms_error(conn);
  VLS_print_vlmerr(&conn->error_log, 0,
                   "Error: Exporting data from DBTUNE Table to \"%s\" file (%d)\n",
                   file ? file : "", status);
  return status;
}

} // extern "C"
