// LONG RAW values of client SQL read piece by piece: each piece the fetch
// asks for goes to its column's buffer behind the bytes already read, the
// buffer grown by a piece's room whenever it is full.
#include <algorithm>
#include <cstdlib>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "query/attribute_arrays/attribute_arrays.h"
#include "query/query_fetch.h"

namespace
{

constexpr int32_t kPieceWanted = 99;

int32_t piece_failure(DB_STREAM *stream, DB_SDA *sda)
{
  const DB_ORA_ERROR error = db_sda_oci_error(sda);
  VLS_print_vlmerr(stream->instance->log, 0, "db_array_fetch_attrs OCI Fetch blob Error (%d)\n",
                   error.code);
  db_stream_err(stream, error);
  db_sda_free(sda);
  return -51;
}

// The next LONG RAW column after `column`; -1 when none is left.
int16_t next_long_column(const DB_QUERY_FETCH *fetch, int16_t column)
{
  for (int16_t i = static_cast<int16_t>(column + 1); i < fetch->attribute_columns; ++i) {
    if (fetch->fetch_types[i] == SQLT_LBI)
      return i;
  }
  return -1;
}

// Room for `bytes` in the column's buffer. 0 or -12.
int32_t make_room(DB_QUERY_FETCH *fetch, int16_t column, int64_t bytes)
{
  int32_t &capacity = fetch->long_capacities[column];
  if (bytes <= capacity)
    return 0;
  if (bytes > INT32_MAX)
    return -12;
  void *grown = std::realloc(fetch->values[column], static_cast<size_t>(bytes));
  if (!grown)
    return -12;
  fetch->values[column] = grown;
  capacity = static_cast<int32_t>(bytes);
  return 0;
}

} // namespace

int32_t db_fetch_long_pieces(DB_STREAM *stream, int32_t status)
{
  DB_QUERY_FETCH *fetch = stream->query_fetch;
  DB_SDA *sda = &stream->attribute;
  int16_t column = -1;
  int64_t room = 0;
  while (status == kPieceWanted) {
    void *handle = nullptr;
    ub4 type = 0, iteration = 0, index = 0;
    ub1 direction = 0, piece = 0;
    if (OCIStmtGetPieceInfo(sda->stmt, sda->err, &handle, &type, &direction, &iteration, &index,
                            &piece) != OCI_SUCCESS)
      return piece_failure(stream, sda);
    if (piece == OCI_FIRST_PIECE || column < 0) {
      if ((column = next_long_column(fetch, column)) < 0)
        return piece_failure(stream, sda);
      fetch->long_lengths[column] = 0;
      room = DB_LONG_PIECE_SIZE;
    } else {
      room += DB_LONG_PIECE_SIZE;
    }
    int32_t &read = fetch->long_lengths[column];
    if (make_room(fetch, column, std::max<int64_t>(room, int64_t{read} + DB_LONG_PIECE_SIZE)) != 0)
      return -12;
    ub4 length = DB_LONG_PIECE_SIZE;
    sb2 indicator = 0;
    ub2 code = 0;
    if (OCIStmtSetPieceInfo(handle, type, sda->err,
                            static_cast<uint8_t *>(fetch->values[column]) + read, &length, piece,
                            &indicator, &code) != OCI_SUCCESS)
      return piece_failure(stream, sda);
    status = db_sda_fetch(sda, 1);
    if (status != 0 && status != kPieceWanted)
      return piece_failure(stream, sda);
    read += static_cast<int32_t>(length);
    fetch->indicators[column][0] = indicator;
  }
  return status;
}
