#include "trace_capture.h"
#include "vlm_trace_connections.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace trace_connections_test
{

namespace
{

const std::string in24(24, ' ');
const std::string in28(28, ' ');

std::unique_ptr<VL_CONNECTION> sample_connection()
{
  auto c = std::make_unique<VL_CONNECTION>();
  VLS_connection_init(c.get());
  c->server_pid = 4711;
  c->use_xdr = 1;
  std::memset(c->server, 'x', sizeof c->server); // full field, no NUL
  std::strcpy(c->instance, "5151");
  std::strcpy(c->user, "gisowner");
  std::strcpy(c->password, "s3cret");
  c->release = {9, 1, 3, "Velmor 9.1 on Oracle", 91003, 0};
  c->concurrency = VL_TRYLOCK_POLICY;
  return c;
}

TEST(TraceConnections, ConnectionValueFormWithoutPassword)
{
  const auto c = sample_connection();
  const std::string text = traced([&] { VLS_apitrace_connection("handle", c.get(), 32); });
  EXPECT_EQ(
      text,
      "Input Value:            VL_CONNECTION handle\n" + in24 + "server pid:        4711\n" + in24 +
          "use_xdr:           TRUE\n" + in24 + "server:            " + std::string(32, 'x') + "\n" +
          in24 + "instance:          5151\n" + in24 + "user:              gisowner\n" + in24 +
          "release:\n" + in28 + "major release:     9\n" + in28 + "minor release:     1\n" + in28 +
          "bug version:       3\n" + in28 + "description:       Velmor 9.1 on Oracle\n" + in28 +
          "release number:    91003\n" + in24 + "concurrency:       VL_TRYLOCK_POLICY\n");
  EXPECT_FALSE(holds(text, "s3cret"));
}

TEST(TraceConnections, StreamValueFormShowsItsConnection)
{
  const auto c = sample_connection();
  VL_STREAM stream{};
  stream.server_stream_id = 12;
  stream.operation = VL_STREAM_OP_QUERY;
  stream.state = VL_STREAM_STATE_FETCHING;
  stream.row.num_columns = 3;
  stream.connection = c.get();
  stream.write_mode = 1;
  EXPECT_EQ(traced([&] { VLS_apitrace_stream("*stream", &stream, 64); }),
            "Output Value:           VL_STREAM *stream\n" + in24 + "id:                12\n" +
                in24 + "operation:         STREAM_LAYER_QUERY\n" + in24 +
                "status:            STREAM_FETCH\n" + in24 + "num_columns:       3\n" + in24 +
                "handle:            " + hex(c.get()) + "\n" + in24 + "buffered_write:    TRUE\n" +
                in24 + "logfile_only:      FALSE\n");
}

TEST(TraceConnections, StreamSpecShowsEightOfItsTenValues)
{
  const VL_STREAM_SPEC spec = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  EXPECT_EQ(traced([&] { VLS_apitrace_stream_spec("spec", &spec, 32); }),
            "Input Value:            VL_STREAM_SPEC spec\n" + in24 + "min_size:              1\n" +
                in24 + "max_size:              2\n" + in24 + "min_objects:           3\n" + in24 +
                "max_array_size:        4\n" + in24 + "attribute_bytes:       5\n" + in24 +
                "shape_point_bytes:     6\n" + in24 + "blob_byte:             7\n" + in24 +
                "max_bytes_per_blob:    8\n");
}

TEST(TraceConnections, NullAndAddressForms)
{
  const auto c = sample_connection();
  VL_STREAM stream{};
  const VL_STREAM_SPEC spec{};
  const struct {
    std::function<void()> write;
    std::string expected;
  } cases[] = {
      {[] { VLS_apitrace_connection("*stream_handle", nullptr, 64); },
       "Output Value:           VL_CONNECTION *stream_handle NULL\n"},
      {[&] { VLS_apitrace_connection("handle", c.get(), 128); },
       "Input Address:          VL_CONNECTION handle " + hex(c.get()) + "\n"},
      {[&] { VLS_apitrace_stream("*stream", &stream, 256); },
       "Output Address:         VL_STREAM *stream " + hex(&stream) + "\n"},
      {[] { VLS_apitrace_stream("stream", nullptr, 128); },
       "Input Address:          VL_STREAM stream NULL\n"},
      {[&] { VLS_apitrace_stream_spec("spec", &spec, 128 | 32); },
       "Unknown I/O Type:       VL_STREAM_SPEC spec " + hex(&spec) + "\n"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(traced(c.write), c.expected);
}

} // namespace

} // namespace trace_connections_test
