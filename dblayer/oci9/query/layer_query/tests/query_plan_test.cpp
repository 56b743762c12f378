// The plan a stream's query takes from its layer's storage, its spatial
// filters and search envelope, and what else the query reads.
#include "query/layer_query/layer_query.h"

#include <gtest/gtest.h>

#include "core/stream/stream.h"
#include "core/stream/tests/streams_fixture.h"

namespace
{

using vlmdb::test::Streams;

TEST_F(Streams, QueryPlans)
{
  struct Case {
    int32_t flags;
    int32_t constraints, shape, direct, extra_join, attribute;
    int32_t plan;
  };
  const int32_t binary = 0x1000000, sdo = 0x8000000, normalised = static_cast<int32_t>(0x80000000u);
  const Case cases[] = {
      // constraints: 1 filters with a search envelope, 2 filters without.
      {binary, 0, 1, 0, 0, 0, 2},       {binary, 0, 0, 0, 0, 0, 5},
      {binary, 2, 1, 0, 0, 0, 2},       {binary, 2, 0, 0, 0, 1, 5},
      {binary, 0, 1, 1, 0, 0, 5},       {sdo, 0, 1, 0, 0, 0, 5},
      {normalised, 1, 1, 0, 0, 1, 5},   {binary | 0x1, 1, 1, 0, 0, 1, 4},
      {binary | 0x1, 1, 1, 1, 0, 1, 3}, {binary | 0x1, 1, 1, 0, 0, 0, 3},
      {binary, 1, 1, 0, 0, 0, 6},       {binary, 1, 1, 0, 0, 1, 7},
      {binary, 1, 1, 0, 1, 1, 4},
  };
  for (const Case &c : cases) {
    use_layer(c.flags);
    stream->spatial_constraints = c.constraints != 0;
    db_layer_query_of(stream)->constraints.envelope_set = c.constraints == 1;
    stream->shape_selected = c.shape;
    stream->direct = c.direct;
    stream->extra_join = c.extra_join;
    stream->attribute_query = c.attribute;
    stream->buffered_rows[0] = stream->buffered_rows[1] = 3;
    EXPECT_EQ(db_set_query_plan(stream), c.plan) << std::hex << c.flags << " " << c.constraints;
    EXPECT_EQ(stream->query_plan, c.plan);
    EXPECT_EQ(stream->buffered_rows[0] + stream->buffered_rows[1], c.plan >= 6 ? 0 : 6);
  }
}

} // namespace
