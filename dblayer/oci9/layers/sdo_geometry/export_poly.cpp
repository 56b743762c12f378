// Lines and areas into geometry records: straight parts as line strings and
// rings, parts with arcs as compound elements, and the two shapes of one
// arc: the circle and the full-circle line.
#include <algorithm>
#include <cmath>

#include "layers/sdo_geometry/ovra_arc.h"
#include "layers/sdo_geometry/sdo_export.h"
#include "vlm_record_checks.h"

namespace
{

enum class Special { kNone, kCircle, kFullCircleLine };

class PolyExport
{
public:
  PolyExport(const sdo::PartsBody &body, const sdo::ExportDimensions &dims, bool area,
             int32_t dimension)
      : body_(body), dims_(dims), area_(area), dimension_(dimension)
  {
  }

  void part(int32_t k, Special special)
  {
    const int32_t first = body_.starts[static_cast<size_t>(k)], end = body_.part_end(k);
    if (next_curve() >= end) {
      const int32_t etype =
          !area_
              ? SDO_ETYPE_LINE
              : (LinearRingArea(end - first, body_.xy.data() + 2 * static_cast<size_t>(first)) > 0
                     ? SDO_ETYPE_EXTERIOR
                     : SDO_ETYPE_INTERIOR);
      elements_.push_back({offset(), etype, SDO_STRAIGHT});
      for (int32_t i = first; i < end; ++i)
        write_point(i);
      return;
    }
    if (special == Special::kCircle) {
      elements_.push_back({offset(), SDO_ETYPE_EXTERIOR, SDO_CIRCLE});
      circle(first);
      return;
    }
    if (special == Special::kFullCircleLine) {
      elements_.push_back({offset(), SDO_ETYPE_LINE, SDO_ARCS});
      full_circle(first);
      return;
    }
    compound(first, end);
  }

  const std::vector<sdoTRIPLET> &elements() const
  {
    return elements_;
  }
  const std::vector<double> &ordinates() const
  {
    return ordinates_;
  }

private:
  int32_t next_curve() const
  {
    return curve_ < body_.curves() ? body_.curve_starts[static_cast<size_t>(curve_)]
                                   : body_.points();
  }
  const uint8_t *curve_body() const
  {
    return body_.curve_bodies[static_cast<size_t>(curve_)];
  }
  int32_t offset() const
  {
    return static_cast<int32_t>(ordinates_.size()) + 1;
  }
  double x(int32_t i) const
  {
    return body_.xy[2 * static_cast<size_t>(i)];
  }
  double y(int32_t i) const
  {
    return body_.xy[2 * static_cast<size_t>(i) + 1];
  }

  // The ordinates of point i.
  void values(int32_t i, double out[4]) const
  {
    const auto at = static_cast<size_t>(i);
    sdo::point_ordinates(dimension_, dims_, x(i), y(i), body_.z.empty() ? 0 : body_.z[at],
                         body_.m.empty() ? 0 : body_.m[at], out);
  }
  void write_point(int32_t i)
  {
    double out[4];
    values(i, out);
    sdo::append_ordinates(ordinates_, dimension_, out);
  }
  // A point on an arc from point a to point b: its x and y, and the means
  // of the end points' other ordinates.
  void write_between(double px, double py, int32_t a, int32_t b)
  {
    double from[4], to[4];
    values(a, from);
    values(b, to);
    for (int32_t j = 2; j < dimension_; ++j)
      from[j] = (from[j] + to[j]) / 2;
    from[0] = px;
    from[1] = py;
    sdo::append_ordinates(ordinates_, dimension_, from);
  }

  // A compound element: straight runs and arc strings, sharing their end
  // points.
  void compound(int32_t first, int32_t end)
  {
    const size_t header = elements_.size();
    const double ring_area =
        area_ ? GeneralRingArea(end - first, body_.xy.data() + 2 * static_cast<size_t>(first),
                                first, body_.curves() - curve_, &body_.curve_starts[curve_],
                                &body_.curve_bodies[curve_])
              : 0;
    elements_.push_back(
        {offset(),
         !area_ ? SDO_ETYPE_COMPOUND_LINE
                : (ring_area > 0 ? SDO_ETYPE_COMPOUND_EXTERIOR : SDO_ETYPE_COMPOUND_INTERIOR),
         0});
    int32_t i = first;
    while (i < end) {
      if (i < next_curve()) {
        elements_.push_back({offset(), SDO_ETYPE_LINE, SDO_STRAIGHT});
        const int32_t stop = std::min(end, next_curve());
        for (; i < stop; ++i)
          write_point(i);
        continue;
      }
      elements_.push_back({offset(), SDO_ETYPE_LINE, SDO_ARCS});
      do {
        const uint8_t *curve = curve_body();
        ovraArc arc;
        ovraArc_Construct(&arc, x(i), y(i), x(i + 1), y(i + 1), nullptr, nullptr, &curve);
        write_point(i);
        write_between(arc.middle.x, arc.middle.y, i, i + 1);
        ++curve_;
        if (++i == end - 1)
          write_point(i++);
      } while (i < end && i == next_curve());
    }
    elements_[header].interpretation = static_cast<int32_t>(elements_.size() - header - 1);
  }

  // A ring of one full-circle arc: three points on the circle.
  void circle(int32_t first)
  {
    const uint8_t *curve = curve_body();
    double start[2], opposite[2];
    CircularPoly_ArcSegment(x(first), y(first), x(first + 1), y(first + 1), &curve, start,
                            opposite);
    curve = curve_body();
    ovraArc half;
    ovraArc_Construct(&half, start[0], start[1], opposite[0], opposite[1], nullptr, nullptr,
                      &curve);
    write_point(first);
    write_between(half.middle.x, half.middle.y, first, first + 1);
    write_between(opposite[0], opposite[1], first, first + 1);
    ++curve_;
  }

  // A line of one full-circle arc: two half arcs of three points each.
  void full_circle(int32_t first)
  {
    const uint8_t *curve = curve_body();
    double start[2], opposite[2];
    CircularPoly_ArcSegment(x(first), y(first), x(first + 1), y(first + 1), &curve, start,
                            opposite);
    ovraArc halves[2];
    curve = curve_body();
    ovraArc_Construct(&halves[0], start[0], start[1], opposite[0], opposite[1], nullptr, nullptr,
                      &curve);
    curve = curve_body();
    ovraArc_Construct(&halves[1], opposite[0], opposite[1], start[0], start[1], nullptr, nullptr,
                      &curve);
    write_point(first);
    write_between(halves[0].middle.x, halves[0].middle.y, first, first + 1);
    write_between(opposite[0], opposite[1], first, first + 1);
    write_between(halves[1].middle.x, halves[1].middle.y, first, first + 1);
    write_point(first);
    ++curve_;
  }

  const sdo::PartsBody &body_;
  const sdo::ExportDimensions dims_;
  const bool area_;
  const int32_t dimension_;
  int32_t curve_ = 0;
  std::vector<sdoTRIPLET> elements_;
  std::vector<double> ordinates_;
};

// A single part of two points and one arc: a circle for an area; for a
// line, a full circle when the arc's area is the circle's.
Special special_shape(const sdo::PartsBody &body, bool area)
{
  if (body.parts() != 1 || body.points() != 2 || body.curves() == 0)
    return Special::kNone;
  if (area)
    return Special::kCircle;
  const uint8_t *curve = body.curve_bodies[0];
  ovraArc arc;
  ovraArc_Construct(&arc, body.xy[0], body.xy[1], body.xy[2], body.xy[3], nullptr, nullptr, &curve);
  return VLS_lfloat_compare(std::fabs(ovraArc_Area(&arc)),
                            std::fabs(OVRA_PI * arc.radius * arc.radius)) == 0
             ? Special::kFullCircleLine
             : Special::kNone;
}

} // namespace

extern "C" {

double LinearRingArea(int32_t count, const double *xy)
{
  if (count < 2)
    return 0;
  const auto last = static_cast<size_t>(count - 1);
  const double y_last = xy[2 * last + 1];
  double sum = 0;
  for (size_t i = 0; i < last; ++i) {
    const double x_before = i == 0 ? xy[2 * last] : xy[2 * (i - 1)];
    sum += (xy[2 * i + 1] - y_last) * (xy[2 * (i + 1)] - x_before);
  }
  return sum / 2;
}

double GeneralRingArea(int32_t count, const double *xy, int32_t first, int32_t curve_count,
                       const int32_t *curve_starts, const uint8_t *const *curve_bodies)
{
  double area = LinearRingArea(count, xy);
  for (int32_t c = 0; c < curve_count && curve_starts[c] < first + count; ++c) {
    const auto at = static_cast<size_t>(curve_starts[c] - first);
    const uint8_t *curve = curve_bodies[c];
    ovraArc arc;
    ovraArc_Construct(&arc, xy[2 * at], xy[2 * at + 1], xy[2 * at + 2], xy[2 * at + 3], nullptr,
                      nullptr, &curve);
    area += ovraArc_Area(&arc);
  }
  return area;
}

sdoGEOMETRY *ExportToSDOPoly(const uint8_t *buffer, int32_t size, int32_t layer_has_z,
                             int32_t layer_has_m, int32_t *status)
{
  sdo::ShapeBufferReader reader(buffer, size);
  int32_t type = 0;
  reader.i32(&type);
  const sdo::ShapeTypeFlags flags = sdo::shape_type_flags(type);
  sdo::PartsBody body;
  if (!sdo::read_parts_body(reader, flags, &body)) {
    *status = SDO_INVALID_SHAPE;
    return nullptr;
  }
  const bool area = sdo::shape_family(type) == sdo::ShapeFamily::kArea;
  const sdo::ExportDimensions dims{flags.z, flags.m, flags.ids, layer_has_z != 0, layer_has_m != 0};
  const uint32_t gtype =
      sdo::export_dimension(dims) + (body.parts() == 1
                                         ? (area ? SDO_GTYPE_POLYGON : SDO_GTYPE_LINE)
                                         : (area ? SDO_GTYPE_MULTIPOLYGON : SDO_GTYPE_MULTILINE));
  PolyExport out(body, dims, area, static_cast<int32_t>(gtype / 1000));
  const Special special = special_shape(body, area);
  for (int32_t k = 0; k < body.parts(); ++k)
    out.part(k, special);

  sdoGEOMETRY *record = sdo::make_record(gtype, out.elements(), out.ordinates(), body.ids);
  if (record == nullptr) {
    *status = SDO_OUT_OF_MEMORY;
    return nullptr;
  }
  record->has_z = flags.z;
  record->has_m = flags.m;
  record->has_ids = flags.ids;
  // Straight rings take Oracle's orientation; rings with arcs keep the
  // shape's own.
  if (body.curves() == 0)
    sdoGEOMETRY_ReverseOrientation(record);
  return record;
}

} // extern "C"
