#include "ops/winding_work.h"

#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "ops/exact.h"
#include "ops/point_util.h"
#include "ops/scratch_memory.h"

namespace winding_graph_test
{

namespace
{

using gkops::onSegment;
using gkops::orient;
using gkops::samePoint;
using gkops::signOf;

struct Piece {
  GkSysPoint a, b;
  bool endsAt(const GkSysPoint &p) const
  {
    return samePoint(a, p) || samePoint(b, p);
  }
};

std::vector<Piece> piecesOf(const gkops::WindingGraph &g)
{
  std::vector<Piece> pieces;
  for (const gkops::WindingEdge &e : g.edges) {
    GkSysPoint from = g.nodes[static_cast<size_t>(e.from)];
    for (int32_t k = 0; k < e.viaCount; ++k) {
      const GkSysPoint &at = g.via[static_cast<size_t>(e.viaFirst + k)];
      pieces.push_back({from, at});
      from = at;
    }
    pieces.push_back({from, g.nodes[static_cast<size_t>(e.to)]});
  }
  return pieces;
}

bool crossProperly(const Piece &s, const Piece &t)
{
  const int o1 = signOf(orient(s.a, s.b, t.a)), o2 = signOf(orient(s.a, s.b, t.b));
  const int o3 = signOf(orient(t.a, t.b, s.a)), o4 = signOf(orient(t.a, t.b, s.b));
  return o1 * o2 < 0 && o3 * o4 < 0;
}

/* Random closed paths, from a grid of a few units (points shared, segments
   overlapping and passing vertices) to one of a thousand. */
gkops::ClosedPaths randomPaths(std::mt19937_64 &rng, int64_t span)
{
  std::uniform_int_distribution<int64_t> coordinate(1000, 1000 + span);
  gkops::ClosedPaths paths;
  const int count = 1 + static_cast<int>(rng() % 3);
  for (int p = 0; p < count; ++p) {
    paths.starts.push_back(static_cast<int32_t>(paths.points.size()));
    const int vertices = 3 + static_cast<int>(rng() % 9);
    const size_t first = paths.points.size();
    for (int v = 0; v < vertices; ++v)
      paths.points.push_back({coordinate(rng), coordinate(rng)});
    paths.points.push_back(paths.points[first]);
  }
  return paths;
}

/* The noded graph of any paths: no two of its pieces cross, and none runs
   over a point of the graph it does not end at. */
TEST(WindingGraph, PiecesMeetOnlyAtTheirEnds)
{
  std::mt19937_64 rng(20261217);
  for (const int64_t span : {4, 12, 40, 1000}) {
    for (int round = 0; round < 150; ++round) {
      const gkops::ScratchScope scratch;
      const gkops::ClosedPaths paths = randomPaths(rng, span);
      gkops::WindingGraph graph;
      gkops::buildWindingGraph(paths, graph);
      const std::vector<Piece> pieces = piecesOf(graph);
      for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece &s = pieces[i];
        for (size_t j = i + 1; j < pieces.size(); ++j)
          ASSERT_FALSE(crossProperly(s, pieces[j])) << "span " << span << " round " << round;
        for (const GkSysPoint &p : graph.nodes)
          ASSERT_FALSE(!s.endsAt(p) && onSegment(s.a, s.b, p)) << "span " << span << " round " << round;
        for (const GkSysPoint &p : graph.via)
          ASSERT_FALSE(!s.endsAt(p) && onSegment(s.a, s.b, p)) << "span " << span << " round " << round;
      }
    }
  }
}

} // namespace

} // namespace winding_graph_test
