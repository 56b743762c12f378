// Writing shapes in the text form, and the size the writer may need.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "gk_shape.h"
#include "gk_text.h"
#include "shape/gks_parts.h"
#include "shape/gks_shape.h"

namespace {

const char *const kKeywords[] = {
    "POINT ",           "POINT M ",           "POINT Z ",           "POINT ZM ",
    "MULTIPOINT ",      "MULTIPOINT M ",      "MULTIPOINT Z ",      "MULTIPOINT ZM ",
    "LINESTRING ",      "LINESTRING M ",      "LINESTRING Z ",      "LINESTRING ZM ",
    "POLYGON ",         "POLYGON M ",         "POLYGON Z ",         "POLYGON ZM ",
    "MULTILINESTRING ", "MULTILINESTRING M ", "MULTILINESTRING Z ", "MULTILINESTRING ZM ",
    "MULTIPOLYGON ",    "MULTIPOLYGON M ",    "MULTIPOLYGON Z ",    "MULTIPOLYGON ZM "};

enum Family : int32_t { kPoint = 4, kMultiPoint = 8, kLine = 12, kPolygon = 16, kMultiLine = 20, kMultiPolygon = 24 };

GK_ERROR_CODE text_type(const GkShape *shape, GK_SQL_TYPE *type) {
  int32_t base = 0;
  switch (shape->kind) {
    case GK_SHAPE_NIL: return GK_NO_TEXT_FOR_NIL;
    case GK_SHAPE_POINT: base = kPoint; break;
    case GK_SHAPE_LINE:
    case GK_SHAPE_SIMPLE_LINE: base = kLine; break;
    case GK_SHAPE_AREA: base = kPolygon; break;
    case GK_SHAPE_MULTIPOINT: base = kMultiPoint; break;
    case GK_SHAPE_MULTILINE:
    case GK_SHAPE_MULTI_SIMPLE_LINE: base = kMultiLine; break;
    case GK_SHAPE_MULTIAREA: base = kMultiPolygon; break;
    default: return GK_INVALID_KIND;
  }
  *type = base + (shape->zValues ? 2 : 0) + (shape->mValues ? 1 : 0);
  return GK_SUCCESS;
}

// " %.8f" of a value in the C locale.
void append_number(std::string &out, double v) {
  char buf[400];
  out += ' ';
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 8);
  out.append(buf, r.ptr);
}

class TextWriter {
 public:
  TextWriter(const GkShape &shape, int32_t maxLength) : shape_(shape), max_(maxLength) {}

  std::string &text() { return out_; }

  bool append_fixed(const char *s) {
    if (static_cast<int64_t>(out_.size() + std::strlen(s)) + 1 > max_) return false;
    out_ += s;
    return true;
  }

  // "(" then " x y [z] [m]," per point, the last "," turned into ")".
  GK_ERROR_CODE point_list(const VL_POINT *p, const double *z, const double *m, int32_t n) {
    if (static_cast<int64_t>(out_.size()) > max_ - 2) return GK_TEXT_TOO_LONG;
    out_ += '(';
    std::string group;
    for (int32_t i = 0; i < n; ++i) {
      group.clear();
      append_number(group, p[i].x);
      append_number(group, p[i].y);
      if (shape_.zValues) append_number(group, z[i]);
      if (shape_.mValues) append_number(group, m[i]);
      group += ',';
      if (static_cast<int64_t>(out_.size() + group.size()) + 1 > max_) return GK_TEXT_TOO_LONG;
      out_ += group;
    }
    out_.back() = ')';
    return GK_SUCCESS;
  }

  // "(" then each path as a point list and ",", the last "," turned into ")".
  template <typename Path>
  GK_ERROR_CODE path_list(int32_t paths, Path path) {
    if (static_cast<int64_t>(out_.size()) > max_ - 2) return GK_TEXT_TOO_LONG;
    out_ += '(';
    for (int32_t k = 0; k < paths; ++k) {
      const GK_ERROR_CODE rc = path(k);
      if (rc != GK_SUCCESS) return rc;
      if (static_cast<int64_t>(out_.size()) > max_ - 2) return GK_TEXT_TOO_LONG;
      out_ += ',';
    }
    out_.back() = ')';
    return GK_SUCCESS;
  }

 private:
  const GkShape &shape_;
  const int64_t max_;
  std::string out_;
};

GK_ERROR_CODE write_body(TextWriter &w, const GkShape *shape, GK_SQL_TYPE type) {
  const bool area = GksIsAreaKind(shape->kind);
  int32_t parts = 0, rings = 0, n = 0;
  GksShapeGetPartCounts(shape, &parts, &rings);
  GK_ERROR_CODE rc = GkShapeGetNumPoints(shape, 0, 0, &n);
  if (rc != GK_SUCCESS) return rc;
  if (!area) rings = parts;
  std::vector<VL_POINT> pts(static_cast<size_t>(n));
  std::vector<double> z(shape->zValues ? static_cast<size_t>(n) : 0);
  std::vector<double> m(shape->mValues ? static_cast<size_t>(n) : 0);
  std::vector<int32_t> partStart(static_cast<size_t>(parts) + 1), ringStart(static_cast<size_t>(rings) + 1);
  const GkPointRoom room{parts, rings, n};
  rc = GksShapeGetAllPointsBounded(shape, 1, &room, partStart.data(), ringStart.data(), pts.data(),
                                   shape->zValues ? z.data() : nullptr,
                                   shape->mValues ? m.data() : nullptr);
  if (rc != GK_SUCCESS) return rc;
  partStart[static_cast<size_t>(parts)] = rings;
  ringStart[static_cast<size_t>(rings)] = n;

  auto list = [&](int32_t from, int32_t count) {
    return w.point_list(pts.data() + from, z.empty() ? nullptr : z.data() + from,
                        m.empty() ? nullptr : m.data() + from, count);
  };
  auto ring = [&](int32_t r) {
    const int32_t from = ringStart[static_cast<size_t>(r)];
    return list(from, ringStart[static_cast<size_t>(r) + 1] - from);
  };
  switch ((type - 4) / 4 * 4 + 4) {
    case kPoint: return list(0, 1);
    case kMultiPoint:
    case kLine: return list(0, n);
    case kPolygon:
    case kMultiLine: return w.path_list(rings, ring);
    default:
      return w.path_list(parts, [&](int32_t k) {
        const int32_t first = partStart[static_cast<size_t>(k)];
        return w.path_list(partStart[static_cast<size_t>(k) + 1] - first,
                           [&](int32_t r) { return ring(first + r); });
      });
  }
}

GK_ERROR_CODE to_text(const GkShape *shape, GK_SQL_TYPE type, int32_t maxLength, char *text) {
  if (!GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  if (text == nullptr) return GK_NULL_ARGUMENT;
  if (type == 0) {
    const GK_ERROR_CODE rc = text_type(shape, &type);
    if (rc != GK_SUCCESS) return rc;
  }
  if (type < 4 || type > 27) return GK_INVALID_GEOMETRY_TYPE;
  TextWriter w(*shape, maxLength);
  GK_ERROR_CODE rc = GK_TEXT_TOO_LONG;
  if (w.append_fixed(kKeywords[type - 4])) {
    if (shape->kind == GK_SHAPE_NIL) {
      rc = w.append_fixed("EMPTY") ? GK_SUCCESS : GK_TEXT_TOO_LONG;
    } else {
      rc = write_body(w, shape, type);
    }
  }
  // What was written always fits, NUL included, when the buffer has room at all.
  if (maxLength > 0) {
    const size_t n = std::min(w.text().size(), static_cast<size_t>(maxLength) - 1);
    std::memcpy(text, w.text().data(), n);
    text[n] = '\0';
  }
  return rc;
}

}  // namespace

extern "C" {

GK_ERROR_CODE GkShapeToText(const GkShape *shape, GK_SQL_TYPE sqlType, int32_t maxLength,
                            char *text) {
  try {
    return to_text(shape, sqlType, maxLength, text);
  } catch (const std::bad_alloc &) {
    return GK_OUT_OF_MEMORY;
  }
}

GK_ERROR_CODE GkShapeGetTextSize(const GkShape *shape, int32_t *size) {
  if (!GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  if (size == nullptr) return GK_NULL_ARGUMENT;
  int64_t bytes = 30;
  switch (shape->kind) {
    case GK_SHAPE_POINT: bytes += 101; break;
    case GK_SHAPE_LINE:
    case GK_SHAPE_SIMPLE_LINE:
    case GK_SHAPE_AREA:
    case GK_SHAPE_MULTIPOINT:
    case GK_SHAPE_MULTILINE:
    case GK_SHAPE_MULTI_SIMPLE_LINE:
    case GK_SHAPE_MULTIAREA: {
    int32_t n = 0;
    GkShapeGetNumPoints(shape, 0, 0, &n);
    const int values = (shape->zValues ? 1 : 0) + (shape->mValues ? 1 : 0);
    bytes += int64_t{n} * (51 + 25 * values);
    break;
  }
    default: break;
  }
  if (bytes > INT32_MAX) return GK_TOO_MANY_POINTS;
  *size = static_cast<int32_t>(bytes);
  return GK_SUCCESS;
}

}  // extern "C"
