// Line and polygon geometries into shape buffers: each element a part
// (a compound element one part with its subelements), rectangles as five
// point rings, arcs as curve records.
#include <cmath>

#include "layers/sdo_geometry/ovra_arc.h"
#include "layers/sdo_geometry/sdo_import.h"
#include "layers/sdo_geometry/shape_buffer.h"

namespace
{

enum class RunKind { kLine, kArcs, kRectangle, kCircle };

// The points of one element or compound subelement.
struct Run {
  RunKind kind;
  int32_t first;   // index of its first point
  int32_t count;   // its points, a shared end point included
  bool shares_end; // the next subelement starts with the last point
  int32_t etype;
};

using Part = std::vector<Run>; // empty for an element that adds no points

bool run_fits(const Run &run)
{
  switch (run.kind) {
  case RunKind::kLine:
    return run.count - (run.shares_end ? 1 : 0) >= 1;
  case RunKind::kArcs:
    return run.count >= 3 && run.count % 2 == 1;
  case RunKind::kRectangle:
    return run.count >= 2;
  case RunKind::kCircle:
    return run.count >= 3;
  }
  return false;
}

// The element table as parts and runs. false when an offset is not the
// start of a point within the ordinates or falls behind the one before,
// a compound announces more subelements than follow, a subelement is
// neither straight nor arcs, or a run has too few points for its kind.
class ElementPlan
{
public:
  explicit ElementPlan(const sdoGEOMETRY *record)
      : record_(record), dimension_(static_cast<int32_t>(record->gtype / 1000)),
        points_(record->ordinate_count / dimension_)
  {
  }

  bool build(std::vector<Part> *parts)
  {
    const int32_t count = record_->element_count;
    for (int32_t i = 0; i < count; ++i) {
      const int64_t at = int64_t{record_->elements[i].offset} - 1;
      if (at < 0 || at > record_->ordinate_count || at % dimension_ != 0 ||
          (i > 0 && record_->elements[i].offset < record_->elements[i - 1].offset))
        return false;
    }
    for (int32_t i = 0; i < count;) {
      const sdoTRIPLET &element = record_->elements[i];
      Part part;
      switch (element.etype) {
      case SDO_ETYPE_LINE:
      case SDO_ETYPE_EXTERIOR:
      case SDO_ETYPE_INTERIOR:
      case SDO_ETYPE_OLD_POLYGON:
        if (!simple(i, &part))
          return false;
        ++i;
        break;
      case SDO_ETYPE_COMPOUND_LINE:
      case SDO_ETYPE_COMPOUND_EXTERIOR:
      case SDO_ETYPE_COMPOUND_INTERIOR:
      case SDO_ETYPE_OLD_COMPOUND_POLYGON:
        if (element.interpretation < 0 || element.interpretation >= count - i ||
            !compound(i, element.interpretation, &part))
          return false;
        i += element.interpretation + 1;
        break;
      default:
        ++i;
        break;
      }
      parts->push_back(std::move(part));
    }
    return true;
  }

private:
  int32_t point_of(int32_t element) const
  {
    return element < record_->element_count ? (record_->elements[element].offset - 1) / dimension_
                                            : points_;
  }

  bool simple(int32_t i, Part *part) const
  {
    const sdoTRIPLET &element = record_->elements[i];
    RunKind kind;
    switch (element.interpretation) {
    case SDO_STRAIGHT:
      kind = RunKind::kLine;
      break;
    case SDO_ARCS:
      kind = RunKind::kArcs;
      break;
    case SDO_RECTANGLE:
      kind = RunKind::kRectangle;
      break;
    case SDO_CIRCLE:
      kind = RunKind::kCircle;
      break;
    default:
      return true;
    }
    const int32_t first = point_of(i);
    part->push_back({kind, first, point_of(i + 1) - first, false, element.etype});
    return run_fits(part->back());
  }

  bool compound(int32_t i, int32_t subelements, Part *part) const
  {
    const int32_t end = point_of(i + subelements + 1);
    for (int32_t j = i + 1; j <= i + subelements; ++j) {
      const int32_t interpretation = record_->elements[j].interpretation;
      if (interpretation != SDO_STRAIGHT && interpretation != SDO_ARCS)
        return false;
      const bool last = j == i + subelements;
      const int32_t first = point_of(j);
      const int32_t count = last ? end - first : point_of(j + 1) - first + 1;
      if (first + count > points_)
        return false;
      part->push_back({interpretation == SDO_STRAIGHT ? RunKind::kLine : RunKind::kArcs, first,
                       count, !last, record_->elements[i].etype});
      if (!run_fits(part->back()))
        return false;
    }
    return true;
  }

  const sdoGEOMETRY *record_;
  const int32_t dimension_;
  const int32_t points_;
};

// Three points that make an arc: distinct, and not on one line unless the
// first and last coincide (a full circle through the point opposite).
bool arc_points_fit(const ovraArcPoint &a, const ovraArcPoint &b, const ovraArcPoint &c)
{
  for (const ovraArcPoint *p : {&a, &b, &c}) {
    if (!std::isfinite(p->x) || !std::isfinite(p->y))
      return false;
  }
  auto same = [](const ovraArcPoint &p, const ovraArcPoint &q) {
    return std::fabs(p.x - q.x) <= OVRA_EPSILON && std::fabs(p.y - q.y) <= OVRA_EPSILON;
  };
  if (same(a, b) || same(b, c))
    return false;
  if (same(a, c))
    return true;
  return std::fabs(ovraArc_Orientation(&a, &b, &c)) >
         OVRA_EPSILON * std::hypot(b.x - a.x, b.y - a.y) * std::hypot(c.x - a.x, c.y - a.y);
}

// The points, value blocks, part starts, arcs and envelope of the buffer.
class PolyImport
{
public:
  PolyImport(const sdoGEOMETRY *record, const sdo::OrdinateLayout &layout)
      : ordinates_(record->ordinates), layout_(layout)
  {
    if (record->ordinate_count > 0) {
      const ovraArcPoint first = point(0);
      envelope_ = {first.x, first.y, first.x, first.y, first.z, first.z, first.m, first.m};
    }
  }

  bool part(const Part &runs)
  {
    starts_.push_back(count());
    for (const Run &run : runs) {
      if (!emit(run))
        return false;
    }
    return true;
  }

  // The buffer: type code, box, counts, part starts, points, value blocks
  // and curve block.
  int32_t write(bool polygon, sdo::ShapeBufferWriter &out) const
  {
    const bool z = layout_.z >= 0, m = layout_.m >= 0, curves = !arcs_.empty();
    int32_t type = 0;
    if (curves) {
      type = static_cast<int32_t>(
          static_cast<uint32_t>(polygon ? sdo::kGeneralArea : sdo::kGeneralLine) | sdo::kCurvesBit |
          (z ? sdo::kHasZBit : 0) | (m ? sdo::kHasMBit : 0));
    } else {
      type =
          sdo::plain_type_code(polygon ? sdo::ShapeFamily::kArea : sdo::ShapeFamily::kLine, z, m);
    }
    out.i32(type);
    out.f64(envelope_.xmin);
    out.f64(envelope_.ymin);
    out.f64(envelope_.xmax);
    out.f64(envelope_.ymax);
    out.i32(static_cast<int32_t>(starts_.size()));
    out.i32(count());
    out.i32s(starts_);
    out.f64s(xy_);
    if (z) {
      out.f64(envelope_.zmin);
      out.f64(envelope_.zmax);
      out.f64s(z_);
    }
    if (m) {
      out.f64(envelope_.mmin);
      out.f64(envelope_.mmax);
      out.f64s(m_);
    }
    if (curves) {
      out.i32(static_cast<int32_t>(arcs_.size()));
      for (const ovraArc &arc : arcs_) {
        out.i32(arc.start_index);
        out.i32(sdo::kArcSegment);
        out.f64(arc.center_x);
        out.f64(arc.center_y);
        out.i32(arc.bits & (OVRA_ARC_COUNTER_CLOCKWISE | OVRA_ARC_NOT_FULL_CIRCLE));
      }
    }
    return type;
  }

  // The size the buffer is allocated with: 44 bytes, 20 per point, a value
  // block's range and 8 per point for each block, 28 per arc (an upper
  // bound while every part has a point); never less than what is written.
  int64_t size_needed(int64_t written) const
  {
    const int64_t points = count();
    const int64_t blocks = (layout_.z >= 0 ? 1 : 0) + (layout_.m >= 0 ? 1 : 0);
    const int64_t allocated =
        44 + 20 * points + blocks * (16 + 8 * points) + 28 * static_cast<int64_t>(arcs_.size());
    return allocated > written ? allocated : written;
  }

private:
  int32_t count() const
  {
    return static_cast<int32_t>(xy_.size() / 2);
  }

  ovraArcPoint point(int32_t index) const
  {
    const double *at = ordinates_ + static_cast<size_t>(index) * layout_.dimension;
    return {at[0], at[1], layout_.z >= 0 ? at[layout_.z] : 0, layout_.m >= 0 ? at[layout_.m] : 0};
  }

  void append(const ovraArcPoint &p)
  {
    xy_.push_back(p.x);
    xy_.push_back(p.y);
    if (layout_.z >= 0)
      z_.push_back(p.z);
    if (layout_.m >= 0)
      m_.push_back(p.m);
    WKSEnvelope4_AddPoint(&envelope_, &p, layout_.z >= 0, layout_.m >= 0);
  }

  bool emit(const Run &run)
  {
    switch (run.kind) {
    case RunKind::kLine:
      for (int32_t i = 0; i < run.count - (run.shares_end ? 1 : 0); ++i)
        append(point(run.first + i));
      return true;
    case RunKind::kRectangle:
      rectangle(point(run.first), point(run.first + 1));
      return true;
    case RunKind::kArcs:
      return arcs(run);
    case RunKind::kCircle:
      return circle(run);
    }
    return false;
  }

  void rectangle(const ovraArcPoint &low, const ovraArcPoint &high)
  {
    append(low);
    append({low.x, high.y, low.z, low.m});
    append(high);
    append({high.x, low.y, high.z, high.m});
    append(low);
  }

  // An arc string: three points per arc, each arc starting at the end of
  // the one before.
  bool arcs(const Run &run)
  {
    for (int32_t i = 0; i + 2 < run.count; i += 2) {
      const ovraArcPoint from = point(run.first + i), middle = point(run.first + i + 1),
                         to = point(run.first + i + 2);
      if (!arc_points_fit(from, middle, to))
        return false;
      ovraArc arc;
      ovraArc_ConstructThreePoint(&arc, from, middle, to);
      add_arc(arc);
    }
    if (!run.shares_end)
      append(point(run.first + run.count - 1));
    return true;
  }

  // A circle through three points: one full-circle arc from the first point
  // back to it, clockwise for an exterior ring and counter-clockwise for an
  // interior one (the orientation of the rings of the shape buffer).
  bool circle(const Run &run)
  {
    const ovraArcPoint first = point(run.first), second = point(run.first + 1),
                       third = point(run.first + 2);
    if (!arc_points_fit(first, second, third) || (std::fabs(first.x - third.x) <= OVRA_EPSILON &&
                                                  std::fabs(first.y - third.y) <= OVRA_EPSILON))
      return false;
    ovraArc arc;
    ovraArc_ConstructThreePoint(&arc, first, second, third);
    arc.to = first;
    arc.bits = run.etype == SDO_ETYPE_INTERIOR || (run.etype != SDO_ETYPE_EXTERIOR &&
                                                   (arc.bits & OVRA_ARC_COUNTER_CLOCKWISE) != 0)
                   ? OVRA_ARC_COUNTER_CLOCKWISE
                   : 0;
    ovraArc_SetRadiusAndAngles(&arc);
    const double opposite = (arc.from_angle + arc.to_angle) / 2;
    arc.middle = {arc.center_x + arc.radius * std::cos(opposite),
                  arc.center_y + arc.radius * std::sin(opposite), first.z, first.m};
    add_arc(arc);
    append(first);
    return true;
  }

  void add_arc(ovraArc &arc)
  {
    arc.start_index = count();
    append(arc.from);
    ovraArc_UpdateExtent(&arc, &envelope_, layout_.z >= 0, layout_.m >= 0);
    arcs_.push_back(arc);
  }

  const double *ordinates_;
  const sdo::OrdinateLayout layout_;
  WKSEnvelope4 envelope_{};
  std::vector<int32_t> starts_;
  std::vector<double> xy_, z_, m_;
  std::vector<ovraArc> arcs_;
};

} // namespace

extern "C" void ImportFromSDOPoly(const sdoGEOMETRY *record, int32_t *capacity, int32_t *size,
                                  int32_t *type, uint8_t **buffer)
{
  if (!sdo::counts_fit(record))
    return;
  const uint32_t kind = record->gtype % 100;
  const bool polygon = kind == SDO_GTYPE_POLYGON || kind == SDO_GTYPE_MULTIPOLYGON;
  std::vector<Part> parts;
  if (!ElementPlan(record).build(&parts))
    return;
  PolyImport import(record,
                    sdo::ordinate_layout(record->gtype, record->has_z != 0, record->has_m != 0));
  for (const Part &part : parts) {
    if (!import.part(part))
      return;
  }
  sdo::ShapeBufferWriter out;
  const int32_t code = import.write(polygon, out);
  if (sdo::deliver(out.data(), import.size_needed(static_cast<int64_t>(out.data().size())),
                   capacity, buffer, size))
    *type = code;
}
