// Feeds a worker's answers to the client's database, transaction and row
// write requests: the database list (28) and the names kept from it, the
// autocommit interval (248), a new stream (44), an insert's set-up (59)
// with its column description, the write mode (67), a
// row-id range (83), a row sent at once (60), buffered rows flushed (68)
// and a commit (21). Byte 0: bit 0 XDR, bit 1 raw. Raw, the rest is what
// the worker sends, bytes as they come; otherwise the rest gives the
// answers' fields (list status, count and up to eight names up to a zero,
// autocommit status and interval, stream id and four sizes, set-up status
// and registration id, up to two further column types after a system row
// id and an integer with a mask per shape column, write mode
// status, range status, next id and count, row status, flush status and
// final status, commit status), written with the channel's writers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "gk_coordref.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_connection_api.h"
#include "vlm_database_api.h"
#include "vlm_query_api.h"
#include "vlm_stream_api.h"
#include "vlm_write_api.h"
#include "worker_link.h"

namespace
{

// The insert set-up's status, registration id and column description.
void write_set_up(CHANLSYS *worker, fuzzlink::Fields &fields)
{
  const uint8_t status = fields.byte();
  CH_write_long(worker, status < 16 ? -static_cast<int32_t>(status) : 0);
  CH_write_long(worker, fields.integer());
  VL_COLUMN_DEF columns[4] = {};
  int16_t count = 2;
  columns[0].vlm_type = VL_INT32_TYPE;
  columns[0].row_id_type = 1;
  columns[1].vlm_type = VL_INT32_TYPE;
  columns[1].row_id_type = 3;
  for (int16_t extra = fields.byte() % 3; extra > 0; --extra, ++count) {
    columns[count].vlm_type = 1 + fields.byte() % 15;
    columns[count].size = fields.byte();
    columns[count].row_id_type = 3;
  }
  CH_write_column_def(worker, count, columns);
  for (int16_t i = 0; i < count; ++i)
    if (columns[i].vlm_type == VL_RASTER_TYPE) {
      CH_write_long(worker, fields.integer());
      break;
    }
  for (int16_t i = 0; i < count; ++i) {
    if (columns[i].vlm_type != VL_SHAPE_TYPE)
      continue;
    CH_write_long(worker, fields.integer());
    VL_COORDREF *coordref = nullptr;
    if (GkCoordRefCreate(&coordref) == GK_SUCCESS)
      CH_write_coordref(worker, coordref);
    GkCoordRefFree(coordref);
  }
  CH_flush(worker);
}

void write_answers(CHANLSYS *worker, fuzzlink::Fields &fields)
{
  CH_write_long(worker, fields.integer());
  const int32_t count = fields.byte() % 9;
  CH_write_long(worker, count);
  for (int32_t i = 0; i < count; ++i)
    CH_write_string(worker, fields.text(64).c_str());
  CH_flush(worker);
  for (int i = 0; i < 2; ++i) // autocommit
    CH_write_long(worker, fields.integer());
  CH_flush(worker);
  for (int i = 0; i < 5; ++i) // new stream
    CH_write_long(worker, fields.integer());
  CH_flush(worker);
  write_set_up(worker, fields);
  CH_write_long(worker, fields.integer()); // write mode
  CH_flush(worker);
  CH_write_long(worker, fields.integer()); // row-id range
  CH_write_ulong(worker, static_cast<uint32_t>(fields.integer()));
  CH_write_long(worker, fields.integer());
  CH_flush(worker);
  for (int i = 0; i < 4; ++i) // row, flush, final, commit
    CH_write_long(worker, fields.integer());
  CH_flush(worker);
}

void give_value(VL_STREAM *stream, int32_t value)
{
  if (stream->row.num_columns < 2 || stream->row.columns[1].vlm_type != VL_INT32_TYPE)
    return;
  *static_cast<int32_t *>(stream->row.storage[1]) = value;
  stream->row.values[1] = stream->row.storage[1];
  stream->row.indicators[1] = VL_IND_VALUE;
  stream->bind_info[1].kind = 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 1 || size > 4096)
    return 0;
  const CH_KIND kind = (data[0] & 1) != 0 ? CH_KIND_XDR : CH_KIND_SOCKET;
  const fuzzlink::AnsweredClient client({kind, 0, 91003, 0}, data + 1, size - 1, (data[0] & 2) != 0,
                                        write_answers);
  if (VL_CONNECTION *connection = client.connection(); connection != nullptr) {
    int32_t count = 0;
    char **names = nullptr;
    if (VL_database_list(connection, &count, &names) == 0)
      VL_database_free_list(count, names);
    char name[VL_CONNECTION_DATABASE_SIZE];
    VL_connection_get_default_database(connection, name);
    int32_t interval = 0;
    VL_connection_get_transaction_autocommit(connection, &interval);
    VL_STREAM *stream = nullptr;
    char name_n[] = "N";
    char name_id[] = "OBJECTID";
    char *columns[] = {name_id, name_n};
    if (VL_stream_create(connection, &stream) == 0 &&
        VL_stream_insert_table(stream, "T", 2, columns) == 0) {
      VL_stream_set_write_mode(stream, 0);
      give_value(stream, 1);
      VL_stream_execute(stream);
      stream->write_mode = 1; // the next rows are buffered
      give_value(stream, 2);
      VL_stream_execute(stream);
      VL_stream_flush_buffered_writes(stream);
      int32_t last = 0;
      VL_stream_last_inserted_row_id(stream, &last);
    }
    VL_connection_commit_transaction(connection);
  }
  return 0;
}
