// Arcs replaced by points every 2 degrees.
#include "layers/sdo_geometry/densify.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "layers/sdo_geometry/ovra_arc.h"
#include "layers/sdo_geometry/sdo_geometry.h"
#include "layers/sdo_geometry/shape_buffer.h"

namespace
{

// Points of one arc: fewer than 180 even for a full circle.
constexpr int32_t kMostArcPoints = 180;

// The densified points, written through cursors into room reserved for
// every point and arc of the record.
struct DensePoints {
  std::vector<double> xy, z, m;
  std::vector<int32_t> ids;
  double *xy_at, *z_at, *m_at;
  int32_t *ids_at;

  DensePoints(const sdo::PartsBody &body, const sdo::ShapeTypeFlags &flags)
  {
    const size_t room = static_cast<size_t>(body.points()) + size_t{kMostArcPoints} * body.curves();
    xy.resize(2 * room);
    z.resize(flags.z ? room : 0);
    m.resize(flags.m ? room : 0);
    ids.resize(flags.ids ? room : 0);
    xy_at = xy.data();
    z_at = flags.z ? z.data() : nullptr;
    m_at = flags.m ? m.data() : nullptr;
    ids_at = flags.ids ? ids.data() : nullptr;
  }
  int32_t count() const
  {
    return static_cast<int32_t>((xy_at - xy.data()) / 2);
  }
  void copy(const sdo::PartsBody &body, int32_t i)
  {
    const auto at = static_cast<size_t>(i);
    *xy_at++ = body.xy[2 * at];
    *xy_at++ = body.xy[2 * at + 1];
    if (z_at != nullptr)
      *z_at++ = body.z[at];
    if (m_at != nullptr)
      *m_at++ = body.m[at];
    if (ids_at != nullptr)
      *ids_at++ = body.ids[at];
  }
  void arc(const sdo::PartsBody &body, int32_t i, const uint8_t *curve)
  {
    const auto at = static_cast<size_t>(i);
    ovraArc arc;
    ovraArc_Construct(&arc, body.xy[2 * at], body.xy[2 * at + 1], body.xy[2 * at + 2],
                      body.xy[2 * at + 3], nullptr, nullptr, &curve);
    arc.from.z = body.z.empty() ? 0 : body.z[at];
    arc.from.m = body.m.empty() ? 0 : body.m[at];
    ovraArc_EmitDensified(&arc, &xy_at, z_at != nullptr ? &z_at : nullptr,
                          m_at != nullptr ? &m_at : nullptr, ids_at != nullptr ? &ids_at : nullptr);
  }
  // Trims the room to the points written.
  void finish()
  {
    const auto n = static_cast<size_t>(count());
    xy.resize(2 * n);
    z.resize(z.empty() ? 0 : n);
    m.resize(m.empty() ? 0 : n);
    ids.resize(ids.empty() ? 0 : n);
  }
};

// The parts with their arcs densified; part starts into `starts`.
void densify_parts(const sdo::PartsBody &body, DensePoints &out, std::vector<int32_t> &starts)
{
  int32_t curve = 0;
  auto next_curve = [&] {
    return curve < body.curves() ? body.curve_starts[curve] : body.points();
  };
  for (int32_t k = 0; k < body.parts(); ++k) {
    starts.push_back(out.count());
    const int32_t end = body.part_end(k);
    for (int32_t i = body.starts[static_cast<size_t>(k)]; i < end;) {
      if (i < next_curve()) {
        out.copy(body, i++);
        continue;
      }
      out.arc(body, i, body.curve_bodies[static_cast<size_t>(curve++)]);
      // The end of an arc is the next point, written by the next step;
      // the part's last point ends the part.
      if (++i == end - 1)
        out.copy(body, i++);
    }
  }
  out.finish();
}

int32_t densify(const uint8_t *buffer, int32_t size, uint8_t **densified, int32_t *densified_size)
{
  sdo::ShapeBufferReader reader(buffer, size);
  int32_t type = 0;
  if (!reader.i32(&type))
    return SDO_INVALID_SHAPE;
  const sdo::ShapeFamily family = sdo::shape_family(type);
  const sdo::ShapeTypeFlags flags = sdo::shape_type_flags(type);
  if ((family != sdo::ShapeFamily::kLine && family != sdo::ShapeFamily::kArea) || !flags.curves)
    return 0;
  sdo::PartsBody body;
  if (!sdo::read_parts_body(reader, flags, &body))
    return SDO_INVALID_SHAPE;
  if (body.curves() == 0)
    return 0;

  DensePoints points(body, flags);
  std::vector<int32_t> starts;
  densify_parts(body, points, starts);

  // Without its curve block the buffer takes the plain code the shape
  // readers know; a buffer with point ids keeps its general code.
  sdo::ShapeBufferWriter out;
  out.i32(flags.ids ? type : sdo::plain_type_code(family, flags.z, flags.m));
  out.bytes(body.box, sdo::kBoxSize);
  out.i32(body.parts());
  out.i32(points.count());
  out.i32s(starts);
  out.f64s(points.xy);
  if (flags.z) {
    out.bytes(body.z_range, sdo::kRangeSize);
    out.f64s(points.z);
  }
  if (flags.m) {
    out.bytes(body.m_range, sdo::kRangeSize);
    out.f64s(points.m);
  }
  out.i32s(points.ids);
  const std::vector<uint8_t> &bytes = out.data();
  if (bytes.size() > INT32_MAX)
    return SDO_INVALID_SHAPE;
  *densified = static_cast<uint8_t *>(std::malloc(bytes.size()));
  if (*densified == nullptr)
    return SDO_OUT_OF_MEMORY;
  std::memcpy(*densified, bytes.data(), bytes.size());
  *densified_size = static_cast<int32_t>(bytes.size());
  return 0;
}

} // namespace

extern "C" {

void ovraArc_EmitDensified(const ovraArc *arc, double **xy, double **z, double **m, int32_t **ids)
{
  const double sweep = std::fabs(arc->to_angle - arc->from_angle);
  const double steps = sweep / OVRA_DENSIFY_STEP;
  // n steps of sweep / n; fewer than 2 steps count as 2 (the start alone).
  const int32_t n =
      steps >= 2 ? (steps < kMostArcPoints ? static_cast<int32_t>(steps) : kMostArcPoints) : 2;
  const double step = sweep / n;
  const double direction = (arc->bits & OVRA_ARC_COUNTER_CLOCKWISE) != 0 ? 1 : -1;
  for (int32_t k = 0; k <= n - 2; ++k) {
    const double angle = arc->from_angle + k * step * direction;
    *(*xy)++ = k == 0 ? arc->from.x : arc->center_x + arc->radius * std::cos(angle);
    *(*xy)++ = k == 0 ? arc->from.y : arc->center_y + arc->radius * std::sin(angle);
    if (z != nullptr)
      *(*z)++ = arc->from.z;
    if (m != nullptr)
      *(*m)++ = arc->from.m;
    if (ids != nullptr)
      *(*ids)++ = 0;
  }
}

int32_t DensifyOVRAGeometry(const uint8_t *buffer, int32_t size, uint8_t **densified,
                            int32_t *densified_size)
{
  *densified = nullptr;
  *densified_size = 0;
  try {
    return densify(buffer, size, densified, densified_size);
  } catch (const std::bad_alloc &) {
    return SDO_OUT_OF_MEMORY;
  }
}

} // extern "C"
