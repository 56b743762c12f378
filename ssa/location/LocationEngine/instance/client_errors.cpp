// Failed client-library calls reported to the engine's log.
#include "instance/status_table.h"

#include "le_instance.h"
#include "vlm_connection_api.h"

#include <cstring>

namespace
{

// The status of a database error, which carries the database's messages.
constexpr int32_t DATABASE_ERROR = -51;

// Logs the database's messages of an extended error record.
void log_database_error(const VL_ERROR &error)
{
  if (error.err_msg1[0] == '\0' && error.err_msg2[0] == '\0') {
    _Error("DBMS error (%d)\n", error.ext_error);
    return;
  }
  for (const char *text : {error.err_msg1, error.err_msg2})
    if (text[0] != '\0')
      _Error("%s\n", text);
}

template <typename Handle>
void print_with_database_error(Handle *handle, int32_t status, const char *label,
                               VL_ERROR_CODE (*get_ext_error)(Handle *, VL_ERROR *))
{
  print_error(status, label);
  if (status != DATABASE_ERROR)
    return;
  VL_ERROR error;
  memset(&error, 0, sizeof error);
  if (get_ext_error(handle, &error) == 0)
    log_database_error(error);
}

} // namespace

extern "C" void print_error(int32_t status, const char *label)
{
  char text[VL_ERROR_MSG1_SIZE] = "";
  if (VL_error_get_string(status, text) != 0)
    snprintf(text, sizeof text, "%s", "invalid or custom error");
  _Error("Error: %s (%d).\n", text, status);
  _Error("%s\n", label != nullptr ? label : "");
}

extern "C" void print_stream_error(VL_STREAM *stream, int32_t status, const char *label)
{
  print_with_database_error(stream, status, label, VL_stream_get_ext_error);
}

extern "C" void print_conn_error(VL_CONNECTION *connection, int32_t status, const char *label)
{
  print_with_database_error(connection, status, label, VL_connection_get_ext_error);
}

extern "C" int32_t LE_check_error(VL_CONNECTION *connection, VL_STREAM *stream, int32_t status,
                                  const char *label)
{
  if (status == 0)
    return 0;
  if (const char *text = le::status_message(status); text != nullptr)
    _Error("%s\n", le::fill_message(text, "").c_str());
  else if (stream != nullptr)
    print_stream_error(stream, status, label);
  else if (connection != nullptr)
    print_conn_error(connection, status, label);
  else
    print_error(status, label);
  return status;
}
