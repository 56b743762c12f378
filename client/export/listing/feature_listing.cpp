// Listings of one shape with its points, and of the statistics of the
// shapes of a file.
#include "export/listing/vlmx_listing.h"

#include "gk_shape.h"
#include "vlm_list.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace
{

constexpr int32_t kZ = 0x10000, kMeasure = 0x80000;
constexpr const char *kUnit = "";

bool envelope_shown(const VL_ENVELOPE &e)
{
  return e.minx <= e.maxx && e.miny <= e.maxy;
}

void point_table(FILE *out, GkShape *shape, int32_t count, bool z, bool m)
{
  std::fprintf(out, "------------------------------------------------%s%s---------------\n",
               z ? "---------------" : "", m ? "---------------" : "");
  std::fprintf(out, "Point          X                Y               %s%s2D Distance \n",
               z ? "Z              " : "", m ? "M              " : "");
  std::fprintf(out, "------------------------------------------------%s%s---------------\n",
               z ? "---------------" : "", m ? "---------------" : "");
  int32_t parts = 0, rings = 0;
  if (GkShapeGetNumParts(shape, &parts, &rings) != GK_SUCCESS)
    parts = 0;
  std::vector<VL_POINT> points(static_cast<size_t>(count));
  std::vector<LFLOAT> zs(z ? static_cast<size_t>(count) : 0),
      ms(m ? static_cast<size_t>(count) : 0);
  std::vector<int32_t> offsets(static_cast<size_t>(parts) + 1),
      ring_offsets(static_cast<size_t>(rings) + 1);
  if (GkShapeGetAllPoints(shape, 1, offsets.data(), ring_offsets.data(), points.data(),
                          z ? zs.data() : nullptr, m ? ms.data() : nullptr) != GK_SUCCESS) {
    std::fprintf(out, "Fail to get points\n");
    return;
  }
  for (int32_t i = 0; i < count; ++i) {
    const VL_POINT &p = points[static_cast<size_t>(i)];
    std::fprintf(out, "%5u  %15.5f  %15.5f", static_cast<unsigned>(i + 1), p.x, p.y);
    if (z)
      std::fprintf(out, "  %15.5f", zs[static_cast<size_t>(i)]);
    if (m)
      std::fprintf(out, "  %15.5f", ms[static_cast<size_t>(i)]);
    if (i == 0) {
      std::fprintf(out, "\n");
      continue;
    }
    const VL_POINT &before = points[static_cast<size_t>(i) - 1];
    std::fprintf(out, "  %15.3f\n", std::hypot(p.x - before.x, p.y - before.y));
  }
  std::fprintf(out, "\n");
}

} // namespace

extern "C" void VLS_list_feature(VL_SHAPE *shape, const VL_LAYERINFO *layer)
{
  if (shape == nullptr || layer == nullptr)
    return;
  FILE *out = VLS_list_file_ptr();
  GkShape *g = &shape->geometry;
  int32_t parts = 0, rings = 0, count = 0;
  GK_SHAPE_KIND kind = GK_SHAPE_NIL;
  VL_ENVELOPE envelope{};
  if (const GK_ERROR_CODE rc = GkShapeGetNumParts(g, &parts, &rings); rc != GK_SUCCESS) {
    std::fprintf(out, "Error (%d): Cannot get the number of parts for the feature\n", rc);
    return;
  }
  if (GkShapeGetNumPoints(g, 0, 0, &count) != GK_SUCCESS) {
    std::fprintf(out, "Cannot get the number of points for the feature\n");
    return;
  }
  if (GkShapeGetType(g, &kind) != GK_SUCCESS) {
    std::fprintf(out, "Cannot get the feature type\n");
    return;
  }
  if (GkShapeGetExtent(g, 0, &envelope) != GK_SUCCESS) {
    std::fprintf(out, "Cannot get the feature extent\n");
    return;
  }
  std::fprintf(out, "Feature ID            ........... %-9d\n", static_cast<int>(g->reserved[1]));
  std::fprintf(out, "Feature Entity Type   ........... %s\n", VLS_decode_entity(kind));
  std::fprintf(out, "Number of Points      ........... %-5d\n", count);
  if (envelope_shown(envelope)) {
    std::fprintf(out, "Feature Envelope MinX ........... %15.5f %s\n", envelope.minx, kUnit);
    std::fprintf(out, "                 MinY ........... %15.5f %s\n", envelope.miny, kUnit);
    std::fprintf(out, "                 MaxX ........... %15.5f %s\n", envelope.maxx, kUnit);
    std::fprintf(out, "                 MaxY ........... %15.5f %s\n", envelope.maxy, kUnit);
  } else {
    std::fprintf(out, "Feature Envelope      ........... <EMPTY>\n");
  }
  const bool z = (layer->eflags & kZ) != 0, m = (layer->eflags & kMeasure) != 0;
  LFLOAT low = 0, high = 0;
  if (z) {
    if (GkShapeGetZRange(g, 0, &low, &high) != GK_SUCCESS) {
      std::fprintf(out, "Cannot get the Z coordinate value\n");
      return;
    }
    std::fprintf(out, "                 MinZ ........... %15.5f\n", low);
    std::fprintf(out, "                 MzxZ ........... %15.5f\n", high);
  }
  if (m) {
    if (GkShapeGetMRange(g, 0, &low, &high) != GK_SUCCESS) {
      std::fprintf(out, "Cannot get the measure value\n");
      return;
    }
    std::fprintf(out, "                 MinM ........... %15.5f\n", low);
    std::fprintf(out, "                 MaxM ........... %15.5f\n", high);
  }
  LFLOAT length = 0, area = 0;
  if (GkShapeGetLength(g, 0, &length) != GK_SUCCESS) {
    std::fprintf(out, "Cannot get the length or perimeter\n");
    return;
  }
  const int32_t basic = kind & 0xff;
  if (basic == GK_SHAPE_AREA) {
    if (GkShapeGetArea(g, 0, &area) != GK_SUCCESS) {
      std::fprintf(out, "Cannot get the area of the feature\n");
      return;
    }
    std::fprintf(out, "Polygon Perimeter     ........... %15.5f %s \n", length, kUnit);
    std::fprintf(out, "Polygon Area          ........... %15.5f sq. %s\n", area, kUnit);
  } else if (basic == GK_SHAPE_LINE || basic == GK_SHAPE_SIMPLE_LINE) {
    std::fprintf(out, "Line Length           ........... %15.5f %s \n", length, kUnit);
  }
  if (count < 1) {
    std::fprintf(out, "\n");
    return;
  }
  point_table(out, g, count, z, m);
}

extern "C" void VLS_list_layer_stats(const VL_VLMXSTATS *stats, uint32_t nulls)
{
  if (stats == nullptr)
    return;
  FILE *out = VLS_list_file_ptr();
  const struct {
    const char *label;
    uint32_t count;
  } kinds[] = {{"Total Nil Features:\t\t%10u \n", stats->nil_count},
               {"Total Point Features:\t\t%10u \n", stats->point_count},
               {"Total MultiPoint Features:\t%10u \n", stats->multipoint_count},
               {"Total Spaghetti Features:\t%10u \n", stats->line_count},
               {"Total Pasta Features:\t\t%10u \n", stats->multiline_count},
               {"Total Linear Features:\t\t%10u \n", stats->simple_line_count},
               {"Total MultiLine Features:\t%10u \n", stats->multi_simple_line_count},
               {"Total Area Features:\t\t%10u \n", stats->area_count},
               {"Total MultiArea Features:\t%10u \n", stats->multiarea_count}};
  std::fprintf(out, "Spatial Column Statistics: \n");
  for (const auto &kind : kinds)
    if (kind.count != 0)
      std::fprintf(out, kind.label, kind.count);
  const auto total = static_cast<uint32_t>(stats->feature_count);
  if (total > 0)
    std::fprintf(out, "\t\t\t\t------------------------------\n");
  std::fprintf(out, "Total Features:\t\t\t%10u\n", total);
  if (nulls > 0)
    std::fprintf(out, "Num of NULL_VALUE Features:\t%10u\n", nulls);
  std::fprintf(out, "\n");
  if (total == 0)
    return;
  std::fprintf(out, "Minimum Feature Number:\t\t%10u\n", stats->min_fid);
  std::fprintf(out, "Maximum Feature Number:\t\t%10u\n", stats->max_fid);
  std::fprintf(out, "Largest Feature:\t\t%10u Points\n", static_cast<uint32_t>(stats->max_points));
  std::fprintf(out, "Smallest Feature:\t\t%10u Points\n", static_cast<uint32_t>(stats->min_points));
  std::fprintf(out, "Average Feature:\t\t%10.2f Points\n", stats->avg_points);
  if (stats->line_count + stats->multiline_count + stats->simple_line_count +
          stats->multi_simple_line_count >
      0) {
    std::fprintf(out, "Minimum Line String Length:        %20.6lf %s\n", stats->min_length, kUnit);
    std::fprintf(out, "Maximum Line String Length:        %20.6lf %s\n", stats->max_length, kUnit);
    std::fprintf(out, "Average Line String Length:        %20.6lf %s\n", stats->avg_length, kUnit);
  }
  if (stats->area_count + stats->multiarea_count > 0) {
    std::fprintf(out, "Minimum Polygon Area:              %20.5lf sq. %s\n", stats->min_area,
                 kUnit);
    std::fprintf(out, "Maximum Polygon Area:              %20.5lf sq. %s\n", stats->max_area,
                 kUnit);
    std::fprintf(out, "Average Polygon Area:              %20.5lf sq. %s\n", stats->avg_area,
                 kUnit);
    std::fprintf(out, "Minimum Polygon Perimeter:         %20.5lf %s\n", stats->min_length, kUnit);
    std::fprintf(out, "Maximum Polygon Perimeter:         %20.5lf %s\n", stats->max_length, kUnit);
    std::fprintf(out, "Average Polygon Perimeter:         %20.5lf %s\n", stats->avg_length, kUnit);
  }
  const VL_ENVELOPE envelope = {stats->minx, stats->miny, stats->maxx, stats->maxy};
  if (envelope_shown(envelope)) {
    std::fprintf(out, "Layer Envelope:\n");
    std::fprintf(out, "\t\tminx:%16.5f,\t", envelope.minx);
    std::fprintf(out, "miny:%16.5f %s\n", envelope.miny, kUnit);
    std::fprintf(out, "\t\tmaxx:%16.5f,\t", envelope.maxx);
    std::fprintf(out, "maxy:%16.5f %s\n", envelope.maxy, kUnit);
  } else {
    std::fprintf(out, "Layer Envelope:               <EMPTY>\n");
  }
}
