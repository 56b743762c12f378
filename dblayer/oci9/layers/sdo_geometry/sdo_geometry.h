// The in-memory mirror of one MDSYS.SDO_GEOMETRY object through which shape
// buffers (shape_buffer.h) are converted both ways (sdo_export.h,
// sdo_import.h). The conversion's names stay inside the library: none is
// among its exported symbols.
#pragma once

#include <stdint.h>

#include <vector>

#pragma GCC visibility push(hidden)

// Statuses of the converters.
constexpr int32_t SDO_OUT_OF_MEMORY = -12;            // "Out of server memory"
constexpr int32_t SDO_INVALID_SHAPE = -27;            // "Invalid shape"
constexpr int32_t SDO_INVALID_GEOMETRY_TYPE = -199;   // "Shape type in the given shape is not a
                                                      // valid geometry type"
constexpr int32_t SDO_OUTSIDE_GEODETIC_EXTENT = -369; // "The search window lies completely
                                                      // outside the geodetic extent of
                                                      // (-180,-90, 180,90)"

// Geometry types (gtype = dimension * 1000 + type) and element types.
constexpr uint32_t SDO_GTYPE_UNKNOWN = 0;
constexpr uint32_t SDO_GTYPE_POINT = 1;
constexpr uint32_t SDO_GTYPE_LINE = 2;
constexpr uint32_t SDO_GTYPE_POLYGON = 3;
constexpr uint32_t SDO_GTYPE_COLLECTION = 4;
constexpr uint32_t SDO_GTYPE_MULTIPOINT = 5;
constexpr uint32_t SDO_GTYPE_MULTILINE = 6;
constexpr uint32_t SDO_GTYPE_MULTIPOLYGON = 7;

constexpr int32_t SDO_ETYPE_POINT = 1;
constexpr int32_t SDO_ETYPE_LINE = 2;
constexpr int32_t SDO_ETYPE_OLD_POLYGON = 3; // a ring of unknown orientation
constexpr int32_t SDO_ETYPE_COMPOUND_LINE = 4;
constexpr int32_t SDO_ETYPE_OLD_COMPOUND_POLYGON = 5;
constexpr int32_t SDO_ETYPE_EXTERIOR = 1003;
constexpr int32_t SDO_ETYPE_INTERIOR = 2003;
constexpr int32_t SDO_ETYPE_COMPOUND_EXTERIOR = 1005;
constexpr int32_t SDO_ETYPE_COMPOUND_INTERIOR = 2005;

// Interpretations of lines and rings.
constexpr int32_t SDO_STRAIGHT = 1;
constexpr int32_t SDO_ARCS = 2;
constexpr int32_t SDO_RECTANGLE = 3;
constexpr int32_t SDO_CIRCLE = 4;

extern "C" {

// One element-info triplet.
struct sdoTRIPLET {
  int32_t offset; // 1-based position of the element's first ordinate
  int32_t etype;
  int32_t interpretation;
};

// The geometry object. Arrays come from malloc and belong to the record.
struct sdoGEOMETRY {
  uint32_t gtype;
  int32_t srid; // not set by the converters
  int32_t has_m;
  int32_t has_z;
  int32_t has_ids;
  double point_x;
  double point_y;
  double point_z;
  double point_m;
  int32_t point_id;
  int32_t element_count;
  int32_t ordinate_count;
  sdoTRIPLET *elements;
  double *ordinates; // x, y[, third][, fourth] per point
  double *measures;  // null; no converter fills it
  int32_t *ids;      // point ids, or null
  int32_t id_count;
};

// A zero-filled record, null when memory runs out.
sdoGEOMETRY *sdoGEOMETRY_Construct();
// `count` zero-filled triplets for a record's element array, null when
// memory runs out.
sdoTRIPLET *sdoTRIPLET_Construct(int32_t count);
// Frees the record's arrays and the record; null is ignored.
void sdoGEOMETRY_Free(sdoGEOMETRY *record);
// Reverses in place the point order of the rings (etype 1003 or 2003) that
// are no arc string, rectangle or circle (interpretation 2, 3, 4).
void sdoGEOMETRY_ReverseOrientation(sdoGEOMETRY *record);
// Reverses whole points of `dimension` ordinates from ordinate `first` up
// to the point whose first ordinate is `last_point`.
void ReverseSDOPoints(double *ordinates, int32_t first, int32_t last_point, int32_t dimension);
// 0 when an element is a ring of unknown orientation (etype 3 or 5) or a
// compound ring (1005, 2005), else 1.
int32_t sdoGEOMETRY_OrientationKnown(const sdoGEOMETRY *record);

} // extern "C"

namespace sdo
{

// A new record holding copies of the triplets, ordinates and ids; null
// when memory runs out.
sdoGEOMETRY *make_record(uint32_t gtype, const std::vector<sdoTRIPLET> &elements,
                         const std::vector<double> &ordinates, const std::vector<int32_t> &ids);

} // namespace sdo

#pragma GCC visibility pop
