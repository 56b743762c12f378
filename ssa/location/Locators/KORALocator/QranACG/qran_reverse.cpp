// The reverse search of the street-database generator: the street chains
// whose shapes lie around a point, the nearest kept, and its candidate
// text in the layout of address candidates.
#include "QranACG/qran_acg.h"

#include "korageo_routines.h"
#include "le_shape.h"
#include "le_status.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace korageo
{
namespace
{

QranACGObject *of(IReverseACG *self)
{
  return Component<QranACGClass>::from<1>(self);
}

struct IntRect {
  int32_t left, top, right, bottom;
};

bool overlaps(const std::vector<GeoPoint> &points, const IntRect &rect)
{
  double left = DBL_MAX, right = -DBL_MAX, bottom = DBL_MAX, top = -DBL_MAX;
  for (const GeoPoint &p : points) {
    left = std::fmin(left, p.x * 1e6);
    right = std::fmax(right, p.x * 1e6);
    bottom = std::fmin(bottom, p.y * 1e6);
    top = std::fmax(top, p.y * 1e6);
  }
  return !(right < rect.left || left > rect.right || top < rect.bottom || bottom > rect.top);
}

int32_t line_shape(const std::vector<GeoPoint> &points, LE_SHAPE *shape)
{
  std::vector<VL_POINT> line;
  for (const GeoPoint &p : points)
    line.push_back({p.x, p.y});
  if (line.size() == 1)
    return LE_shape_generate_point(1, line.data(), nullptr, nullptr, shape);
  const int32_t starts[] = {0};
  return LE_shape_generate_line(static_cast<int32_t>(line.size()), 1, starts, line.data(), nullptr,
                                nullptr, shape);
}

bool append_chain(List *list, const _QRANStreetChain &chain)
{
  void *copy = ListAddNew(list, static_cast<int32_t>(sizeof chain), 0);
  if (copy == nullptr)
    return false;
  std::memcpy(copy, &chain, sizeof chain);
  return true;
}

struct Walk {
  QranACGObject *acg;
  GeoPoint at;
  double x_scale;
  double best = DBL_MAX;
  int32_t intersection;
};

// Takes one feature of the walk: the nearest so far replaces the best.
int32_t take_feature(Walk &walk, const _ESIPoint *raw, int32_t count, const _QRANStreetChain &chain,
                     const IntRect &rect)
{
  QranACGObject *acg = walk.acg;
  std::vector<GeoPoint> points;
  if (walk.intersection != 0) {
    points.push_back({raw[0].x / 1e6, raw[0].y / 1e6});
    points.push_back({raw[count - 1].x / 1e6, raw[count - 1].y / 1e6});
  } else {
    for (int32_t i = 0; i < count; ++i)
      points.push_back({raw[i].x / 1e6, raw[i].y / 1e6});
  }
  if (!overlaps(points, rect))
    return 0;
  if (walk.intersection == 0) {
    double distance = count == 1 ? dist(walk.at, points[0]) : DBL_MAX;
    for (size_t i = 1; i < points.size(); ++i)
      distance = std::fmin(distance, dist_to_seg(walk.at, points[i - 1], points[i], 0.0,
                                                 walk.x_scale, nullptr, nullptr, nullptr));
    if (!(distance < walk.best))
      return 0;
    walk.best = distance;
    std::memcpy(ListGet(acg->rev_chain_list, 0), &chain, sizeof chain);
    return line_shape(points, acg->rev_shape);
  }
  for (const GeoPoint &end : points) {
    const double distance = dist(walk.at, end);
    if (!(distance < walk.best))
      continue;
    walk.best = distance;
    ListRemoveAll(acg->rev_chain_list);
    if (!append_chain(acg->rev_chain_list, chain))
      return trace_failed_check(kQranACGLabel, __LINE__, "rev_chain_list", -12);
    const int32_t status = line_shape({end}, acg->rev_shape);
    if (status != 0)
      return status;
  }
  return 0;
}

int32_t walk_features(QranACGObject *acg, Walk &walk, const _ESRect &rect_f)
{
  const IntRect rect{static_cast<int32_t>(rect_f.left), static_cast<int32_t>(rect_f.top),
                     static_cast<int32_t>(rect_f.right), static_cast<int32_t>(rect_f.bottom)};
  QRANRequest *shapes = nullptr;
  QRANRequest *chains = nullptr;
  if (acg->lib->ShapeReqStart(acg->db, &shapes, &rect_f) != 0)
    return trace_failed_check(kQranACGLabel, __LINE__, "QRANShapeReqStart", -1);
  if (acg->lib->ChainReqStart(acg->db, &chains, &rect_f) != 0) {
    acg->lib->ShapeReqStop(acg->db, &shapes);
    return trace_failed_check(kQranACGLabel, __LINE__, "QRANChainReqStart", -1);
  }
  int32_t status = 0;
  while (status == 0) {
    _ESIPoint *points = nullptr;
    int32_t count = 0;
    acg->lib->ShapeReqGetSegment(acg->db, shapes, &points, &count);
    if (count < 1 || points == nullptr)
      break;
    _QRANStreetChain chain{};
    if (acg->lib->ChainReqGetSegment(acg->db, chains, &chain) != 0)
      break;
    status = guarded([&] { return take_feature(walk, points, count, chain, rect); });
  }
  if (status == 0 && acg->lib->GetError(acg->db) != 0) {
    char message[256] = "";
    acg->lib->GetErrorMessage(acg->db, message, sizeof message);
    message[sizeof message - 1] = '\0';
    status = trace_failed_check(kQranACGLabel, __LINE__, "QRANGetError", -1, message);
  }
  acg->lib->ShapeReqStop(acg->db, &shapes);
  acg->lib->ChainReqStop(acg->db, &chains);
  return status;
}

} // namespace

void format_reverse_candidate(const _QRANStreetChain &chain, char *text)
{
  // Text fields of a chain need not end within their width: each is
  // printed with a precision.
  std::snprintf(text, kAddressCandidateLength,
                "%12d%12d%12d%12d%-4.4s%-8.8s%-32.32s%-8.8s%-4.4s%-28.28s%-28.28s%05d       "
                "%05d       %-4.4s%-12d",
                chain.left_from, chain.left_to, chain.right_from, chain.right_to,
                chain.prefix_direction, chain.prefix_type, chain.street_name, chain.street_type,
                chain.suffix_direction, chain.left_zone_name, chain.right_zone_name, chain.left_zip,
                chain.right_zip, chain.state_abbreviation, chain.chain_id);
}

int32_t QranACG_reverse_query(IReverseACG *self, const double *point, double tolerance,
                              int32_t intersection, MatchPref *)
{
  QranACGObject *acg = of(self);
  if (point == nullptr)
    return -65;
  if (acg->rev_chain_list == nullptr && (acg->rev_chain_list = ListNew()) == nullptr)
    return trace_failed_check(kQranACGLabel, __LINE__, "rev_chain_list", -12);
  ListRemoveAll(acg->rev_chain_list);
  acg->rev_next = 0;
  acg->intersection = intersection;
  if (intersection == 0 && !append_chain(acg->rev_chain_list, _QRANStreetChain{}))
    return trace_failed_check(kQranACGLabel, __LINE__, "rev_chain_list", -12);
  int32_t status = QranACG_open_database(acg);
  if (status != 0)
    return status;
  if (acg->rev_shape == nullptr)
    return trace_failed_check(kQranACGLabel, __LINE__, "self->rev_shape", -1);
  LE_shape_make_nil(acg->rev_shape);
  const _ESRect rect{static_cast<float>((point[0] - tolerance) * 1e6),
                     static_cast<float>((point[1] + tolerance) * 1e6),
                     static_cast<float>((point[0] + tolerance) * 1e6),
                     static_cast<float>((point[1] - tolerance) * 1e6)};
  Walk walk{acg, {point[0], point[1]}, std::cos(point[1] * M_PI / 180.0), DBL_MAX, intersection};
  return walk_features(acg, walk, rect);
}

int32_t QranACG_reverse_next(IReverseACG *self, char **candidate, LE_SHAPE *shape,
                             int32_t *reference_id)
{
  QranACGObject *acg = of(self);
  if (candidate == nullptr || shape == nullptr || reference_id == nullptr)
    return -65;
  if (acg->rev_chain_list == nullptr || acg->rev_shape == nullptr ||
      acg->rev_next >= ListGetCount(acg->rev_chain_list) || LE_shape_is_nil(acg->rev_shape))
    return -4;
  const auto *chain =
      static_cast<const _QRANStreetChain *>(ListGet(acg->rev_chain_list, acg->rev_next++));
  const int32_t status = LE_shape_duplicate(acg->rev_shape, shape);
  if (status != 0)
    return trace_failed_call(kQranACGLabel, __LINE__, "LE_shape_duplicate", status);
  *reference_id = chain->chain_id;
  format_reverse_candidate(*chain, acg->rev_candidate);
  *candidate = acg->rev_candidate;
  return 0;
}

} // namespace korageo
