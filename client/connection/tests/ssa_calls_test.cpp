// Server-side plug-in calls against the fake worker: request 126 with its
// typed inputs, the shape input's announce-and-answer step, the result
// description that sets the stream up; request 127 on a set-up query.
#include "stream_steps.h"
#include "test_connection.h"
#include "worker_answers.h"

#include "gk_coordref.h"
#include "gk_generate.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_compressed_feature.h"
#include "vlm_row_transfer.h"
#include "vlm_shape_api.h"
#include "vlm_ssa_api.h"
#include "vlm_stream_api.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace ssa_calls_test
{

namespace
{

using fake::Any;
using fake::DynamicString;
using fake::Long;
using fake::Short;
using queryanswers::column;
using streamtest::create;

constexpr int32_t kId = 5;

struct Peer {
  TestConnection connection;
  VL_STREAM *stream = nullptr;
  explicit Peer(fake::Script script, CH_KIND kind = CH_KIND_SOCKET)
      : connection(kind, with_create(std::move(script)))
  {
    EXPECT_EQ(VL_stream_create(connection.get(), &stream), 0);
  }
  static fake::Script with_create(fake::Script script)
  {
    script.insert(script.begin(), create(kId));
    return script;
  }
  std::vector<std::string> failures()
  {
    return connection.worker->failures();
  }
  int sent(int32_t code)
  {
    return connection.worker->count(code);
  }
};

// Reads the input descriptions and compares their types.
fake::Hook expect_descriptions(std::vector<int32_t> types, fake::Hook then = nullptr)
{
  return [=](CHANLSYS *channel) {
    int16_t count = -1;
    VL_INPUT_DESC *desc = nullptr;
    int rc = CH_read_input_desc(channel, &count, &desc);
    if (rc == 0 && count != static_cast<int16_t>(types.size()))
      rc = -1;
    for (int16_t i = 0; rc == 0 && i < count; ++i)
      if (desc[i].vlm_type != types[static_cast<size_t>(i)])
        rc = -1;
    std::free(desc);
    return rc == 0 && then ? then(channel) : rc;
  };
}

// The status 0, a result of an integer and a shape column, and the
// result's coordinate reference.
int answer_result(CHANLSYS *channel)
{
  const std::vector<VL_COLUMN_DEF> columns = {column("N", 2), column("S", 8)};
  VL_COORDREF *coordref = nullptr;
  GkCoordRefCreate(&coordref);
  GkCoordRefSetXY(coordref, 10, 20, 500);
  const int rc =
      CH_write_column_def(channel, 2, columns.data()) | CH_write_coordref(channel, coordref);
  GkCoordRefFree(coordref);
  return rc;
}

fake::Step invoke(int16_t mode, std::vector<int32_t> types, fake::Hook inputs,
                  std::vector<fake::Value> answer = {Long(0)},
                  fake::Hook answer_more = answer_result)
{
  fake::Step step = fake::request(
      StreamInvokeSsa, {Long(kId), Short(mode), Short(static_cast<int16_t>(types.size()))},
      std::move(answer));
  step.read_more = expect_descriptions(std::move(types), std::move(inputs));
  step.answer_more = std::move(answer_more);
  return step;
}

fake::Hook expect_name(const char *name)
{
  return [name](CHANLSYS *channel) {
    char buffer[CH_STRING_BUFFER_SIZE] = {};
    return CH_read_string(channel, buffer) == 0 && std::string(buffer) == name ? 0 : -1;
  };
}

TEST(SsaInvoke, ArgumentsAndStateAreCheckedBeforeTheRequest)
{
  Peer peer({});
  int32_t value = 3;
  void *data[] = {&value};
  void *none[] = {nullptr};
  VL_INPUT_DESC integer[] = {{2, 4}};
  VL_INPUT_DESC type0[] = {{0, 4}};
  VL_INPUT_DESC type9[] = {{9, 4}};
  EXPECT_EQ(VL_stream_invoke_ssa(peer.stream, 1, -1, nullptr, nullptr, "lib.so"), -66);
  EXPECT_EQ(VL_stream_invoke_ssa(peer.stream, 1, 1, integer, none, "lib.so"), -65);
  EXPECT_EQ(VL_stream_invoke_ssa(peer.stream, 1, 1, integer, nullptr, "lib.so"), -65);
  EXPECT_EQ(VL_stream_invoke_ssa(peer.stream, 1, 1, type0, data, "lib.so"), -66);
  EXPECT_EQ(VL_stream_invoke_ssa(peer.stream, 1, 1, type9, data, "lib.so"), -66);
  EXPECT_EQ(VL_stream_invoke_ssa(peer.stream, 1, 1, integer, data, nullptr), -66);
  peer.stream->state = VL_STREAM_STATE_SET_UP;
  peer.stream->operation = VL_STREAM_OP_QUERY;
  EXPECT_EQ(VL_stream_invoke_ssa(peer.stream, 1, 1, integer, data, "lib.so"), -52);
  peer.stream->state = VL_STREAM_STATE_FRESH;
  peer.stream->operation = VL_STREAM_OP_NONE;
  EXPECT_EQ(peer.sent(StreamInvokeSsa), 0);
  EXPECT_TRUE(peer.failures().empty());
}

TEST(SsaInvoke, NoInputsSetTheStreamUpAndOnlyTheLastPathComponentIsSent)
{
  Peer peer({invoke(1, {}, expect_name("lib.so")), streamtest::close(kId, 1),
             invoke(2, {}, expect_name("plain"))});
  ASSERT_EQ(VL_stream_invoke_ssa(peer.stream, 1, 0, nullptr, nullptr, "a\\b/c/lib.so"), 0);
  EXPECT_EQ(peer.stream->operation, VL_STREAM_OP_PLUGIN_CALL);
  EXPECT_EQ(peer.stream->state, VL_STREAM_STATE_SET_UP);
  EXPECT_EQ(peer.stream->ssa_input_from_query, 1);
  ASSERT_EQ(peer.stream->row.num_columns, 2);
  EXPECT_EQ(peer.stream->column_coordrefs[0], nullptr);
  ASSERT_NE(peer.stream->column_coordrefs[1], nullptr);
  double falsex = 0, falsey = 0, units = 0;
  GkCoordRefGetXY(peer.stream->column_coordrefs[1], &falsex, &falsey, &units);
  EXPECT_EQ(units, 500);
  ASSERT_NE(peer.stream->bind_info, nullptr);

  EXPECT_EQ(VL_stream_invoke_ssa(peer.stream, 1, 0, nullptr, nullptr, "lib.so"), -52);
  ASSERT_EQ(VL_stream_close(peer.stream, 1), 0);
  ASSERT_EQ(VL_stream_invoke_ssa(peer.stream, 0, 0, nullptr, nullptr, "plain"), 0);
  EXPECT_EQ(peer.stream->ssa_input_from_query, 0);
  EXPECT_TRUE(peer.failures().empty());
}

TEST(SsaInvoke, TypedInputsTravelByTheirType)
{
  int16_t small = -7;
  int32_t integer = 123456;
  float real = 1.5f;
  double wide = -2.25;
  char text[] = "";
  unsigned char bytes[] = {1, 2, 3, 4, 5};
  VL_BLOB_INFO blob{5, bytes};
  struct tm date {
  };
  date.tm_year = 126;
  date.tm_mon = 11;
  date.tm_mday = 14;
  void *data[] = {&small, &integer, &real, &wide, text, &blob, &date};
  const VL_INPUT_DESC desc[] = {{1, 2}, {2, 4}, {3, 4}, {4, 8}, {5, 0}, {6, 5}, {7, 0}};
  auto inputs = [](CHANLSYS *channel) {
    int16_t s = 0;
    int32_t l = 0, length = 0;
    float f = 0;
    double d = 0;
    char *t = nullptr;
    VL_BLOB_INFO got{};
    struct tm when {
    };
    int rc = CH_read_short(channel, &s) | CH_read_long(channel, &l) | CH_read_float(channel, &f) |
             CH_read_lfloat(channel, &d) | CH_read_dynamic_string(channel, &t) |
             CH_read_long(channel, &length) | VLS_read_direct_blob(channel, 0, 0, -1, &got) |
             CH_read_date(channel, &when);
    const bool same = rc == 0 && s == -7 && l == 123456 && f == 1.5f && d == -2.25 &&
                      (t == nullptr || t[0] == '\0') /* native: empty reads as none */ &&
                      length == 5 && got.blob_length == 5 &&
                      std::memcmp(got.blob_buffer, "\1\2\3\4\5", 5) == 0 && when.tm_mday == 14 &&
                      when.tm_mon == 11;
    std::free(t);
    std::free(got.blob_buffer);
    return same ? expect_name("sum")(channel) : -1;
  };
  for (const CH_KIND kind : {CH_KIND_SOCKET, CH_KIND_XDR}) {
    Peer peer({invoke(2, {1, 2, 3, 4, 5, 6, 7}, inputs)}, kind);
    EXPECT_EQ(VL_stream_invoke_ssa(peer.stream, 0, 7, desc, data, "sum"), 0) << kind;
    EXPECT_TRUE(peer.failures().empty()) << peer.failures()[0];
  }
}

// A point with a Z value and an annotation.
struct AnnotatedPoint {
  VL_SHAPE *shape = nullptr;
  AnnotatedPoint()
  {
    VL_COORDREF *coordref = nullptr;
    GkCoordRefCreate(&coordref);
    GkCoordRefSetZ(coordref, 0, 1000);
    VL_shape_create(coordref, &shape);
    GkCoordRefFree(coordref);
    const VL_POINT point{3, 4};
    const double z = 12;
    GkShapeGeneratePoint(1, &point, &z, nullptr, &shape->geometry);
    VL_ANNO *anno = nullptr;
    VL_anno_create(&anno);
    std::strcpy(anno->text, "lot 7");
    VL_shape_set_anno(shape, anno);
    VLS_anno_free(anno);
  }
  ~AnnotatedPoint()
  {
    VL_shape_free(shape);
  }
};

// The shape's announce (compression result 0), the worker's answer, then
// unless the answer refuses, the compressed form with Z and annotation.
fake::Hook shape_input(int32_t answer, const char *name)
{
  return [=](CHANLSYS *channel) {
    int32_t result = -1;
    if (CH_read_long(channel, &result) != 0 || result != 0 || CH_write_long(channel, answer) != 0 ||
        CH_flush(channel) != 0)
      return -1;
    if (answer != 0)
      return 0;
    VL_SHAPE got{};
    int rc = CH_read_compressed_feature(channel, &got);
    // Byte 5 of the compressed form's header holds its part flags.
    const int flags = got.compressed != nullptr ? got.compressed[5] : 0;
    if (rc == 0 && (flags & (VLS_COMP_Z | VLS_COMP_ANNOTATION | VLS_COMP_MEASURES)) !=
                       (VLS_COMP_Z | VLS_COMP_ANNOTATION))
      rc = -1;
    VLS_comp_feature_free(&got);
    return rc == 0 ? expect_name(name)(channel) : rc;
  };
}

TEST(SsaInvoke, AShapeInputIsACompressedCopyAnnouncedAndAnswered)
{
  auto coordref_then = [](int32_t word) {
    return [word](CHANLSYS *channel) {
      VL_COORDREF *got = nullptr;
      GkCoordRefCreate(&got);
      const int rc = CH_read_coordref(channel, got);
      GkCoordRefFree(got);
      return rc != 0 || CH_write_long(channel, word) != 0 || CH_flush(channel) != 0 ? -1 : 0;
    };
  };
  auto then = [](fake::Hook first, fake::Hook second) {
    return [=](CHANLSYS *channel) { return first(channel) != 0 ? -1 : second(channel); };
  };
  fake::Step accepted = invoke(1, {8}, then(shape_input(0, "near.so"), coordref_then(0)));
  fake::Step refused_at_announce = invoke(1, {8}, shape_input(-35, ""), {}, nullptr);
  fake::Step refused_reference =
      invoke(1, {8}, then(shape_input(0, "near.so"), coordref_then(-141)), {}, nullptr);
  for (const CH_KIND kind : {CH_KIND_SOCKET, CH_KIND_XDR}) {
    Peer peer({accepted, streamtest::close(kId, 1), refused_at_announce, refused_reference}, kind);
    AnnotatedPoint point;
    void *data[] = {point.shape};
    const VL_INPUT_DESC desc[] = {{8, 0}};
    ASSERT_EQ(VL_stream_invoke_ssa(peer.stream, 1, 1, desc, data, "near.so"), 0)
        << (peer.failures().empty() ? "" : peer.failures()[0]);
    // The caller's shape is left as it was.
    EXPECT_EQ(point.shape->compressed, nullptr);
    EXPECT_EQ(point.shape->geometry.coordRef->text, nullptr);
    ASSERT_EQ(VL_stream_close(peer.stream, 1), 0);
    EXPECT_EQ(VL_stream_invoke_ssa(peer.stream, 1, 1, desc, data, "near.so"), -35);
    EXPECT_EQ(VL_stream_invoke_ssa(peer.stream, 1, 1, desc, data, "near.so"), -141);
    EXPECT_EQ(peer.stream->state, VL_STREAM_STATE_FRESH);
    EXPECT_TRUE(peer.failures().empty()) << peer.failures()[0];
  }
}

TEST(SsaFilter, OnlyASetUpQueryTakesAFilterAndOnlyAnAcceptedOneIsKept)
{
  auto filter = [](const char *init, int32_t status) {
    return fake::request(
        StreamSetSsaFilter,
        {Long(kId), fake::String("lib.so"), init ? DynamicString(init) : fake::NullString()},
        {Long(status)});
  };
  Peer peer({filter(nullptr, -1), filter("k=1", 0)});
  EXPECT_EQ(VL_stream_set_ssa_filter(peer.stream, "x/lib.so", nullptr), -52);
  EXPECT_EQ(VL_stream_set_ssa_filter(peer.stream, "", nullptr), -66);
  EXPECT_EQ(VL_stream_set_ssa_filter(peer.stream, nullptr, nullptr), -66);
  peer.stream->state = VL_STREAM_STATE_SET_UP;
  peer.stream->operation = VL_STREAM_OP_PLUGIN_CALL;
  EXPECT_EQ(VL_stream_set_ssa_filter(peer.stream, "lib.so", nullptr), -52);
  peer.stream->operation = VL_STREAM_OP_QUERY;
  EXPECT_EQ(VL_stream_set_ssa_filter(peer.stream, "x\\lib.so", nullptr), -1);
  EXPECT_EQ(peer.stream->ssa_filter_set, 0);
  EXPECT_EQ(VL_stream_set_ssa_filter(peer.stream, "/opt/x/lib.so", "k=1"), 0);
  EXPECT_EQ(peer.stream->ssa_filter_set, 1);
  peer.stream->state = VL_STREAM_STATE_FRESH;
  peer.stream->operation = VL_STREAM_OP_NONE;
  EXPECT_TRUE(peer.failures().empty());
}

} // namespace

} // namespace ssa_calls_test
