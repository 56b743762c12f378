/* Times the intersection and union of two 10,000-vertex areas, the buffers
   of a 1,000-vertex line and of polygons of 100, 1,000 and 10,000 vertices,
   and 1,000,000 points against a 1,000-vertex area, both through the
   geometry engine and through the public operations, and each beside the
   same work through GEOS's C API in the same run. Every figure is the best
   of three rounds; the ratio is ours over GEOS, and the point tests one at a
   time are also given over the engine's call for all points. Arguments,
   when given, name the figures to run: intersection, union, buffer,
   points. */
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "geos_work.h"
#include "gk_coordref.h"
#include "gk_generate.h"
#include "gk_measures.h"
#include "gk_relate.h"
#include "gk_shape.h"
#include "ops/overlay.h"
#include "ops/pipclust.h"
#include "workloads.h"

namespace
{

using bench::Points;

/* Seconds of the best of three rounds of f, and its last result. */
template <class F> double best(F f, double &result)
{
  double seconds = 0;
  for (int round = 0; round < 3; ++round) {
    const auto start = std::chrono::steady_clock::now();
    result = f();
    const double s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    seconds = round == 0 ? s : std::min(seconds, s);
  }
  return seconds;
}

void report(const char *what, double ours, double oursResult, double geos, double geosResult)
{
  std::printf("%-52s %9.4f s  GEOS %9.4f s  ratio %5.2f  (%.6g / %.6g)\n", what, ours, geos,
              ours / geos, oursResult, geosResult);
}

/* Public shapes in a reference whose plane units are system units. */
class Public
{
public:
  Public()
  {
    GkCoordRefCreate(&ref_);
    GkCoordRefSetXY(ref_, 0, 0, 1);
  }
  ~Public()
  {
    for (GkShape *s : owned_)
      GkShapeFree(s);
    GkCoordRefFree(ref_);
  }
  Public(const Public &) = delete;
  Public &operator=(const Public &) = delete;

  GkShape *make()
  {
    GkShape *s = nullptr;
    GkShapeCreate(ref_, &s);
    owned_.push_back(s);
    return s;
  }
  GkShape *polygon(const Points &ring)
  {
    return generate(ring, GkShapeGeneratePolygon);
  }
  GkShape *line(const Points &path)
  {
    return generate(path, GkShapeGenerateSimpleLine);
  }
  GkShape *points(const Points &cloud)
  {
    const std::vector<VL_POINT> plane = planeOf(cloud);
    GkShape *s = make();
    GkShapeGeneratePoint(static_cast<int32_t>(plane.size()), plane.data(), nullptr, nullptr, s);
    return s;
  }

private:
  using Generator = GK_ERROR_CODE (*)(int32_t, int32_t, const int32_t *, const VL_POINT *,
                                      const LFLOAT *, const LFLOAT *, GkShape *);
  static std::vector<VL_POINT> planeOf(const Points &points)
  {
    std::vector<VL_POINT> plane;
    for (const GkSysPoint &p : points)
      plane.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
    return plane;
  }
  GkShape *generate(const Points &points, Generator g)
  {
    const std::vector<VL_POINT> plane = planeOf(points);
    GkShape *s = make();
    g(static_cast<int32_t>(plane.size()), 1, nullptr, plane.data(), nullptr, nullptr, s);
    return s;
  }

  VL_COORDREF *ref_ = nullptr;
  std::vector<GkShape *> owned_;
};

/* Whether the command line asks for the figure `name` (no arguments: all). */
bool wanted(int argc, char **argv, const char *name)
{
  if (argc < 2)
    return true;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], name) == 0)
      return true;
  return false;
}

double areaOf(GkShape *s)
{
  double area = 0;
  GkShapeGetArea(s, 0, &area);
  return area;
}

/* The sum of measure over the shapes of the public intersection of a and b. */
template <class F> double sumOverIntersection(GkShape *a, GkShape *b, F measure)
{
  int32_t count = 0;
  GkShape **list = nullptr;
  GkShapeIntersect(a, b, &count, &list);
  double sum = 0;
  for (int32_t i = 0; i < count; ++i)
    sum += measure(list[i]);
  GkShapeFreeArray(count, list);
  return sum;
}

double partsOf(GkShape *s)
{
  int32_t parts = 0, subParts = 0;
  GkShapeGetNumParts(s, &parts, &subParts);
  return parts;
}

void intersection(bench::Workloads &w, const bench::GeosWork &geos, Public &pub)
{
  double ours = 0, theirs = 0;
  const double baseline = best([&] { return geos.intersection(); }, theirs);
  GkShape a = bench::engineShape(GK_SHAPE_AREA, w.starA),
          b = bench::engineShape(GK_SHAPE_AREA, w.starB);
  double t = best(
      [&] {
        GksOverlayResult result{};
        GksOverlay(&a, &b, &result, GK_OVERLAY_MIN_AREA, GK_OVERLAY_MAX_THINNESS);
        const double area = result.both ? result.both->area : 0;
        GksFreeOverlay(&result);
        return area;
      },
      ours);
  report("intersection of 2 x 10000 vertices, engine", t, ours, baseline, theirs);
  GkShape *pa = pub.polygon(w.starA), *pb = pub.polygon(w.starB);
  t = best([&] { return sumOverIntersection(pa, pb, areaOf); }, ours);
  report("intersection of 2 x 10000 vertices, public", t, ours, baseline, theirs);
}

void unite(bench::Workloads &w, const bench::GeosWork &geos, Public &pub)
{
  double ours = 0, theirs = 0;
  const double baseline = best([&] { return geos.unite(); }, theirs);
  GkShape a = bench::engineShape(GK_SHAPE_AREA, w.starA),
          b = bench::engineShape(GK_SHAPE_AREA, w.starB);
  std::vector<GkSysPoint> room(8 * (w.starA.size() + w.starB.size()));
  double t = best(
      [&] {
        GkShape target{};
        target.points = room.data();
        target.capacity = static_cast<int32_t>(room.size());
        GksUnionAreas(&a, &b, &target);
        return target.area;
      },
      ours);
  report("union of 2 x 10000 vertices, engine", t, ours, baseline, theirs);
  GkShape *pa = pub.polygon(w.starA), *pb = pub.polygon(w.starB), *u = pub.make();
  t = best(
      [&] {
        GkShapeUnion(pa, pb, u);
        return areaOf(u);
      },
      ours);
  report("union of 2 x 10000 vertices, public", t, ours, baseline, theirs);
}

/* The engine's circle has 96 sides, 24 a quadrant; every buffer's target is
   GEOS's time. */
void buffer(bench::Workloads &w, const bench::GeosWork &geos, Public &pub)
{
  double ours = 0, theirs = 0;
  double baseline = best([&] { return geos.buffer(w.bufferDistance, 24); }, theirs);
  GkShape *line = pub.line(w.line), *zone = pub.make();
  double t = best(
      [&] {
        GkShapeGenerateBuffer(line, w.bufferDistance, 1000000, zone);
        return areaOf(zone);
      },
      ours);
  report("buffer of a 1000-vertex line (target 1)", t, ours, baseline, theirs);

  const struct {
    int vertices;
    const Points &ring;
    const char *what;
  } stars[] = {{100, w.smallStar, "buffer of a 100-vertex polygon (target 1)"},
               {1000, w.area, "buffer of a 1000-vertex polygon (target 1)"},
               {10000, w.starA, "buffer of a 10000-vertex polygon (target 1)"}};
  for (const auto &star : stars) {
    baseline =
        best([&] { return geos.bufferStar(star.vertices, w.polygonBufferDistance, 24); }, theirs);
    GkShape *polygon = pub.polygon(star.ring);
    t = best(
        [&] {
          GkShapeGenerateBuffer(polygon, w.polygonBufferDistance, 1000000, zone);
          return areaOf(zone);
        },
        ours);
    report(star.what, t, ours, baseline, theirs);
  }
}

void points(bench::Workloads &w, const bench::GeosWork &geos, Public &pub)
{
  double ours = 0, theirs = 0;
  const double prepared = best([&] { return geos.pointsInArea(); }, theirs);
  GkShape area = bench::engineShape(GK_SHAPE_AREA, w.area),
          cloud = bench::engineShape(GK_SHAPE_MULTIPOINT, w.cloud);
  std::vector<int32_t> inside(w.cloud.size());
  const double engine =
      best([&] { return static_cast<double>(GksClpip(&area, &cloud, inside.data())); }, ours);
  report("1000000 points in a 1000-vertex area, engine", engine, ours, prepared, theirs);

  GkShape *parea = pub.polygon(w.area);
  std::vector<GkShape *> single;
  for (const GkSysPoint &p : w.cloud)
    single.push_back(pub.points({p}));
  double t = best(
      [&] {
        double n = 0;
        for (GkShape *p : single)
          n += GkShapeIsWithin(p, parea);
        return n;
      },
      ours);
  report("1000000 points in a 1000-vertex area, each within", t, ours, prepared, theirs);
  std::printf("%-52s %9.4f s  engine  %9.4f s  ratio %5.2f  (target 2)\n",
              "1000000 points, each within over the engine call", t, engine, t / engine);

  const double overlay = best([&] { return geos.multipointIntersection(); }, theirs);
  GkShape *pcloud = pub.points(w.cloud);
  t = best([&] { return sumOverIntersection(pcloud, parea, partsOf); }, ours);
  report("1000000 points in a 1000-vertex area, intersection", t, ours, overlay, theirs);
}

} // namespace

int main(int argc, char **argv)
{
  bench::Workloads w = bench::makeWorkloads();
  const bench::GeosWork geos(w);
  Public pub;
  const struct {
    const char *name;
    void (*run)(bench::Workloads &, const bench::GeosWork &, Public &);
  } figures[] = {
      {"intersection", intersection}, {"union", unite}, {"buffer", buffer}, {"points", points}};
  for (const auto &f : figures)
    if (wanted(argc, argv, f.name))
      f.run(w, geos, pub);
  return 0;
}
