// Statements a test runs as the client, through a stream's PrepareSql
// under the test login, and the schema the tables it makes land in.
#pragma once

#include <string>

#include "hub_fixture.h"
#include "vlm_column_values_api.h"
#include "vlm_query_api.h"
#include "vlm_stream_api.h"
#include "vlm_write_api.h"

namespace stream_test
{

// One row of `id` in the ID column of `table`, on a stream of its own: 0,
// or the failing step's status.
inline VL_ERROR_CODE insert_id(VL_CONNECTION *conn, const char *table, int32_t id)
{
  VL_STREAM *stream = nullptr;
  VL_ERROR_CODE status = VL_stream_create(conn, &stream);
  char column[] = "ID";
  char *columns[] = {column};
  if (status == 0)
    status = VL_stream_insert_table(stream, table, 1, columns);
  if (status == 0)
    status = VL_stream_set_integer(stream, 1, &id);
  if (status == 0)
    status = VL_stream_execute(stream);
  if (stream != nullptr)
    VL_stream_free(stream);
  return status;
}

// One statement without result columns on a stream of its own: 0, or the
// failing step's status (-1 when the statement has result columns).
inline VL_ERROR_CODE client_statement(VL_CONNECTION *conn, const std::string &sql)
{
  VL_STREAM *stream = nullptr;
  VL_ERROR_CODE status = VL_stream_create(conn, &stream);
  if (status == 0)
    status = VL_stream_prepare_sql(stream, sql.c_str());
  int16_t columns = -1;
  if (status == 0)
    status = VL_stream_num_result_columns(stream, &columns) == -112 && columns == 0 ? 0 : -1;
  if (status == 0)
    status = VL_stream_execute(stream);
  VL_stream_free(stream);
  return status;
}

// The qualified name of the client's table `table` (lower case).
inline std::string client_table(const std::string &table)
{
  return worker_test::worker_database->superuser(
      "SELECT table_schema || '.' || table_name FROM information_schema.tables WHERE "
      "table_name = '" +
      table + "'");
}

} // namespace stream_test
