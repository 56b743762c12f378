// Feeds a worker's answers to a query and its fetch: a new stream (44),
// the result description of a query (53), execute (54), batches of rows
// (52, out-of-band rows and large objects by 51 included) read through
// every getter, then the close, or the answer of a row-id lookup by UUID
// (256) or of a fetch of one row (57). Byte 0: bit 0 XDR, bit 1 raw, bit 2
// a peer of release 83001 instead of 90000, bits 3-4 the request after
// the stream's creation (0, 1 the query, 2 the UUID lookup, 3 the one-row
// fetch). Raw, the rest is what the worker sends; otherwise the rest gives
// the answers' fields (column count, types and sizes, shape flags, then
// per batch its header words and bytes), written here with the channel's
// writers so that every input reaches the readers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gk_coordref.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_connection_api.h"
#include "vlm_fetch_api.h"
#include "vlm_query_api.h"
#include "vlm_shape_api.h"
#include "vlm_stream_api.h"
#include "worker_link.h"

namespace
{

constexpr int kMaxColumns = 8;

// The stream, the description, execute and up to four batches.
void write_query_answers(CHANLSYS *worker, fuzzlink::Fields &fields)
{
  for (const int32_t value : {7, 4096, 8192, 10, 16384})
    CH_write_long(worker, value);
  CH_flush(worker);
  CH_write_long(worker, 0);
  const int16_t count = static_cast<int16_t>(fields.byte() % (kMaxColumns + 1));
  std::vector<VL_COLUMN_DEF> columns(static_cast<size_t>(count));
  for (VL_COLUMN_DEF &column : columns) {
    column.vlm_type = fields.byte() % 16;
    column.size = fields.byte();
    column.row_id_type = 3;
  }
  CH_write_column_def(worker, count, columns.data());
  for (const VL_COLUMN_DEF &column : columns) {
    if (column.vlm_type == 8) {
      CH_write_long(worker, fields.integer());
      VL_COORDREF *coordref = nullptr;
      GkCoordRefCreate(&coordref);
      CH_write_coordref(worker, coordref);
      GkCoordRefFree(coordref);
    } else if (column.vlm_type == 9) {
      CH_write_long(worker, fields.integer());
    }
  }
  CH_flush(worker);
  CH_write_long(worker, 0); // execute
  CH_flush(worker);
  for (int batch = 0; batch < 4 && !fields.done(); ++batch) {
    const int32_t used = fields.byte() * 8;
    CH_write_long(worker, 0);
    CH_write_long(worker, used);
    CH_write_long(worker, fields.byte() % 8);         // rows
    CH_write_short(worker, static_cast<int16_t>(-1)); // no partial large object
    CH_write_long(worker, fields.byte() & 1);         // last
    const int32_t out_of_band = fields.byte() & 1;
    CH_write_long(worker, out_of_band);
    if (out_of_band == 0 && used > 0) {
      std::string block = fields.bytes(static_cast<size_t>(used));
      block.resize(static_cast<size_t>(used), '\0');
      CH_write_block(worker, block.data(), used);
    } else {
      const std::string rest = fields.bytes(256);
      CH_write_block(worker, rest.data(), static_cast<int32_t>(rest.size()));
    }
    CH_flush(worker);
  }
}

// Every getter of the column's type on the current row.
void read_values(VL_STREAM *stream)
{
  int16_t count = 0;
  if (VL_stream_num_result_columns(stream, &count) != 0)
    return;
  for (int16_t c = 1; c <= count; ++c) {
    VL_COLUMN_DEF def{};
    VL_stream_describe_column(stream, c, &def);
    const size_t room = static_cast<size_t>(def.size > 0 ? def.size : 0) + 1;
    std::vector<char> text(std::max<size_t>(room, 40));
    std::vector<uint16_t> wide(room);
    union {
      int16_t s;
      int32_t i;
      float f;
      double d;
      int64_t l;
      struct tm t;
    } value{};
    VL_BLOB_INFO blob{};
    VL_XMLDOC doc{};
    VL_SHAPE *shape = nullptr;
    switch (def.vlm_type) {
    case 1:
      VL_stream_get_smallint(stream, c, &value.s);
      break;
    case 2:
      VL_stream_get_integer(stream, c, &value.i);
      break;
    case 3:
      VL_stream_get_float(stream, c, &value.f);
      break;
    case 4:
      VL_stream_get_double(stream, c, &value.d);
      break;
    case 5:
      VL_stream_get_string(stream, c, text.data());
      break;
    case 6:
      VL_stream_get_blob(stream, c, &blob);
      break;
    case 7:
      VL_stream_get_date(stream, c, &value.t);
      break;
    case 8:
      if (VL_shape_create(nullptr, &shape) == 0)
        VL_stream_get_shape(stream, c, shape);
      VL_shape_free(shape);
      break;
    case 10:
      VL_stream_get_xml(stream, c, &doc);
      break;
    case 11:
      VL_stream_get_int64(stream, c, &value.l);
      break;
    case 12:
      VL_stream_get_uuid(stream, c, text.data());
      break;
    case 13:
      VL_stream_get_clob(stream, c, reinterpret_cast<VL_CLOB_INFO *>(&blob));
      break;
    case 14:
      VL_stream_get_nstring(stream, c, wide.data());
      break;
    case 15:
      VL_stream_get_nclob(stream, c, reinterpret_cast<VL_NCLOB_INFO *>(&blob));
      break;
    default:
      break;
    }
    std::free(blob.blob_buffer);
    if (doc.capacity > 0)
      std::free(doc.text);
  }
}

void run_query(VL_STREAM *stream)
{
  char name[] = "NAME";
  char *columns[] = {name};
  char table[] = "T";
  char *tables[] = {table};
  VL_SQL_CONSTRUCT construct{1, tables, nullptr};
  if (VL_stream_query(stream, 1, columns, &construct) != 0 || VL_stream_execute(stream) != 0)
    return;
  for (int row = 0; row < 16 && VL_stream_fetch(stream) == 0; ++row)
    read_values(stream);
}

void run_uuid_lookup(VL_STREAM *stream)
{
  std::vector<std::string> texts(40, "{u}");
  std::vector<char *> uuids;
  for (std::string &text : texts)
    uuids.push_back(text.data());
  uint32_t bits[2] = {};
  VL_LOGINFO *log = nullptr;
  if (VLS_loginfo_create(&log) != 0)
    return;
  VL_stream_query_rowid_by_uuid(stream, "T", "G", 40, uuids.data(), bits, log);
  VLS_loginfo_free(log);
}

void run_fetch_row(VL_STREAM *stream)
{
  char name[] = "NAME";
  char *columns[] = {name};
  if (VL_stream_fetch_row(stream, "T", 1, 1, columns) == 0)
    read_values(stream);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 1 || size > 8192)
    return 0;
  const CH_KIND kind = (data[0] & 1) != 0 ? CH_KIND_XDR : CH_KIND_SOCKET;
  const bool raw = (data[0] & 2) != 0;
  const int32_t release = (data[0] & 4) != 0 ? 83001 : 90000;
  const int request = (data[0] >> 3) & 3;
  const fuzzlink::AnsweredClient client({kind, 0, release, release}, data + 1, size - 1, raw,
                                        write_query_answers);
  if (VL_CONNECTION *connection = client.connection(); connection != nullptr) {
    VL_STREAM *stream = nullptr;
    if (VL_stream_create(connection, &stream) == 0) {
      if (request == 2)
        run_uuid_lookup(stream);
      else if (request == 3)
        run_fetch_row(stream);
      else
        run_query(stream);
      VL_stream_free(stream);
    }
  }
  return 0;
}
