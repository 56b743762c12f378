/* The stored binary shape form: a type code, then plane coordinates as f64
   laid out by shape family, in machine byte order. */
#ifndef GK_BINARY_H
#define GK_BINARY_H

#include "gk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Type codes of the stored binary form. */
enum {
  GK_BINARY_NIL = 0,
  GK_BINARY_POINT = 1,
  GK_BINARY_POINT_Z = 9,
  GK_BINARY_POINT_M = 21,
  GK_BINARY_POINT_ZM = 11,
  GK_BINARY_MULTIPOINT = 8,
  GK_BINARY_MULTIPOINT_Z = 20,
  GK_BINARY_MULTIPOINT_M = 28,
  GK_BINARY_MULTIPOINT_ZM = 18,
  GK_BINARY_LINE = 3,
  GK_BINARY_LINE_Z = 10,
  GK_BINARY_LINE_M = 23,
  GK_BINARY_LINE_ZM = 13,
  GK_BINARY_AREA = 5,
  GK_BINARY_AREA_Z = 19,
  GK_BINARY_AREA_M = 25,
  GK_BINARY_AREA_ZM = 15,
  GK_BINARY_GENERAL_LINE = 0x20000032,
  GK_BINARY_GENERAL_AREA = 0x20000033
};

/* Writes the shape into buffer (bufferSize bytes); -2039 when it does not
   fit, with nothing written. */
GK_ERROR_CODE GkShapeToBinary(GkShape *shape, int32_t bufferSize, int32_t *size, uint8_t *buffer);
GK_ERROR_CODE GkShapeToBinaryByteOrder(GkShape *shape, int32_t bufferSize, int32_t *size,
                                       uint8_t *buffer);
GK_ERROR_CODE GkShapeGetBinarySize(const GkShape *shape, int32_t *size);

/* Reads a record of `length` bytes into shape and reports its type code.
   Truncated or inconsistent records are refused. With keepInvalid set, a
   shape that fails verification keeps the kind of its record. */
GK_ERROR_CODE GkShapeFromBinary(const uint8_t *record, int32_t length, int32_t *type,
                                GkShape *shape);
GK_ERROR_CODE GkShapeFromBinaryByteOrder(const uint8_t *record, int32_t length, int32_t *type,
                                         GkShape *shape, int32_t keepInvalid);

/* Reads an area record whose rings are known to be valid: rings are turned
   back to the library's orientation and each hole joins the outer ring
   before it; no splitting or verification. The shape is marked trusted. */
GK_ERROR_CODE GkShapePolygonFromTrustedBinary(const uint8_t *record, int32_t length, GkShape *shape);

/* Byte-order routines: flag 1 copies values in machine order, 0 reverses
   the bytes of each value. Each advances *cursor past what it handled. */
GK_ERROR_CODE GkGetInteger(const uint8_t **cursor, int32_t flag, int32_t count, int32_t *values);
GK_ERROR_CODE GkGetDouble(const uint8_t **cursor, int32_t flag, int32_t count, double *values);
GK_ERROR_CODE GkPutInteger(uint8_t **cursor, int32_t flag, int32_t count, const int32_t *values);
GK_ERROR_CODE GkPutDouble(uint8_t **cursor, int32_t flag, int32_t count, const double *values);

#ifdef __cplusplus
}
#endif

#endif
