// Feeds a worker's answers to the client's stream requests and the table
// name parser: the qualification rules (request 180), a new stream with its
// buffer sizes (44), the stream buffer sizes (48) and the close or delete
// of a freed stream (46 or 45). Byte 0: bit 0 XDR, bit 1 raw, bit 2 a 3.0
// peer, bits 3-4 the pool size. Raw, the rest is what the worker sends,
// bytes as they come; otherwise the rest gives the answers' fields
// (status, rule word, separators up to a zero, the name to parse up to a
// zero, stream id and four sizes, ten sizes, the worker's last status),
// written here with the channel's writers so that every input reaches the
// requests.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "vlm_channel_values.h"
#include "vlm_client_routines.h"
#include "vlm_connection_api.h"
#include "vlm_stream_api.h"
#include "worker_link.h"

namespace
{

// Writes the answers of the structured form on the worker's end; returns
// the name to parse.
std::string write_answers(CHANLSYS *worker, fuzzlink::Fields &fields, bool vlm30)
{
  CH_write_long(worker, fields.integer());
  CH_write_long(worker, fields.integer());
  CH_write_string(worker, fields.text(64).c_str());
  const std::string name = fields.text(300);
  CH_flush(worker);
  for (int i = 0; i < (vlm30 ? 4 : 5); ++i)
    CH_write_long(worker, fields.integer());
  CH_flush(worker);
  for (int i = 0; i < 10; ++i)
    CH_write_long(worker, fields.integer());
  CH_flush(worker);
  CH_write_long(worker, fields.integer());
  CH_flush(worker);
  return name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 1 || size > 4096)
    return 0;
  const CH_KIND kind = (data[0] & 1) != 0 ? CH_KIND_XDR : CH_KIND_SOCKET;
  const bool raw = (data[0] & 2) != 0;
  const int32_t vlm30 = (data[0] & 4) != 0 ? 1 : 0;
  std::string name = "owner.table";
  const fuzzlink::AnsweredClient client({kind, vlm30, vlm30 != 0 ? 30000 : 91003, 0}, data + 1,
                                        size - 1, raw,
                                        [&](CHANLSYS *worker, fuzzlink::Fields &fields) {
                                          name = write_answers(worker, fields, vlm30 != 0);
                                        });
  if (VL_CONNECTION *connection = client.connection(); connection != nullptr) {
    connection->pool_size = (data[0] >> 3) & 3;
    char database[32], owner[32], table[160];
    VLS_parse_table_name(connection, name.c_str(), database, owner, table);
    VL_STREAM *stream = nullptr;
    VL_stream_create(connection, &stream);
    VL_STREAM_SPEC spec{};
    VL_connection_get_stream_spec(connection, &spec);
    if (stream != nullptr)
      VL_stream_free(stream);
  }
  return 0;
}
