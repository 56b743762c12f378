#include "korageo_fixture.h"

#include "korageo_config.h"
#include "korageo_expr.h"
#include "le_shape.h"
#include "le_status.h"
#include "vlm_connection.h"

#include <cstring>
#include <string>
#include <vector>

namespace intersections_test
{

// Both intersection requests with the layout: A (3), B (3), Shape (10),
// ID (12), at-end flag.
class Intersections : public EngineTest
{
protected:
  void SetUp() override
  {
    EngineTest::SetUp();
    ASSERT_EQ(VLS_connection_make(VLS_connection_check_word(7, &connection_), 7, &connection_), 0);
    ASSERT_EQ(TableACGCfg_init(&cfg_, instance_), 0);
    ASSERT_EQ(LE_coordref_create(instance_, &cfg_->Coordref), 0);
    ASSERT_EQ(LE_coordref_set_xy(cfg_->Coordref, -1000, -1000, 1000), 0);
    for (Request &request : cfg_->IntsecRequest) {
      request.ShapeValueOffset = 6;
      request.IDValueOffset = 16;
      request.CandBufferSize = 29;
    }
  }
  void TearDown() override
  {
    TableACGCfg_free_intersections(cfg_);
    TableACGCfg_delete(cfg_);
    VLS_connection_list_remove(connection_);
    VLS_connection_destroy(connection_);
    EngineTest::TearDown();
  }
  // A candidate of side `side` whose line starts at `from` and ends at `to`.
  void line(int side, const std::string &fields, int32_t id, std::pair<double, double> from,
            std::pair<double, double> to)
  {
    Request &request = cfg_->IntsecRequest[side];
    std::string text = fields + "0         " + std::to_string(id);
    text.resize(29, ' ');
    const int32_t position = ListGetCount(request.Candidates);
    ASSERT_EQ(StrListAdd(request.Candidates, text.c_str()), 0);
    for (const auto &[at, flag] : {std::pair{from, '0'}, std::pair{to, '1'}}) {
      auto *node = static_cast<IntNodeInfo *>(ListAddNew(request.IntNodes, sizeof(IntNodeInfo), 0));
      node->Pt[0] = at.first;
      node->Pt[1] = at.second;
      node->NumSegs[0] = 1;
      node->Segs[0][0] = position;
      node->EndFlags[0][0] = flag;
    }
  }
  std::vector<std::string> candidates()
  {
    std::vector<std::string> out;
    for (int32_t i = 0; i < ListGetCount(cfg_->IntersectionCandidates); ++i)
      out.emplace_back(static_cast<const char *>(ListGet(cfg_->IntersectionCandidates, i)));
    return out;
  }

  VL_CONNECTION *connection_ = nullptr;
  TableACGCfg *cfg_ = nullptr;
};

TEST_F(Intersections, StreetsThatShareNoEndGiveNoCandidates)
{
  line(0, "MA    ", 1, {0, 0}, {5, 5});
  line(1, "   OAK", 2, {6, 5}, {9, 9});
  EXPECT_EQ(TableACGCfg_find_intersections(cfg_, instance_), 0);
  EXPECT_TRUE(candidates().empty());
}

TEST_F(Intersections, OneCandidatePerLeftAndRightTextAtTheirNode)
{
  // Two left lines with the same text end at (5, 5); the right line's
  // first vertex is there and its last is elsewhere.
  line(0, "MA    ", 11, {0, 0}, {5, 5});
  line(0, "MA    ", 12, {5, 5}, {9, 0});
  line(1, "   OAK", 77, {2, 9}, {5, 5});
  ASSERT_EQ(TableACGCfg_find_intersections(cfg_, instance_), 0);
  // Left blanks are filled from the right; the ID and the end flag are the
  // right line's.
  ASSERT_EQ(candidates(), (std::vector<std::string>{"MA OAK1         77          1"}));
  int32_t id = 0;
  int32_t at_end = 0;
  LE_SHAPE *shape = nullptr;
  ASSERT_EQ(LE_shape_create(instance_, cfg_->Coordref, &shape), 0);
  ASSERT_EQ(Request_get_candidate_parameters(&cfg_->IntsecRequest[0], candidates()[0].c_str(),
                                             shape, &id, &at_end),
            0);
  EXPECT_EQ(id, 77);
  EXPECT_EQ(at_end, 1);
  VL_POINT point{};
  int32_t offsets[2] = {0, 0};
  int32_t subparts[2] = {0, 0};
  ASSERT_EQ(LE_shape_get_all_points(shape, VL_DEFAULT_ROTATION, offsets, subparts, &point, nullptr,
                                    nullptr),
            0);
  EXPECT_EQ(point.x, 5);
  EXPECT_EQ(point.y, 5);
  LE_shape_free(shape);
  Request_free_candidates(&cfg_->IntsecRequest[0]);
}

TEST_F(Intersections, MoreThanSixteenLinesOfOneSideAtANodeAreRefused)
{
  for (int32_t i = 0; i < 17; ++i)
    line(0, "MA    ", i, {static_cast<double>(i), 0}, {5, 5});
  line(1, "   OAK", 77, {5, 5}, {9, 9});
  EXPECT_EQ(TableACGCfg_find_intersections(cfg_, instance_), LE_VLMACG_TOO_MANY_INTSEC_SEGMENTS);
}

} // namespace intersections_test
