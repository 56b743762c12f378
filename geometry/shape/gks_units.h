/* Conversions between plane values and 64-bit system units. */
#ifndef GKS_UNITS_H
#define GKS_UNITS_H

#include "gk_system_units.h"
#include "gk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Largest valid system value (2^53), and the limit of 32-bit precision. */
#define GK_SYSTEM_LIMIT    9007199254740992.0
#define GK_SYSTEM_LIMIT_32 2147483647.0

/* NaN value -> -1; -2021 when the value falls outside (0, 2^53]. */
GK_ERROR_CODE GksValueToSystem(double origin, double units, double value, int64_t *system);
/* -1 -> NaN. */
GK_ERROR_CODE GksValueToPlane(double origin, double units, double round, double half,
                              int64_t system, double *value);
GK_ERROR_CODE GksLFloatValueToPlane(double origin, double units, double round, double half,
                                    double system, double *value);

GK_ERROR_CODE GksSimplePointsToSystem(const VL_COORDREF *coordref, int32_t count,
                                      const VL_POINT *points, const LFLOAT *z, const LFLOAT *m,
                                      GkSysPoint *outPoints, int64_t *outZ, int64_t *outM);
GK_ERROR_CODE GksSimplePointsToPlane(const VL_COORDREF *coordref, int32_t count, int32_t reverse,
                                     const GkSysPoint *points, const int64_t *z, const int64_t *m,
                                     VL_POINT *outPoints, LFLOAT *outZ, LFLOAT *outM);
/* Packed points: four values (x, y, z, m) per point. */
GK_ERROR_CODE GksPointsToSystem(const VL_COORDREF *coordref, int32_t count, const double *points,
                                int64_t *outPoints);
GK_ERROR_CODE GksPointsToPlane(const VL_COORDREF *coordref, int32_t count, int32_t reverse,
                               const int64_t *points, double *outPoints);

/* NaN with the bit pattern the library writes for a missing value. */
double GksMissingValue(void);

#ifdef __cplusplus
}
#endif

#endif
