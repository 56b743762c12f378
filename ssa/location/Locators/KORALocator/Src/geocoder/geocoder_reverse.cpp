// Reverse geocoding: the features nearest a point through the generator,
// the point's side and position on each, and address texts from templates
// or from the address matcher's candidate fields.
#include "Src/geocoder/geocoder.h"
#include "Src/geocoder/reverse_templates.h"

#include "korageo_routines.h"
#include "le_shape.h"
#include "le_status.h"
#include "le_text.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace korageo
{
namespace
{

const char *const LABEL = "ssa/location/Locators/KORALocator/Src/KORAGeocoder";
constexpr double kDegreesToRadians = 0.017453292519943295;

// The candidate's fields of key field `filter`, joined by blanks.
int32_t fill_default(const Geocoder *g, const char *filter, Place &place, size_t limit,
                     std::string &out)
{
  const List *fields = g->Matchers[0].MFields;
  std::set<int32_t> groups_written;
  for (int32_t i = 0; fields != nullptr && i < ListGetCount(fields); ++i) {
    const auto *field = static_cast<const MField *>(ListGet(fields, i));
    const int32_t side = field_side(field);
    const bool grouped = field->InterpolateGroup != 0 && field_range_end(field) != 0;
    if (g->ReverseIntersection && (side != 0 || grouped))
      continue;
    if (STRICMP(field->MKeyField, filter) != 0)
      continue;
    if (side != 0 && side != place.side)
      continue;
    std::string value;
    if (!grouped) {
      value = field_text(field, place);
    } else if (groups_written.insert(field->InterpolateGroup).second) {
      const int32_t status = group_number(fields, field->InterpolateGroup, place, &value);
      if (status != 0)
        return status;
    }
    if (value.empty())
      continue;
    if (!out.empty())
      append_cut(out, " ", limit);
    append_cut(out, value, limit);
  }
  return 0;
}

struct Line {
  std::vector<int32_t> part_starts;
  std::vector<VL_POINT> points;
  std::vector<LFLOAT> z;
};

int32_t read_line(const LE_SHAPE *shape, Line &line)
{
  int32_t parts = 0;
  int32_t subparts = 0;
  int32_t count = 0;
  int32_t status = LE_shape_get_num_parts(shape, &parts, &subparts);
  if (status == 0)
    status = LE_shape_get_num_points(shape, 0, 0, &count);
  if (status != 0)
    return trace_failed_call(LABEL, __LINE__, "LE_shape_get_num_points", status);
  if (count < 1 || parts < 1)
    return trace_failed_check(LABEL, __LINE__, "num_points > 0", -1);
  const int32_t paths = subparts > 0 ? subparts : parts;
  std::vector<int32_t> part_offsets(static_cast<size_t>(parts) + 1);
  line.part_starts.assign(static_cast<size_t>(paths) + 1, 0);
  line.points.assign(static_cast<size_t>(count), VL_POINT{});
  line.z.assign(LE_shape_is_3D(shape) ? static_cast<size_t>(count) : 0, 0);
  status = LE_shape_get_all_points(shape, VL_DEFAULT_ROTATION, part_offsets.data(),
                                   line.part_starts.data(), line.points.data(),
                                   line.z.empty() ? nullptr : line.z.data(), nullptr);
  if (status != 0)
    return trace_failed_call(LABEL, __LINE__, "LE_shape_get_all_points", status);
  line.part_starts.resize(static_cast<size_t>(paths));
  for (size_t i = 0; i < line.part_starts.size(); ++i)
    if (line.part_starts[i] < 0 || line.part_starts[i] >= count ||
        (i > 0 && line.part_starts[i] < line.part_starts[i - 1]))
      return trace_failed_check(LABEL, __LINE__, "path start", -1);
  return 0;
}

// Cuts `squeeze` percent of the length off each end of the line.
int32_t trim_feature(LE_SHAPE *shape, const MatchPref &pref)
{
  const double s = pref.Squeeze / 100.0;
  if (!(s > 0) || s >= 0.5)
    return 0;
  Line line;
  int32_t status = read_line(shape, line);
  if (status != 0)
    return status;
  const VL_POINT &first = line.points.front();
  const VL_POINT &last = line.points.back();
  const double scale =
      pref.UseGeoOffset ? std::cos((first.y + last.y) / 2.0 * kDegreesToRadians) : 1.0;
  const bool has_z = !line.z.empty();
  const auto count = static_cast<int32_t>(line.points.size());
  struct Segment {
    int32_t part, a, b;
    double start, length;
  };
  std::vector<Segment> segments;
  double total = 0;
  for (size_t p = 0; p < line.part_starts.size(); ++p) {
    const int32_t from = line.part_starts[p];
    const int32_t to = p + 1 < line.part_starts.size() ? line.part_starts[p + 1] : count;
    for (int32_t i = from; i + 1 < to; ++i) {
      const double dx = (line.points[i + 1].x - line.points[i].x) * scale;
      const double dy = line.points[i + 1].y - line.points[i].y;
      const double length = std::sqrt(dx * dx + dy * dy);
      segments.push_back({static_cast<int32_t>(p), i, i + 1, total, length});
      total += length;
    }
  }
  if (!(total > 0))
    return 0;
  const double low = total * s;
  const double high = total * (1 - s);
  Line out;
  int32_t current_part = -1;
  const auto at = [&](const Segment &seg, double distance) {
    const double t = seg.length > 0 ? (distance - seg.start) / seg.length : 0;
    const VL_POINT &a = line.points[seg.a];
    const VL_POINT &b = line.points[seg.b];
    out.points.push_back(VL_POINT{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
    if (has_z)
      out.z.push_back(line.z[seg.a] + (line.z[seg.b] - line.z[seg.a]) * t);
  };
  for (const Segment &seg : segments) {
    const double end = seg.start + seg.length;
    if (end < low || seg.start > high)
      continue;
    if (seg.part != current_part) {
      current_part = seg.part;
      out.part_starts.push_back(static_cast<int32_t>(out.points.size()));
      at(seg, seg.start < low ? low : seg.start);
    }
    at(seg, end > high ? high : end);
  }
  // A part reduced to one point cannot stand as a line.
  std::vector<int32_t> starts;
  Line kept;
  for (size_t p = 0; p < out.part_starts.size(); ++p) {
    const int32_t from = out.part_starts[p];
    const int32_t to = p + 1 < out.part_starts.size() ? out.part_starts[p + 1]
                                                       : static_cast<int32_t>(out.points.size());
    if (to - from < 2)
      continue;
    kept.part_starts.push_back(static_cast<int32_t>(kept.points.size()));
    for (int32_t i = from; i < to; ++i) {
      kept.points.push_back(out.points[i]);
      if (has_z)
        kept.z.push_back(out.z[i]);
    }
  }
  if (kept.points.empty())
    return 0;
  status = LE_shape_generate_line(static_cast<int32_t>(kept.points.size()),
                                  static_cast<int32_t>(kept.part_starts.size()),
                                  kept.part_starts.data(), kept.points.data(),
                                  has_z ? kept.z.data() : nullptr, nullptr, shape);
  if (status != 0)
    return trace_failed_call(LABEL, __LINE__, "LE_shape_generate_line", status);
  return 0;
}

int32_t point_of(const LE_SHAPE *shape, GeoPoint *point)
{
  VL_POINT points[1]{};
  int32_t offsets[2] = {0, 0};
  int32_t subparts[2] = {0, 0};
  int32_t count = 0;
  int32_t status = LE_shape_get_num_points(shape, 0, 0, &count);
  if (status == 0 && count != 1)
    status = -1;
  if (status == 0)
    status = LE_shape_get_all_points(shape, VL_DEFAULT_ROTATION, offsets, subparts, points,
                                     nullptr, nullptr);
  if (status != 0)
    return status;
  *point = GeoPoint{points[0].x, points[0].y};
  return 0;
}

int32_t next_result(Geocoder *g, LE_SHAPE *shape, char ***texts)
{
  char *candidate = nullptr;
  int32_t reference_id = 0;
  int32_t status = g->RevACG->vtbl->reverse_next(g->RevACG, &candidate, g->RevResultShape,
                                                  &reference_id);
  if (status != 0)
    return status;
  Place place;
  place.text = candidate != nullptr ? candidate : "";
  place.text_length = std::strlen(place.text);
  const bool point_feature = LE_shape_is_point(g->RevResultShape) != 0;
  if (!point_feature) {
    if ((status = trim_feature(g->RevResultShape, g->Pref)) != 0)
      return status;
    GeoPoint target{};
    if ((status = point_of(g->RevShape, &target)) != 0)
      return trace_failed_call(LABEL, __LINE__, "RevShape point", status);
    double distance = 0;
    GeoPoint nearest{};
    status = dist_to_polyline(&g->Pref, target, g->RevResultShape, &distance, &nearest,
                              &place.position, nullptr, &place.side);
    if (status != 0)
      return trace_failed_call(LABEL, __LINE__, "dist_to_polyline", status);
  }
  const List *fields = g->Matchers[0].MFields;
  const int32_t template_index = place.side == 1 ? 1 : place.side == 2 ? 2 : 0;
  for (int32_t i = 0; i < g->NumDefaultInputFields; ++i) {
    auto *buffer = static_cast<char *>(ListGet(g->ReverseBuffers, i));
    if (buffer == nullptr)
      continue;
    const size_t limit =
        g->DefaultInputFieldSizes[i] > 0 ? static_cast<size_t>(g->DefaultInputFieldSizes[i]) : 0;
    const char *filter = i < g->NumMKeyFields ? g->MKeyFields[i] : "";
    std::string text;
    if (STRICMP(filter, "XX") == 0 && g->ReverseFMT[template_index] != nullptr)
      status = fill_template(g->ReverseFMT[template_index], fields, place, limit, text);
    else
      status = fill_default(g, filter, place, limit, text);
    if (status != 0)
      return status;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
  }
  if ((status = LE_shape_duplicate(g->RevResultShape, shape)) != 0)
    return trace_failed_call(LABEL, __LINE__, "LE_shape_duplicate", status);
  if (!g->ReverseIntersection && !point_feature) {
    const double offset =
        place.side == 1 ? g->Pref.OffsetRef : place.side == 2 ? -g->Pref.OffsetRef : 0.0;
    GeoPoint along{};
    double z = 0;
    status = arc_calc_along(g->RevResultShape, &along, &z, offset, place.position,
                            g->Pref.UnitFactor, g->Pref.UseGeoOffset);
    if (status != 0)
      return trace_failed_call(LABEL, __LINE__, "arc_calc_along", status);
    const VL_POINT point{along.x, along.y};
    const LFLOAT z_value = z;
    status = LE_shape_generate_point(1, &point,
                                     LE_shape_is_3D(g->RevResultShape) ? &z_value : nullptr,
                                     nullptr, shape);
    if (status != 0)
      return trace_failed_call(LABEL, __LINE__, "LE_shape_generate_point", status);
  }
  *texts = reinterpret_cast<char **>(ListGetList(g->ReverseBuffers));
  return 0;
}

} // namespace

int32_t geocoder_reverse_locate(IReverseLocate *self, LE_SHAPE *shape, int32_t intersection)
{
  Geocoder *g = geocoder_of_reverse(self);
  if (g->RevACG == nullptr)
    return LE_NOT_IMPLEMENTED;
  if (shape == nullptr || LE_shape_is_point(shape) == 0)
    return trace_failed_check(LABEL, __LINE__, "LE_shape_is_point", -1);
  int32_t status = LE_shape_change_coordref(shape, g->Coordref, nullptr, g->RevShape);
  if (status != 0)
    return trace_failed_call(LABEL, __LINE__, "LE_shape_change_coordref", status);
  GeoPoint point{};
  if ((status = point_of(g->RevShape, &point)) != 0)
    return trace_failed_call(LABEL, __LINE__, "RevShape point", status);
  const double xy[2] = {point.x, point.y};
  status = g->RevACG->vtbl->reverse_query(g->RevACG, xy, g->RefDataReverseDistance, intersection,
                                          &g->Pref);
  if (status != 0)
    return trace_failed_call(LABEL, __LINE__, "IReverseACG::reverse_query", status);
  g->ReverseIntersection = intersection;
  return 0;
}

int32_t geocoder_reverse_next(IReverseLocate *self, LE_SHAPE *shape, char ***texts)
{
  if (shape == nullptr || texts == nullptr)
    return -65;
  Geocoder *g = geocoder_of_reverse(self);
  if (g->RevACG == nullptr)
    return LE_NOT_IMPLEMENTED;
  return guarded([&] { return next_result(g, shape, texts); });
}

} // namespace korageo
