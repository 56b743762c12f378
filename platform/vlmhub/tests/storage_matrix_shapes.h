// The rows of the storage matrix: points, lines of 4,000 points, areas
// with holes, multipart shapes and nil shapes made with the public shape
// calls, their outlines for comparing what a read brings back, and the
// ids and relation words an in-memory search of them gives for a filter.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ops/nvelop.h"
#include "ops/srchtest.h"
#include "vlm_coordref_api.h"
#include "vlm_filter.h"
#include "vlm_shape_api.h"
#include "vlm_shape_ops_api.h"
#include "vlm_shape_table_api.h"

namespace storage_matrix
{

constexpr int32_t kLongLinePoints = 4000;

// What a shape holds: its kind, part count and points in order.
struct Outline {
  int32_t kind = -1;
  int32_t parts = -1;
  std::vector<VL_POINT> points;
};

inline Outline outline_of(const VL_SHAPE *shape)
{
  Outline o;
  EXPECT_EQ(VL_shape_get_type(shape, &o.kind), 0);
  EXPECT_EQ(VL_shape_get_num_parts(shape, &o.parts, nullptr), 0);
  int32_t count = 0;
  EXPECT_EQ(VL_shape_get_num_points(shape, 0, 0, &count), 0);
  if (count < 1)
    return o;
  o.points.resize(static_cast<size_t>(count));
  std::vector<int32_t> parts(static_cast<size_t>(std::max(o.parts, 1)));
  std::vector<int32_t> subparts(static_cast<size_t>(count) + 1);
  EXPECT_EQ(VL_shape_get_all_points(shape, VL_DEFAULT_ROTATION, parts.data(), subparts.data(),
                                    o.points.data(), nullptr, nullptr),
            0);
  return o;
}

// The first difference between what was sent and what came back, to the
// coordinate reference's units; "" when they are the same. An Oracle
// Spatial geometry does not tell a line from a simple line.
inline std::string difference(const Outline &sent, const Outline &got, double unit, bool sdo)
{
  int32_t kind = sent.kind;
  if (sdo && (kind & 0xFF) == GK_SHAPE_LINE && (got.kind & 0xFF) == GK_SHAPE_SIMPLE_LINE)
    kind = (kind & ~0xFF) | GK_SHAPE_SIMPLE_LINE;
  if (kind != got.kind)
    return "kind " + std::to_string(got.kind) + " for " + std::to_string(kind);
  if (sent.parts != got.parts)
    return "parts " + std::to_string(got.parts) + " for " + std::to_string(sent.parts);
  if (sent.points.size() != got.points.size())
    return std::to_string(got.points.size()) + " points for " + std::to_string(sent.points.size());
  for (size_t i = 0; i < sent.points.size(); ++i) {
    const VL_POINT &a = sent.points[i], &b = got.points[i];
    if (std::abs(a.x - b.x) > unit / 2 || std::abs(a.y - b.y) > unit / 2)
      return "point " + std::to_string(i) + " is (" + std::to_string(b.x) + ", " +
             std::to_string(b.y) + ") for (" + std::to_string(a.x) + ", " + std::to_string(a.y) +
             ")";
  }
  return "";
}

// The shapes of the matrix, by row id; nil rows hold a shape without
// points. Made and freed while a connection is open.
class MatrixShapes
{
public:
  explicit MatrixShapes(const VL_COORDREF *coordref) : coordref_(coordref)
  {
    int32_t id = 0;
    for (int32_t i = 0; i < 6; ++i) { // points, one in the filter's hole
      const VL_POINT p{120 + 61.25 * i, 110 + 57.5 * i};
      EXPECT_EQ(VL_shape_generate_point(1, &p, nullptr, nullptr, add(++id)), 0);
    }
    for (int32_t i = 0; i < 3; ++i) { // zigzags of 4,000 points across the extent
      std::vector<VL_POINT> line;
      for (int32_t k = 0; k < kLongLinePoints; ++k)
        line.push_back({50 + k * 0.225, 150 + 250 * i + (k % 2 == 0 ? 0 : 12.5)});
      EXPECT_EQ(VL_shape_generate_line(kLongLinePoints, 1, nullptr, line.data(), nullptr, nullptr,
                                       add(++id)),
                0);
    }
    const double squares[][4] = {{100, 560, 150, 40}, {290, 420, 150, 40}, {480, 640, 150, 40},
                                 {320, 320, 160, 40}}; // corner, side, inset of the hole
    for (const auto &square : squares)
      ring_square(add(++id), square[0], square[1], square[2], square[3]);
    { // two points, two lines, two squares
      const VL_POINT points[] = {{700, 80}, {760, 95}};
      EXPECT_EQ(VL_shape_generate_point(2, points, nullptr, nullptr, add(++id)), 0);
      const VL_POINT lines[] = {{330, 380}, {470, 420}, {480, 700}, {600, 720}, {650, 820}};
      const int32_t line_parts[] = {0, 2};
      EXPECT_EQ(
          VL_shape_generate_line(5, 2, line_parts, lines, nullptr, nullptr, add(++id)), 0);
      const VL_POINT squares[] = {{820, 820}, {820, 900}, {900, 900}, {900, 820}, {820, 820},
                                  {360, 330}, {360, 370}, {400, 370}, {400, 330}, {360, 330}};
      const int32_t square_parts[] = {0, 5};
      EXPECT_EQ(VL_shape_generate_polygon(10, 2, square_parts, squares, nullptr, nullptr,
                                          add(++id)),
                0);
    }
    for (int32_t i = 0; i < 3; ++i) // nil shapes
      add(++id);
    // The filter: the first square with its hole, which the rows cross,
    // touch, hold and leave.
    EXPECT_EQ(VL_shape_create(coordref_, &filter_), 0);
    ring_square(filter_, 300, 300, 200, 50);
  }
  ~MatrixShapes()
  {
    for (auto &[id, shape] : shapes_)
      VL_shape_free(shape);
    VL_shape_free(filter_);
  }
  MatrixShapes(const MatrixShapes &) = delete;
  MatrixShapes &operator=(const MatrixShapes &) = delete;

  const std::map<int32_t, VL_SHAPE *> &shapes() const
  {
    return shapes_;
  }
  VL_SHAPE *filter() const
  {
    return filter_;
  }
  static std::string name_of(int32_t id)
  {
    return "row " + std::to_string(id);
  }
  // The bytes of the row's LONG RAW value.
  static std::vector<unsigned char> data_of(int32_t id)
  {
    std::vector<unsigned char> bytes(static_cast<size_t>(8 + id));
    for (size_t i = 0; i < bytes.size(); ++i)
      bytes[i] = static_cast<unsigned char>(id * 7 + static_cast<int32_t>(i));
    return bytes;
  }

  // The ids of the shapes that pass the filter under the method, as the
  // in-memory shape table finds them.
  std::set<int32_t> search(int32_t method) const
  {
    const VL_ENVELOPE extent{0, 0, 1000, 1000};
    VL_STABLE *table = nullptr;
    EXPECT_EQ(VL_stable_create(&extent, coordref_, &table), 0);
    for (const auto &[id, shape] : shapes_)
      if (!VL_shape_is_nil(shape))
        EXPECT_EQ(VL_stable_add_shape(table, shape, id, nullptr), 0);
    VL_FILTER filter = filter_of(method);
    std::set<int32_t> ids;
    EXPECT_EQ(VL_stable_search(table, 1, &filter, collect, &ids), 0);
    VL_stable_free(table);
    return ids;
  }
  VL_FILTER filter_of(int32_t method, const char *table = "", const char *column = "") const
  {
    VL_FILTER filter{};
    std::snprintf(filter.table, sizeof filter.table, "%s", table);
    std::snprintf(filter.column, sizeof filter.column, "%s", column);
    filter.filter_type = VL_SHAPE_FILTER;
    filter.filter.shape = filter_;
    filter.method = method;
    filter.truth = 1;
    return filter;
  }
  // The relation word of the filter and the row's shape that a search
  // asked for masks reports.
  int32_t relation_word(int32_t id) const
  {
    GkShape candidate = shapes_.at(id)->geometry;
    EXPECT_EQ(GksNvelop(&candidate), 0);
    GkStagedShape staged{};
    staged.shape = &filter_->geometry;
    GK_RELATION_WORD word = 0;
    int32_t matrix[GK_RELATION_CELLS] = {};
    GksSrchComp(&staged, &candidate, GK_SEARCH_ET_OR_II, &word, matrix, 1);
    std::free(staged.work);
    return static_cast<int32_t>(word);
  }

private:
  VL_SHAPE *add(int32_t id)
  {
    VL_SHAPE *shape = nullptr;
    EXPECT_EQ(VL_shape_create(coordref_, &shape), 0);
    shapes_[id] = shape;
    return shape;
  }
  static void ring_square(VL_SHAPE *shape, double x, double y, double side, double inset)
  {
    const double a = x + inset, b = y + inset, c = x + side - inset, d = y + side - inset;
    const VL_POINT ring[] = {{x, y},      {x, y + side}, {x + side, y + side}, {x + side, y},
                             {x, y},      {a, b},        {c, b},               {c, d},
                             {a, d},      {a, b}};
    const int32_t parts[] = {0, 5};
    EXPECT_EQ(VL_shape_generate_polygon(10, 2, parts, ring, nullptr, nullptr, shape), 0);
  }
  static int32_t collect(void *argument, VL_SHAPE *, int32_t id, void *, int16_t, int32_t *)
  {
    static_cast<std::set<int32_t> *>(argument)->insert(id);
    return 1;
  }

  const VL_COORDREF *coordref_;
  std::map<int32_t, VL_SHAPE *> shapes_;
  VL_SHAPE *filter_ = nullptr;
};

} // namespace storage_matrix
