// The reverse search: rows whose shapes lie within the tolerance of a
// point, keeping those nearest to it over every query of the request.
#include "Src/korageo_library.h"
#include "TableACG/requests/query_label.h"

#include "korageo.h"
#include "korageo_expr.h"
#include "korageo_routines.h"
#include "le_instance.h"
#include "le_shape.h"
#include "le_status.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace korageo
{
namespace
{

constexpr int32_t kEnd = -4;

struct Vertices {
  std::vector<VL_POINT> points;
  std::vector<LFLOAT> z;
};

int32_t read_vertices(const LE_SHAPE *shape, Vertices &out)
{
  int32_t parts = 0;
  int32_t subparts = 0;
  int32_t count = 0;
  int32_t status = LE_shape_get_num_parts(shape, &parts, &subparts);
  if (status == 0)
    status = LE_shape_get_num_points(shape, 0, 0, &count);
  if (status != 0)
    return status;
  if (count < 1)
    return -1;
  std::vector<int32_t> part_offsets(static_cast<size_t>(parts) + 1);
  std::vector<int32_t> subpart_offsets(static_cast<size_t>(subparts > parts ? subparts : parts) +
                                       1);
  out.points.assign(static_cast<size_t>(count), VL_POINT{});
  out.z.assign(static_cast<size_t>(count), 0);
  return LE_shape_get_all_points(shape, VL_DEFAULT_ROTATION, part_offsets.data(),
                                 subpart_offsets.data(), out.points.data(),
                                 LE_shape_is_3D(shape) ? out.z.data() : nullptr, nullptr);
}

// A new shape of the example's package and coordinate reference (or
// `coordref` when given).
int32_t shape_like(LE_INSTANCE *instance, const LE_SHAPE *example, const LE_COORDREF *coordref,
                   LE_SHAPE **out)
{
  if (coordref != nullptr)
    return LE_shape_create_by_example(example, coordref, out);
  LE_COORDREF *own = nullptr;
  int32_t status = LE_coordref_create(instance, &own);
  if (status == 0)
    status = LE_shape_get_coordref(example, own);
  if (status == 0)
    status = LE_shape_create_by_example(example, own, out);
  if (own != nullptr)
    LE_coordref_free(own);
  return status;
}

// A nearer row than every earlier one of the search drops their candidates.
void take_distance(Request *request, double distance)
{
  if (distance < request->ReverseMinDistance) {
    request->ReverseMinDistance = distance;
    Request_free_candidates(request);
  }
}

int32_t record_row(Query *query, LE_INSTANCE *instance, GeoPoint point, int32_t intersection,
                   MatchPref *preferences)
{
  Request *request = query->Owner;
  void *value = nullptr;
  int32_t status = query->Engine->vtbl->get_value(
      query->Engine, static_cast<int16_t>(query->ShapeColumnInd), &value);
  if (status != 0)
    return status;
  const auto *row_shape = static_cast<const LE_SHAPE *>(value);
  if (intersection == 0) {
    double distance = 0;
    status = dist_to_polyline(preferences, point, row_shape, &distance, nullptr, nullptr, nullptr,
                              nullptr);
    if (status != 0)
      return status;
    take_distance(request, distance);
    return distance <= request->ReverseMinDistance ? Query_build_candidate(query, 0) : 0;
  }
  Vertices vertices;
  if ((status = read_vertices(row_shape, vertices)) != 0)
    return status;
  const auto plane = [&](const VL_POINT &v) { return std::hypot(v.x - point.x, v.y - point.y); };
  const double first = plane(vertices.points.front());
  const double last = plane(vertices.points.back());
  const bool take_last = last < first;
  const double distance = take_last ? last : first;
  if (distance > request->ReverseMinDistance)
    return 0;
  take_distance(request, distance);
  const size_t at = take_last ? vertices.points.size() - 1 : 0;
  LE_SHAPE *node = nullptr;
  if ((status = shape_like(instance, row_shape, nullptr, &node)) != 0)
    return status;
  status =
      LE_shape_generate_point(1, &vertices.points[at],
                              LE_shape_is_3D(row_shape) ? &vertices.z[at] : nullptr, nullptr, node);
  if (status == 0) {
    query->RowShape = node;
    status = Query_build_candidate(query, 0);
    query->RowShape = nullptr;
  }
  LE_shape_free(node);
  return status;
}

// The search point; an intersection search needs a shape of one point.
int32_t point_of(const LE_SHAPE *shape, int32_t intersection, GeoPoint *point)
{
  Vertices vertices;
  const int32_t status = read_vertices(shape, vertices);
  if (status != 0)
    return status;
  if (intersection != 0 && vertices.points.size() != 1)
    return -1;
  *point = GeoPoint{vertices.points.front().x, vertices.points.front().y};
  return 0;
}

int32_t run_reverse(Query *query, LE_INSTANCE *instance, const LE_SHAPE *point_shape,
                    double tolerance, int32_t intersection, MatchPref *preferences)
{
  GeoPoint point{};
  int32_t status = point_of(point_shape, intersection, &point);
  if (status != 0)
    return trace_failed_call(kQueryLabel, __LINE__, "point", status);
  TableACGCfg *cfg = query->Owner->Cfg;
  LE_SHAPE *search = nullptr;
  status = shape_like(instance, point_shape, cfg != nullptr ? cfg->Coordref : nullptr, &search);
  if (status != 0)
    return trace_failed_call(kQueryLabel, __LINE__, "search shape", status);
  const VL_ENVELOPE window{point.x - tolerance, point.y - tolerance, point.x + tolerance,
                           point.y + tolerance};
  void *reverse = nullptr;
  char *clause = nullptr;
  IReverseQE *engine = nullptr;
  // Without a tolerance the point itself is the search shape: a rectangle
  // of no size is no shape.
  const VL_POINT at{point.x, point.y};
  status = tolerance > 0 ? LE_shape_generate_rectangle(&window, search)
                         : LE_shape_generate_point(1, &at, nullptr, nullptr, search);
  if (status == 0 && (status = query->Engine->vtbl->query_interface(query->Engine, &IID_IReverseQE,
                                                                    &reverse)) == 0) {
    engine = static_cast<IReverseQE *>(reverse);
    clause = Query_build_reverse_string(query, &status);
  }
  if (status == 0)
    status = engine->vtbl->select(engine, search, 0, clause);
  std::free(clause);
  if (status == 0)
    status = query->Engine->vtbl->execute(query->Engine);
  if (status == 0 && query->ColumnDefs == nullptr)
    status = query->Engine->vtbl->describe(query->Engine, &query->NumColumns, &query->ColumnDefs);
  for (int16_t i = 0; status == 0 && query->ShapeColumnInd < 0 && i < query->NumColumns; ++i)
    if (query->ColumnDefs[i].vlm_type == 8)
      query->ShapeColumnInd = i;
  if (status == 0 && query->ShapeColumnInd < 0)
    status = trace_failed_check(kQueryLabel, __LINE__, "ShapeColumnInd", -1);
  if (status == 0) {
    Expr_new_address(query->Filter);
    while ((status = query->Engine->vtbl->fetch(query->Engine)) == 0)
      if ((status = record_row(query, instance, point, intersection, preferences)) != 0)
        break;
    if (status == kEnd)
      status = 0;
  }
  query->Engine->vtbl->close(query->Engine);
  if (engine != nullptr)
    engine->vtbl->release(engine);
  LE_shape_free(search);
  return status != 0 ? trace_failed_call(kQueryLabel, __LINE__, "reverse", status) : 0;
}

} // namespace
} // namespace korageo

extern "C" {

int32_t Query_run_reverse(Query *query, LE_INSTANCE *instance, const LE_SHAPE *point,
                          double tolerance, int32_t intersection, MatchPref *preferences)
{
  if (query == nullptr || query->Owner == nullptr || query->Engine == nullptr || point == nullptr)
    return -65;
  return korageo::guarded([&] {
    return korageo::run_reverse(query, instance, point, tolerance, intersection, preferences);
  });
}

// The nearest distance is the request's over all its queries: a later
// query's farther rows never replace an earlier query's nearer ones.
int32_t Request_run_reverse(Request *request, LE_INSTANCE *instance, const LE_SHAPE *point,
                            double tolerance, int32_t intersection, MatchPref *preferences)
{
  if (request == nullptr)
    return -65;
  request->ReverseMinDistance = DBL_MAX;
  if (ListGetCount(request->Queries) > 1)
    LE_error_log(instance, "reverse search: the nearest rows over all queries are kept\n");
  for (int32_t i = 0; i < ListGetCount(request->Queries); ++i) {
    const int32_t status = Query_run_reverse(static_cast<Query *>(ListGet(request->Queries, i)),
                                             instance, point, tolerance, intersection, preferences);
    if (status != 0)
      return korageo::trace_failed_call(korageo::kTableQueryLabel, __LINE__, "Query_run_reverse",
                                        status);
  }
  return 0;
}

} // extern "C"
