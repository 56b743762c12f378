// The retry of a set-up after a change of the registrations.
#include "main/handlers/registration_retry.h"

#include "vlm_smserver_refresh.h"

namespace sv
{

namespace
{

constexpr VL_ERROR_CODE kNoSuchColumn = -38;
constexpr VL_ERROR_CODE kDatabaseError = -51;
constexpr int32_t kInvalidIdentifier = 904;

} // namespace

bool missed_a_column(const Server_Connection *conn, const Server_Stream *stream,
                     VL_ERROR_CODE status)
{
  if (status == kNoSuchColumn)
    return true;
  if (status != kDatabaseError)
    return false;
  return (stream != nullptr && stream->error.ext_error == kInvalidIdentifier) ||
         conn->error.ext_error == kInvalidIdentifier;
}

bool registrations_changed(Server_Connection *conn)
{
  return conn->sm_server != nullptr && SM_registration_refresh_now(conn->sm_server) != 0;
}

} // namespace sv
