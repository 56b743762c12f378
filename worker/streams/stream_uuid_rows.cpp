// Rows of a registered table found by the values of a UUID column, through
// the DBMS layer.
#include "logfiles/rows_by_uuid.h"
#include "main/server_connection.h"
#include "schema/registry.h"
#include "streams/stream_setups.h"

static_assert(SV_UUID_TEXT_SIZE + 1 == DB_UUID_STRIDE,
              "UUID texts travel as the DBMS layer reads them");

extern "C" VL_ERROR_CODE query_rowid_by_uuid(Server_Stream *stream, const char *table,
                                             const char *column, const char *uuids, int32_t count,
                                             uint32_t *not_found, VL_LOGINFO *loginfo)
{
  VL_REGINFO registration{};
  const VL_ERROR_CODE status =
      registration_get_by_name(stream->connection->registry, table, &registration);
  if (status != 0)
    return status;
  stream_copy_registration(stream, &registration);
  return DB_stream_query_rowid_by_uuid(stream->dbms_stream, &registration, table, column, uuids,
                                       count, not_found, loginfo);
}
