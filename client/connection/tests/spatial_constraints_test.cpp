// Spatial filters of a stream's query (request 55) against the fake
// worker: the client's checks and their order, the compiled relations that
// never outlive the call, the match words, and the request's bytes.
#include "stream_steps.h"
#include "test_connection.h"

#include "gk_coordref.h"
#include "gk_generate.h"
#include "vlm_channel_records.h"
#include "vlm_filter_values.h"
#include "vlm_query_api.h"
#include "vlm_shape_api.h"
#include "vlm_stream_api.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace spatial_constraints_test
{

namespace
{

using fake::Long;
using fake::Short;
using streamtest::create;

constexpr int32_t kId = 7;
constexpr int32_t kTrueRelation = 1;

// A point shape at (x, y) on a reference of `xy_units` per unit.
struct PointShape {
  VL_SHAPE *shape = nullptr;
  PointShape(double x, double y, double xy_units = 1000)
  {
    VL_COORDREF *coordref = nullptr;
    GkCoordRefCreate(&coordref);
    GkCoordRefSetXY(coordref, 0, 0, xy_units);
    VL_shape_create(coordref, &shape);
    GkCoordRefFree(coordref);
    const VL_POINT point{x, y};
    GkShapeGeneratePoint(1, &point, nullptr, nullptr, &shape->geometry);
  }
  ~PointShape()
  {
    VL_shape_free(shape);
  }
};

VL_FILTER shape_filter(VL_SHAPE *shape, const char *table = "PARCELS", const char *column = "SHAPE")
{
  VL_FILTER filter{};
  std::strcpy(filter.table, table);
  std::strcpy(filter.column, column);
  filter.filter_type = VL_SHAPE_FILTER;
  filter.filter.shape = shape;
  filter.method = 7;
  filter.truth = kTrueRelation;
  return filter;
}

VL_FILTER id_filter(int32_t id, const char *id_table = "OWNERS")
{
  VL_FILTER filter{};
  filter.filter_type = VL_ID_FILTER;
  filter.filter.id = id;
  std::strcpy(filter.id_table, id_table);
  filter.method = 0;
  filter.truth = kTrueRelation;
  return filter;
}

// Request 55 as the worker reads it: the filters are read back with the
// channel's reader and handed to `check` (0 to pass).
fake::Step constraints(int16_t order, int32_t masks, int32_t status,
                       std::function<int(int16_t, const VL_FILTER *)> check)
{
  fake::Step step =
      fake::request(SetSpatialConstraints, {Long(kId), Short(order), Long(masks)}, {Long(status)});
  step.read_more = [check](CHANLSYS *channel) {
    int16_t count = -1;
    VL_FILTER *filters = nullptr;
    int rc = CH_read_filter_array(channel, &count, &filters);
    if (rc == 0)
      rc = check(count, filters);
    VLS_free_filter_array(count, filters);
    return rc;
  };
  return step;
}

int count_is(int16_t count, int16_t expected)
{
  return count == expected ? 0 : -1;
}

struct Peer {
  TestConnection connection;
  VL_STREAM *stream = nullptr;
  Peer(fake::Script script, fake::Options options = {}, CH_KIND kind = CH_KIND_SOCKET)
      : connection(kind, prepend(std::move(script), options.vlm30 != 0), options)
  {
    EXPECT_EQ(VL_stream_create(connection.get(), &stream), 0);
  }
  static fake::Script prepend(fake::Script script, bool vlm30)
  {
    script.insert(script.begin(), create(kId, streamtest::kSizes, vlm30));
    return script;
  }
  std::vector<std::string> failures()
  {
    return connection.worker->failures();
  }
  int sent()
  {
    return connection.worker->count(SetSpatialConstraints);
  }
};

TEST(SpatialConstraints, ArgumentsAndFiltersAreRefusedBeforeAnythingIsSent)
{
  Peer peer({});
  PointShape point(10, 20);
  VL_SHAPE not_a_shape{};
  struct Case {
    const char *what;
    int16_t order;
    int32_t masks;
    int16_t count;
    std::function<void(VL_FILTER &)> change;
    VL_ERROR_CODE expected;
  };
  const std::vector<Case> cases = {
      {"negative count", 1, 0, -1, nullptr, -66},
      {"masks flag 2", 1, 2, 1, nullptr, -66},
      {"search order 0", 0, 0, 1, nullptr, -66},
      {"search order 4", 4, 0, 1, nullptr, -66},
      {"table without column", 1, 0, 1, [](VL_FILTER &f) { f.column[0] = '\0'; }, -66},
      {"method 14", 1, 0, 1, [](VL_FILTER &f) { f.method = 14; }, -30},
      {"method 17", 1, 0, 1, [](VL_FILTER &f) { f.method = 17; }, -30},
      {"method -1", 1, 0, 1, [](VL_FILTER &f) { f.method = -1; }, -30},
      {"relation without text", 1, 0, 1, [](VL_FILTER &f) { f.method = SM_CBM; }, -65},
      {"no shape", 1, 0, 1, [](VL_FILTER &f) { f.filter.shape = nullptr; }, -65},
      {"not a shape", 1, 0, 1, [&](VL_FILTER &f) { f.filter.shape = &not_a_shape; }, -134},
      {"id 0", 1, 0, 1, [](VL_FILTER &f) { f = id_filter(0); }, -22},
      {"id without table", 1, 0, 1, [](VL_FILTER &f) { f = id_filter(4, ""); }, -28},
      {"filter type 3", 1, 0, 1, [](VL_FILTER &f) { f.filter_type = 3; }, -119},
  };
  for (const Case &test : cases) {
    VL_FILTER filter = shape_filter(point.shape);
    if (test.change)
      test.change(filter);
    EXPECT_EQ(
        VL_stream_set_spatial_constraints(peer.stream, test.order, test.masks, test.count, &filter),
        test.expected)
        << test.what;
  }
  EXPECT_EQ(VL_stream_set_spatial_constraints(peer.stream, 1, 0, 1, nullptr), -65);
  EXPECT_EQ(peer.sent(), 0);
  EXPECT_EQ(point.shape->geometry.coordRef->text, nullptr);
  EXPECT_TRUE(peer.failures().empty());
}

TEST(SpatialConstraints, RelationsOnAn30ChannelAreRefusedBeforeTheirTextIsRead)
{
  Peer peer({}, {.release = 30000, .vlm30 = 1});
  VL_FILTER filter = id_filter(3);
  filter.method = SM_CBM; // no text: the channel decides first
  EXPECT_EQ(VL_stream_set_spatial_constraints(peer.stream, 1, 0, 1, &filter), -88);
  EXPECT_EQ(peer.sent(), 0);
}

TEST(SpatialConstraints, OneSpatialColumnWhateverTheCaseOfItsTable)
{
  Peer peer({constraints(2, 0, 0, [](int16_t n, const VL_FILTER *) { return count_is(n, 3); })});
  PointShape a(1, 1), b(2, 2), c(3, 3);
  std::vector<VL_FILTER> filters = {shape_filter(a.shape, "Parcels"),
                                    shape_filter(b.shape, "PARCELS"), id_filter(9)};
  filters.push_back(shape_filter(c.shape, "parcels", "CENTROID"));
  EXPECT_EQ(VL_stream_set_spatial_constraints(peer.stream, 2, 0, 4, filters.data()), -133);
  EXPECT_EQ(peer.sent(), 0);
  // The filter without table and column stands among them.
  EXPECT_EQ(VL_stream_set_spatial_constraints(peer.stream, 2, 0, 3, filters.data()), 0);
  EXPECT_EQ(peer.stream->row.num_row_ids, 0);
  EXPECT_TRUE(peer.failures().empty());
}

TEST(SpatialConstraints, NoFiltersSendAnEmptyListAndKeepNoMatchWords)
{
  Peer peer({constraints(3, 1, 0, [](int16_t n, const VL_FILTER *) { return count_is(n, 0); })});
  EXPECT_EQ(VL_stream_set_spatial_constraints(peer.stream, 3, 1, 0, nullptr), 0);
  EXPECT_EQ(peer.stream->row.num_row_ids, 0);
  EXPECT_EQ(peer.stream->row.row_ids, nullptr);
  EXPECT_TRUE(peer.failures().empty());
}

TEST(SpatialConstraints, MatchWordsFollowTheWorkersAnswer)
{
  Peer peer({constraints(1, 1, 0, [](int16_t n, const VL_FILTER *) { return count_is(n, 2); }),
             constraints(1, 1, -22, [](int16_t n, const VL_FILTER *) { return count_is(n, 2); })});
  VL_FILTER filters[2] = {id_filter(4), id_filter(5)};
  ASSERT_EQ(VL_stream_set_spatial_constraints(peer.stream, 1, 1, 2, filters), 0);
  ASSERT_EQ(peer.stream->row.num_row_ids, 2);
  ASSERT_NE(peer.stream->row.row_ids, nullptr);
  EXPECT_EQ(peer.stream->row.row_ids[1], 0);
  // A refusal leaves no match words behind.
  EXPECT_EQ(VL_stream_set_spatial_constraints(peer.stream, 1, 1, 2, filters), -22);
  EXPECT_EQ(peer.stream->row.num_row_ids, 0);
  EXPECT_EQ(peer.stream->row.row_ids, nullptr);
  EXPECT_TRUE(peer.failures().empty());
}

TEST(SpatialConstraints, CompiledRelationsNeverOutliveTheCall)
{
  const char *const plain = "G1 IN G2";
  const char *const dimensions = "G1 IN G2 AND RELATE(G1,G2,'2FF1FF212')";
  auto relation_sent = [](int16_t n, const VL_FILTER *f) {
    return n == 2 && f[1].method == SM_CBM && f[1].cbm_object != nullptr &&
                   f[1].cbm_object[0] != '\0'
               ? 0
               : -1;
  };
  // Release 89003: a relation with dimension patterns is refused; the
  // plain one goes, and then the worker refuses it.
  Peer old({constraints(1, 0, -217, relation_sent)}, {.release = 89003});
  VL_FILTER filters[2] = {id_filter(4), id_filter(5)};
  filters[1].method = SM_CBM;
  struct Case {
    const char *text;
    VL_ERROR_CODE expected;
  };
  for (const Case &test : {Case{dimensions, -88}, Case{"G1 NEAR", -217}, Case{plain, -217}}) {
    filters[1].relation = test.text;
    filters[0].cbm_object = nullptr;
    EXPECT_EQ(VL_stream_set_spatial_constraints(old.stream, 1, 0, 2, filters), test.expected)
        << test.text;
    EXPECT_EQ(filters[0].cbm_object, nullptr) << test.text;
    EXPECT_EQ(filters[1].cbm_object, nullptr) << test.text;
  }
  EXPECT_EQ(old.sent(), 1);
  EXPECT_TRUE(old.failures().empty());

  // From release 90000 on the patterns go; success empties the code too.
  Peer current({constraints(1, 0, 0, relation_sent)}, {.release = 90000});
  filters[1].relation = dimensions;
  EXPECT_EQ(VL_stream_set_spatial_constraints(current.stream, 1, 0, 2, filters), 0);
  EXPECT_EQ(filters[1].cbm_object, nullptr);
  EXPECT_TRUE(current.failures().empty());
}

TEST(SpatialConstraints, CoordinatesBeyond32BitsNeedAPeerAbove90000)
{
  Peer at90({}, {.release = 90000});
  PointShape far(5000000, 5000000, 1000);
  VL_FILTER filter = shape_filter(far.shape);
  EXPECT_EQ(VL_stream_set_spatial_constraints(at90.stream, 1, 0, 1, &filter), -139);
  EXPECT_EQ(at90.sent(), 0);
  Peer later({constraints(1, 0, 0,
                          [](int16_t n, const VL_FILTER *f) {
                            return n == 1 && f[0].filter.shape->geometry.points[0].x > INT32_MAX
                                       ? 0
                                       : -1;
                          })},
             {.release = 91003});
  EXPECT_EQ(VL_stream_set_spatial_constraints(later.stream, 1, 0, 1, &filter), 0);
  EXPECT_EQ(far.shape->geometry.coordRef->text, nullptr);
  EXPECT_TRUE(later.failures().empty());
}

TEST(SpatialConstraints, StreamStatesThatAcceptFilters)
{
  struct Case {
    int32_t state, operation;
    VL_ERROR_CODE expected;
  };
  const Case cases[] = {
      {VL_STREAM_STATE_SET_UP, VL_STREAM_OP_QUERY, 0},
      {VL_STREAM_STATE_SET_UP, VL_STREAM_OP_LOG_QUERY, 0},
      {VL_STREAM_STATE_SET_UP, VL_STREAM_OP_INSERT, -128},
      {VL_STREAM_STATE_EXECUTED, VL_STREAM_OP_QUERY, -52},
      {VL_STREAM_STATE_FETCHING, VL_STREAM_OP_QUERY, -52},
      {VL_STREAM_STATE_FINISHED, VL_STREAM_OP_QUERY, -113},
      {VL_STREAM_STATE_CLOSED, VL_STREAM_OP_NONE, 0},
  };
  auto one = [](int16_t n, const VL_FILTER *) { return count_is(n, 1); };
  fake::Step accepted = constraints(1, 0, 0, one);
  accepted.repeat = 3;
  Peer peer({accepted});
  VL_FILTER filter = id_filter(8);
  for (const Case &test : cases) {
    peer.stream->state = test.state;
    peer.stream->operation = test.operation;
    EXPECT_EQ(VL_stream_set_spatial_constraints(peer.stream, 1, 0, 1, &filter), test.expected)
        << test.state << " " << test.operation;
    EXPECT_EQ(peer.stream->state, test.state);
  }
  peer.stream->state = VL_STREAM_STATE_FRESH;
  peer.stream->operation = VL_STREAM_OP_NONE;
  EXPECT_EQ(peer.sent(), 3);
  EXPECT_TRUE(peer.failures().empty());
}

std::string le32(int32_t value)
{
  std::string bytes(4, '\0');
  std::memcpy(bytes.data(), &value, 4); // the native form is the host's order
  return bytes;
}

std::string be32(uint32_t value)
{
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
          static_cast<char>(value >> 8), static_cast<char>(value)};
}

// A text field in XDR: its length, then its bytes padded to four.
std::string xdr_text(const std::string &text)
{
  std::string bytes = be32(static_cast<uint32_t>(text.size())) + text;
  bytes.resize((bytes.size() + 3) / 4 * 4, '\0');
  return bytes;
}

TEST(SpatialConstraints, RequestBytesForANativeAndAnXdrPeer)
{
  TestConnection listed(CH_KIND_SOCKET, {}); // shapes need a connection for their life
  PointShape point(10, 20);
  VL_FILTER filters[2] = {id_filter(12, "OWNERS"), shape_filter(point.shape)};
  std::strcpy(filters[0].table, "Parcels");
  std::strcpy(filters[0].column, "SHAPE");
  auto check = [](int16_t n, const VL_FILTER *f) {
    return n == 2 && f[0].filter.id == 12 && f[1].filter.shape->geometry.numPoints == 1 ? 0 : -1;
  };

  // Native: command, stream id, search order (2 bytes), the masks flag,
  // the count (2 bytes), then the two 512-byte images before the shape.
  std::string image_id(512, '\0');
  image_id.replace(0, 7, "Parcels");
  image_id.replace(226, 5, "SHAPE");
  image_id.replace(260, 4, le32(VL_ID_FILTER));
  image_id.replace(264, 4, le32(12));
  image_id.replace(268, 6, "OWNERS");
  image_id.replace(496, 4, le32(0));
  image_id.replace(500, 4, le32(1));
  std::string image_shape(512, '\0');
  image_shape.replace(0, 7, "PARCELS");
  image_shape.replace(226, 5, "SHAPE");
  image_shape.replace(260, 4, le32(VL_SHAPE_FILTER));
  image_shape.replace(496, 4, le32(7));
  image_shape.replace(500, 4, le32(1));
  const std::string native = le32(SetSpatialConstraints) + le32(kId) + std::string("\x03\x00", 2) +
                             le32(0) + std::string("\x02\x00", 2) + image_id + image_shape;
  {
    Peer peer({constraints(3, 0, 0, check)}, {.release = 91003});
    ASSERT_EQ(VL_stream_set_spatial_constraints(peer.stream, 3, 0, 2, filters), 0);
    const auto requests = peer.connection.worker->requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].raw.substr(0, native.size()), native);
    EXPECT_GT(requests[1].raw.size(), native.size()); // the shape and its reference follow
    EXPECT_TRUE(peer.failures().empty());
  }

  // XDR: each value a record of its own behind a last-fragment mark; the
  // filter list is one record: its count, then the row-id filter's fields.
  auto record = [](const std::string &bytes) {
    return be32(0x80000000u | static_cast<uint32_t>(bytes.size())) + bytes;
  };
  const std::string head =
      record(be32(SetSpatialConstraints)) + record(be32(kId)) + record(be32(3)) + record(be32(0));
  const std::string id_fields = be32(2) + xdr_text("Parcels") + xdr_text("SHAPE") +
                                be32(VL_ID_FILTER) + be32(12) + xdr_text("OWNERS") + be32(0) +
                                be32(1);
  {
    Peer peer({constraints(3, 0, 0, check)}, {.release = 91003}, CH_KIND_XDR);
    ASSERT_EQ(VL_stream_set_spatial_constraints(peer.stream, 3, 0, 2, filters), 0);
    const auto requests = peer.connection.worker->requests();
    ASSERT_EQ(requests.size(), 2u);
    const std::string &raw = requests[1].raw;
    ASSERT_GT(raw.size(), head.size() + 4 + id_fields.size());
    EXPECT_EQ(raw.substr(0, head.size()), head);
    EXPECT_EQ(static_cast<unsigned char>(raw[head.size()]) & 0x80, 0x80);
    EXPECT_EQ(raw.substr(head.size() + 4, id_fields.size()), id_fields);
    EXPECT_TRUE(peer.failures().empty());
  }
}

} // namespace

} // namespace spatial_constraints_test
