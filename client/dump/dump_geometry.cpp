// Dumps of envelopes, value ranges and shapes.
#include "dump/dump_lines.h"
#include "gk_shape.h"

#include <cmath>
#include <new>
#include <string>
#include <vector>

namespace
{

const char *text_or_empty(const char *prefix)
{
  return prefix != nullptr ? prefix : "";
}

// The table of a shape's points, with the plane distance from the point
// before (part boundaries are not treated apart).
void list_points(FILE *stream, int32_t count, const VL_POINT *points, const double *z,
                 const double *m)
{
  const std::string rule(48 + (z ? 15 : 0) + (m ? 15 : 0) + 15, '-');
  fprintf(stream, "%s\n", rule.c_str());
  fprintf(stream, "Point          X                Y               %s%s2D Distance \n",
          z ? "Z              " : "", m ? "M              " : "");
  fprintf(stream, "%s\n", rule.c_str());
  for (int32_t i = 0; i < count; ++i) {
    fprintf(stream, "%5u  %15.5f  %15.5f", static_cast<unsigned>(i + 1), points[i].x, points[i].y);
    if (z)
      fprintf(stream, "  %15.5f", z[i]);
    if (m)
      fprintf(stream, "  %15.5f", m[i]);
    if (i > 0)
      fprintf(stream, "  %15.3f",
              std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y));
    fputc('\n', stream);
  }
}

} // namespace

extern "C" void VL_list_envelope(FILE *stream, const VL_ENVELOPE *envelope, int32_t test_empty,
                                 const char *prefix)
{
  if (envelope == nullptr)
    return;
  prefix = text_or_empty(prefix);
  if (test_empty != 0 && (envelope->minx > envelope->maxx || envelope->miny > envelope->maxy)) {
    fprintf(stream, "%s<EMPTY>\n", prefix);
    return;
  }
  fprintf(stream, "%sMinX:%16.5lf, MaxX:%16.5lf\n", prefix, envelope->minx, envelope->maxx);
  fprintf(stream, "%sMinY:%16.5lf, MaxY:%16.5lf\n", prefix, envelope->miny, envelope->maxy);
}

extern "C" void VL_list_range(FILE *stream, double low, double high, const char *axis,
                              const char *prefix)
{
  fprintf(stream, "%sMin%s:%16.5lf, Max%s:%16.5lf\n", text_or_empty(prefix), axis, low, axis, high);
}

extern "C" void VL_list_feature(FILE *stream, GkShape *shape, int32_t test_empty,
                                const char *prefix)
{
  if (shape == nullptr)
    return;
  prefix = text_or_empty(prefix);
  const std::string indent = vlm::dump::nested_indent(prefix);
  const bool with_z = GkShapeIs3D(shape) != 0;
  const bool with_m = GkShapeIsMeasured(shape) != 0;

  int32_t parts = 0;
  int32_t subparts = 0;
  if (GK_ERROR_CODE rc = GkShapeGetNumParts(shape, &parts, &subparts); rc != GK_SUCCESS) {
    fprintf(stream, "Error (%d): Cannot get the number of parts for the feature\n", rc);
    return;
  }
  int32_t count = 0;
  if (GkShapeGetNumPoints(shape, 0, 0, &count) != GK_SUCCESS) {
    fprintf(stream, "Cannot get the number of points for the feature\n");
    return;
  }
  VL_ENVELOPE envelope;
  if (GkShapeGetExtent(shape, 0, &envelope) != GK_SUCCESS) {
    fprintf(stream, "Cannot get the envelope of the feature\n");
    return;
  }
  GK_SHAPE_KIND kind = 0;
  GkShapeGetType(shape, &kind);

  // The record's second header word is the feature id.
  fprintf(stream, "%sFeature Number:        %d\n", prefix,
          static_cast<int32_t>(shape->reserved[1]));
  fprintf(stream, "%sFeature Entity Type:   %s\n", prefix, VLS_decode_entity(kind));
  fprintf(stream, "%sNumber of Points:      %d\n", prefix, count);
  fprintf(stream, "%sFeature Envelope:\n", prefix);
  VL_list_envelope(stream, &envelope, test_empty, indent.c_str());

  double low = 0;
  double high = 0;
  if (with_z) {
    if (GkShapeGetZRange(shape, 0, &low, &high) != GK_SUCCESS) {
      fprintf(stream, "Cannot get the Z coordinate value\n");
      return;
    }
    VL_list_range(stream, low, high, "Z", indent.c_str());
  }
  if (with_m) {
    if (GkShapeGetMRange(shape, 0, &low, &high) != GK_SUCCESS) {
      fprintf(stream, "Cannot get the measure value\n");
      return;
    }
    VL_list_range(stream, low, high, "M", indent.c_str());
  }

  double length = 0;
  if (GkShapeGetLength(shape, 0, &length) != GK_SUCCESS) {
    fprintf(stream, "Cannot get the length or perimeter\n");
    return;
  }
  if (kind == GK_SHAPE_AREA) {
    double area = 0;
    if (GkShapeGetArea(shape, 0, &area) != GK_SUCCESS) {
      fprintf(stream, "Cannot get the area of the feature\n");
      return;
    }
    fprintf(stream, "%sPolygon Perimeter:     %15.5f\n", prefix, length);
    fprintf(stream, "%sPolygon Area:          %15.5f\n", prefix, area);
  } else if (kind == GK_SHAPE_LINE || kind == GK_SHAPE_SIMPLE_LINE) {
    fprintf(stream, "%sLine Length:           %15.5f\n", prefix, length);
  }

  std::vector<VL_POINT> points;
  std::vector<double> z;
  std::vector<double> m;
  try {
    points.resize(static_cast<size_t>(count));
    z.resize(with_z ? static_cast<size_t>(count) : 0);
    m.resize(with_m ? static_cast<size_t>(count) : 0);
  } catch (const std::bad_alloc &) {
    fprintf(stream, "Error: Fail to allocate points array\n");
    return;
  }
  std::vector<int32_t> offsets;
  try {
    // A multipoint reports one offset a point.
    offsets.resize(static_cast<size_t>(parts) + static_cast<size_t>(count) + 1);
  } catch (const std::bad_alloc &) {
    fprintf(stream, "Error: Fail to allocate parts offset array\n");
    return;
  }
  if (count > 0 &&
      GkShapeGetAllPoints(shape, 0, offsets.data(), nullptr, points.data(),
                          with_z ? z.data() : nullptr, with_m ? m.data() : nullptr) != GK_SUCCESS) {
    fprintf(stream, "Fail to get points\n");
    return;
  }
  list_points(stream, count, points.data(), with_z ? z.data() : nullptr,
              with_m ? m.data() : nullptr);
  fputc('\n', stream);
}
