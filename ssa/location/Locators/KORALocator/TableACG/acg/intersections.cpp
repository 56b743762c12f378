// Intersections: the end nodes of the left and right requests' lines are
// joined where they share a position, and each pair of a left and a right
// street meeting at a node becomes one candidate with the node as a point.
#include "Src/korageo_library.h"
#include "TableACG/config/cfg_label.h"

#include "korageo_config.h"
#include "korageo_expr.h"
#include "le_shape.h"
#include "le_status.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace korageo
{
namespace
{

bool before(const IntNodeInfo &a, const IntNodeInfo &b)
{
  return a.Pt[0] < b.Pt[0] || (a.Pt[0] == b.Pt[0] && a.Pt[1] < b.Pt[1]);
}

bool same_place(const IntNodeInfo &a, const IntNodeInfo &b)
{
  return a.Pt[0] == b.Pt[0] && a.Pt[1] == b.Pt[1];
}

// Appends side 0 of `from` to side `side` of `to`; false past 16.
bool hand_over(const IntNodeInfo &from, IntNodeInfo &to, int side)
{
  for (int32_t i = 0; i < from.NumSegs[0]; ++i) {
    if (to.NumSegs[side] == INTNODE_MAX_SEGMENTS)
      return false;
    to.Segs[side][to.NumSegs[side]] = from.Segs[0][i];
    to.EndFlags[side][to.NumSegs[side]++] = from.EndFlags[0][i];
  }
  return true;
}

// The nodes of one side sorted by position, one per position.
bool merged_nodes(const List *list, std::vector<IntNodeInfo> &out)
{
  std::vector<IntNodeInfo> nodes;
  for (int32_t i = 0; i < ListGetCount(list); ++i)
    nodes.push_back(*static_cast<const IntNodeInfo *>(ListGet(list, i)));
  std::stable_sort(nodes.begin(), nodes.end(), before);
  for (const IntNodeInfo &node : nodes) {
    if (!out.empty() && same_place(out.back(), node)) {
      if (!hand_over(node, out.back(), 0))
        return false;
    } else {
      out.push_back(node);
    }
  }
  return true;
}

struct SideText {
  std::string text;
  char end_flag;
};

// The side's candidate texts at the node, sorted, one per match text.
std::vector<SideText> texts_at(const IntNodeInfo &node, int side, const Request &request,
                               size_t match_length)
{
  std::vector<SideText> texts;
  for (int32_t i = 0; i < node.NumSegs[side]; ++i) {
    const auto *text = static_cast<const char *>(ListGet(request.Candidates, node.Segs[side][i]));
    if (text != nullptr)
      texts.push_back({text, node.EndFlags[side][i]});
  }
  std::stable_sort(texts.begin(), texts.end(),
                   [](const SideText &a, const SideText &b) { return a.text < b.text; });
  std::vector<SideText> kept;
  for (const SideText &text : texts)
    if (kept.empty() || kept.back().text.compare(0, match_length, text.text, 0, match_length) != 0)
      kept.push_back(text);
  return kept;
}

int32_t node_shape(TableACGCfg *cfg, LE_INSTANCE *instance, const IntNodeInfo &node,
                   int32_t *number)
{
  Request &left = cfg->IntsecRequest[0];
  LE_SHAPE *point = nullptr;
  int32_t status = LE_shape_create(instance, cfg->Coordref, &point);
  const VL_POINT at{node.Pt[0], node.Pt[1]};
  if (status == 0)
    status = LE_shape_generate_point(1, &at, nullptr, nullptr, point);
  if (status == 0 && left.NumShapes == left.ShapesCapacity) {
    const int32_t capacity = left.ShapesCapacity > 0 ? left.ShapesCapacity * 2 : 16;
    auto *grown = static_cast<LE_SHAPE **>(
        std::realloc(left.Shapes, static_cast<size_t>(capacity) * sizeof(LE_SHAPE *)));
    if (grown == nullptr)
      status = -12;
    else {
      left.Shapes = grown;
      left.ShapesCapacity = capacity;
    }
  }
  if (status != 0) {
    LE_shape_free(point);
    return status;
  }
  left.Shapes[left.NumShapes++] = point;
  *number = left.NumShapes;
  return 0;
}

int32_t create_candidates(TableACGCfg *cfg, LE_INSTANCE *instance)
{
  const Request &left = cfg->IntsecRequest[0];
  const Request &right = cfg->IntsecRequest[1];
  const auto L = static_cast<size_t>(left.ShapeValueOffset);
  const auto I = static_cast<size_t>(left.IDValueOffset);
  const auto N = static_cast<size_t>(left.CandBufferSize);
  if (cfg->Coordref == nullptr) {
    int32_t type = 0, has_z = 0, has_measure = 0;
    LE_COORDREF *copy = nullptr;
    int32_t status = LE_coordref_create(instance, &copy);
    if (status == 0)
      status = TableACGCfg_get_coordref(cfg, &type, copy, &has_z, &has_measure);
    if (copy != nullptr)
      LE_coordref_free(copy);
    if (status != 0)
      return status;
  }
  for (int32_t n = 0; n < ListGetCount(cfg->IntNodes); ++n) {
    const auto &node = *static_cast<const IntNodeInfo *>(ListGet(cfg->IntNodes, n));
    for (const SideText &l : texts_at(node, 0, left, L))
      for (const SideText &r : texts_at(node, 1, right, L)) {
        if (l.text.size() < N || r.text.size() < N)
          return trace_failed_check(kCfgLabel, __LINE__, "candidate", -1);
        std::string text(N, ' ');
        for (size_t i = 0; i < L; ++i)
          text[i] = l.text[i] != ' ' ? l.text[i] : r.text[i];
        int32_t number = 0;
        const int32_t status = node_shape(cfg, instance, node, &number);
        if (status != 0)
          return trace_failed_call(kCfgLabel, __LINE__, "node shape", status);
        const std::string handle = std::to_string(number);
        text.replace(L, handle.size(), handle);
        text.replace(I, N - I, r.text, I, N - I);
        text[N - 1] = r.end_flag;
        if (StrListAdd(cfg->IntersectionCandidates, text.c_str()) != 0)
          return trace_failed_check(kCfgLabel, __LINE__, "buffer", -12);
      }
  }
  return 0;
}

} // namespace
} // namespace korageo

extern "C" {

int32_t TableACGCfg_find_intersections(TableACGCfg *cfg, LE_INSTANCE *instance)
{
  using namespace korageo;
  if (cfg == nullptr)
    return -65;
  return guarded([&] {
    std::vector<IntNodeInfo> left;
    std::vector<IntNodeInfo> right;
    if (ListGetCount(cfg->IntsecRequest[0].IntNodes) == 0 ||
        ListGetCount(cfg->IntsecRequest[1].IntNodes) == 0)
      return 0;
    if (!merged_nodes(cfg->IntsecRequest[0].IntNodes, left) ||
        !merged_nodes(cfg->IntsecRequest[1].IntNodes, right))
      return trace_failed_check(kCfgLabel, __LINE__, "NumSegs", LE_VLMACG_TOO_MANY_INTSEC_SEGMENTS);
    for (size_t l = 0, r = 0; l < left.size() && r < right.size();) {
      if (before(left[l], right[r])) {
        ++l;
      } else if (before(right[r], left[l])) {
        ++r;
      } else {
        if (!hand_over(right[r], left[l], 1))
          return trace_failed_check(kCfgLabel, __LINE__, "NumSegs",
                                    LE_VLMACG_TOO_MANY_INTSEC_SEGMENTS);
        auto *joined =
            static_cast<IntNodeInfo *>(ListAddNew(cfg->IntNodes, sizeof(IntNodeInfo), 0));
        if (joined == nullptr)
          return trace_failed_check(kCfgLabel, __LINE__, "tmp_node", -12);
        *joined = left[l];
        ++l;
        ++r;
      }
    }
    return create_candidates(cfg, instance);
  });
}

void TableACGCfg_free_intersections(TableACGCfg *cfg)
{
  if (cfg == nullptr)
    return;
  ListRemoveAll(cfg->IntersectionCandidates);
  ListRemoveAll(cfg->IntNodes);
}

} // extern "C"
