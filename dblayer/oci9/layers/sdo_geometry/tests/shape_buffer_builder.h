// Shape buffers written value by value, for tests and seed writers: points,
// multipoints, and lines and areas with value blocks, ids and curves.
#pragma once

#include <algorithm>
#include <vector>

#include "layers/sdo_geometry/shape_buffer.h"

namespace sdo_test
{

using Bytes = std::vector<uint8_t>;

// A curve record: the arc from point `start` to the next around the centre.
struct Curve {
  int32_t start;
  double center_x;
  double center_y;
  int32_t bits;
};

inline void write_range(sdo::ShapeBufferWriter &out, const std::vector<double> &values)
{
  const auto range = std::minmax_element(values.begin(), values.end());
  out.f64(values.empty() ? 0 : *range.first);
  out.f64(values.empty() ? 0 : *range.second);
}

inline void write_box(sdo::ShapeBufferWriter &out, const std::vector<double> &xy)
{
  std::vector<double> x, y;
  for (size_t i = 0; i + 1 < xy.size(); i += 2) {
    x.push_back(xy[i]);
    y.push_back(xy[i + 1]);
  }
  const auto xs = std::minmax_element(x.begin(), x.end());
  const auto ys = std::minmax_element(y.begin(), y.end());
  out.f64(x.empty() ? 0 : *xs.first);
  out.f64(y.empty() ? 0 : *ys.first);
  out.f64(x.empty() ? 0 : *xs.second);
  out.f64(y.empty() ? 0 : *ys.second);
}

// Values in record order: x, y, then z and measure as the type has them.
inline Bytes point_buffer(int32_t type, const std::vector<double> &values,
                          const std::vector<int32_t> &id = {})
{
  sdo::ShapeBufferWriter out;
  out.i32(type);
  out.f64s(values);
  out.i32s(id);
  return out.data();
}

inline Bytes multipoint_buffer(int32_t type, const std::vector<double> &xy,
                               const std::vector<double> &z = {}, const std::vector<double> &m = {},
                               const std::vector<int32_t> &ids = {})
{
  sdo::ShapeBufferWriter out;
  out.i32(type);
  write_box(out, xy);
  out.i32(static_cast<int32_t>(xy.size() / 2));
  out.f64s(xy);
  for (const std::vector<double> *block : {&z, &m}) {
    if (!block->empty()) {
      write_range(out, *block);
      out.f64s(*block);
    }
  }
  out.i32s(ids);
  return out.data();
}

struct PartsBuffer {
  int32_t type;
  std::vector<int32_t> starts;
  std::vector<double> xy;
  std::vector<double> z = {};
  std::vector<double> m = {};
  std::vector<int32_t> ids = {};
  std::vector<Curve> curves = {};
};

// A line or area record; the curve block follows when the type has the
// curves bit.
inline Bytes parts_buffer(const PartsBuffer &parts)
{
  sdo::ShapeBufferWriter out;
  out.i32(parts.type);
  write_box(out, parts.xy);
  out.i32(static_cast<int32_t>(parts.starts.size()));
  out.i32(static_cast<int32_t>(parts.xy.size() / 2));
  out.i32s(parts.starts);
  out.f64s(parts.xy);
  for (const std::vector<double> *block : {&parts.z, &parts.m}) {
    if (!block->empty()) {
      write_range(out, *block);
      out.f64s(*block);
    }
  }
  out.i32s(parts.ids);
  if ((static_cast<uint32_t>(parts.type) & sdo::kCurvesBit) != 0) {
    out.i32(static_cast<int32_t>(parts.curves.size()));
    for (const Curve &curve : parts.curves) {
      out.i32(curve.start);
      out.i32(sdo::kArcSegment);
      out.f64(curve.center_x);
      out.f64(curve.center_y);
      out.i32(curve.bits);
    }
  }
  return out.data();
}

} // namespace sdo_test
