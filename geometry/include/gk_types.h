/* Records, kinds and status codes of the geometry library. */
#ifndef GK_TYPES_H
#define GK_TYPES_H

#include <stdint.h>

#include "kpproj.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef double LFLOAT;

/* A point in plane units. */
typedef struct VL_POINT {
  LFLOAT x;
  LFLOAT y;
} VL_POINT;

/* A rectangle in plane units. */
typedef struct VL_ENVELOPE {
  LFLOAT minx;
  LFLOAT miny;
  LFLOAT maxx;
  LFLOAT maxy;
} VL_ENVELOPE;

/* A point in system units. */
typedef struct GkSysPoint {
  int64_t x;
  int64_t y;
} GkSysPoint;

/* A rectangle in system units. */
typedef struct GkSysEnvelope {
  int64_t minx;
  int64_t miny;
  int64_t maxx;
  int64_t maxy;
} GkSysEnvelope;

/* Shape kind; families are told apart by the low byte. */
typedef uint16_t GK_SHAPE_KIND;
enum {
  GK_SHAPE_NIL = 0x0,
  GK_SHAPE_POINT = 0x1,
  GK_SHAPE_LINE = 0x2,
  GK_SHAPE_SIMPLE_LINE = 0x4,
  GK_SHAPE_AREA = 0x8,
  GK_SHAPE_MULTIPART = 0x100,
  GK_SHAPE_MULTIPOINT = 0x101,
  GK_SHAPE_MULTILINE = 0x102,
  GK_SHAPE_MULTI_SIMPLE_LINE = 0x104,
  GK_SHAPE_MULTIAREA = 0x108
};

/* Shape flag bits. */
enum {
  GK_READ_ONLY_FLAG = 0x02,
  GK_VERIFY_PENDING_FLAG = 0x04,
  GK_EXTENT_FLAG = 0x08,
  GK_AREA_FLAG = 0x10,
  GK_LENGTH_FLAG = 0x20,
  GK_TRUSTED_FLAG = 0x40,
  GK_INCLUSIONS_ARE_RINGS_FLAG = 0x80
};

/* Status of every operation: 0 or one of the negative codes below. */
typedef int32_t GK_ERROR_CODE;
enum {
  GK_SUCCESS = 0,
  GK_FAILURE = -2000,
  GK_INVALID_SHAPE = -2001,
  GK_NULL_ARGUMENT = -2002,
  GK_INVALID_VALUE = -2003,
  GK_BAD_SHAPE = -2004,
  GK_INVALID_PART = -2005,
  GK_INVALID_KIND = -2006,
  GK_INCOMPATIBLE_KINDS = -2007,
  GK_INTEGRITY_ERROR = -2008,
  GK_INVALID_SEARCH_METHOD = -2009,
  GK_INVALID_END_POINT = -2010,
  GK_INVALID_RADIUS = -2011,
  GK_TOO_MANY_POINTS = -2012,
  GK_ALL_SLIVERS = -2013,
  GK_POINT_NOT_FOUND = -2014,
  GK_CORRIDOR_OUT_OF_RANGE = -2015,
  GK_INVALID_SYSTEM_UNITS = -2016,
  GK_PATH_NOT_FOUND = -2017,
  GK_OUT_OF_MEMORY = -2018,
  GK_INVALID_PART_OFFSET = -2019,
  GK_INCOMPATIBLE_COORDREFS = -2020,
  GK_COORD_OUT_OF_RANGE = -2021,
  GK_INVALID_ENVELOPE = -2022,
  GK_INVALID_COORDREF = -2023,
  GK_INVALID_COORDSYS_ID = -2024,
  GK_INVALID_COORDSYS_TEXT = -2025,
  GK_PROJECTION_FAILED = -2026,
  GK_SHELLS_OVERLAP = -2027,
  GK_TOO_FEW_POINTS = -2028,
  GK_MISPLACED_SEPARATOR = -2029,
  GK_RING_NOT_CLOSED = -2030,
  GK_HOLE_OUTSIDE_SHELL = -2031,
  GK_SHELL_WITHOUT_AREA = -2032,
  GK_VERTICAL_SHELL_LINE = -2033,
  GK_PARTS_OVERLAP = -2034,
  GK_SELF_INTERSECTION = -2035,
  GK_READ_ONLY_SHAPE = -2036,
  GK_MEASURE_COUNT = -2037,
  GK_WRONG_PART_COUNT = -2038,
  GK_BUFFER_TOO_SMALL = -2039,
  GK_INVALID_BYTE_ORDER = -2040,
  GK_INVALID_GEOMETRY_TYPE = -2041,
  GK_TEXT_TOO_LONG = -2042,
  GK_NO_TEXT_FOR_NIL = -2043,
  GK_UNEXPECTED_TEXT_TYPE = -2044,
  GK_UNBALANCED_PARENTHESES = -2045,
  GK_TEXT_SYNTAX_ERROR = -2046,
  GK_TOO_MANY_TEXT_PARTS = -2047,
  GK_NIL_NOT_ALLOWED = -2048,
  GK_COMPILE_SYNTAX_ERROR = -2049,
  GK_PRECISION_NOT_OK = -2050,
  GK_NOT_IMPLEMENTED = -2999
};

/* Precision flags of a coordinate reference; neither flag is 32-bit precision. */
enum {
  GK_PRECISION_64BIT = 0x1,
  GK_PRECISION_BASIC = 0x2
};

/* Which units of a coordinate reference were derived from an extent or range. */
enum {
  GK_RANGE_M = 0x1,
  GK_RANGE_XY = 0x2,
  GK_RANGE_Z = 0x4
};

/* Coordinate reference: how plane values map onto system units, and the
   coordinate system they belong to. Tag "CrS" while live. */
typedef struct VL_COORDREF {
  char tag[4];
  double falseX;
  double falseY;
  double xyUnits;
  double xyRound;
  double xyHalf;
  double falseZ;
  double zUnits;
  double zRound;
  double zHalf;
  double falseM;
  double mUnits;
  double mRound;
  double mHalf;
  KP_COORDSYS coordSys; /* owned, or null */
  char *text;     /* owned, or null */
  int32_t srid;
  uint32_t precisionFlags;
  uint32_t rangeFlags;
} VL_COORDREF;

/* Shape record. Tag "HiL" while live. Parts of a line or area are divided
   by a separator entry (x = -1, y = 0); rings of an area part follow each
   other, each closed. */
typedef struct GkShape {
  char tag[4];
  uint32_t reserved[2];
  int32_t numPoints;
  GK_SHAPE_KIND kind;
  GkSysEnvelope envelope;
  int64_t zRange[2];
  int64_t mRange[2];
  double area;
  double length;
  GkSysPoint *points;
  int64_t *zValues;
  int64_t *mValues;
  int32_t capacity;
  uint16_t flags;
  VL_COORDREF *coordRef;
} GkShape;

#ifdef __cplusplus
}
#endif

#endif
