/* Coordinate references: origins, units and precision of system units, and
   the coordinate system that plane values belong to. */
#ifndef GK_COORDREF_H
#define GK_COORDREF_H

#include "gk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* When nonzero, plane values that the library returns are cut to the
   rounding step of their coordinate reference. 0 at load. */
extern int32_t GkGlobalCoordinateTruncationFlag;

GK_ERROR_CODE GkCoordRefCreate(VL_COORDREF **coordref);
void GkCoordRefFree(VL_COORDREF *coordref);
GK_ERROR_CODE GkCoordRefDuplicate(const VL_COORDREF *source, VL_COORDREF *target);
/* Copies every value of the source, srid and a clone of its coordinate
   system included, whether or not the two are equal. */
GK_ERROR_CODE GkCoordRefCopy(const VL_COORDREF *source, VL_COORDREF *target);

/* Room for the longest coordinate system text, with its NUL. */
#define GK_DESCRIPTION_SIZE KP_OBJSTRING_SIZE

/* The caller owns the returned clone (null when there is no system). */
GK_ERROR_CODE GkCoordRefGetCoordSys(const VL_COORDREF *coordref, KP_COORDSYS *coordsys);
/* description holds GK_DESCRIPTION_SIZE characters; "UNKNOWN" without a system. */
GK_ERROR_CODE GkCoordRefGetDescription(const VL_COORDREF *coordref, char *description);
/* The catalogue code of the coordinate system; 0 without one, or when the
   catalogue holds no equal system. */
GK_ERROR_CODE GkCoordRefGetId(const VL_COORDREF *coordref, int32_t *id);
GK_ERROR_CODE GkCoordRefGetXY(const VL_COORDREF *coordref, LFLOAT *falsex, LFLOAT *falsey,
                              LFLOAT *xyunits);
GK_ERROR_CODE GkCoordRefGetZ(const VL_COORDREF *coordref, LFLOAT *falsez, LFLOAT *zunits);
GK_ERROR_CODE GkCoordRefGetM(const VL_COORDREF *coordref, LFLOAT *falsem, LFLOAT *munits);
GK_ERROR_CODE GkCoordRefGetXYEnvelope(const VL_COORDREF *coordref, VL_ENVELOPE *envelope);
GK_ERROR_CODE GkCoordRefGetZRange(const VL_COORDREF *coordref, LFLOAT *minz, LFLOAT *maxz);
GK_ERROR_CODE GkCoordRefGetMRange(const VL_COORDREF *coordref, LFLOAT *minm, LFLOAT *maxm);
/* 0 basic, 32 or 64. */
GK_ERROR_CODE GkCoordRefGetPrecision(const VL_COORDREF *coordref, int32_t *precision);
GK_ERROR_CODE GkCoordRefGetSrId(const VL_COORDREF *coordref, int32_t *srid);

/* Stores a clone of coordsys; null leaves the reference without a system. */
GK_ERROR_CODE GkCoordRefSetCoordSys(VL_COORDREF *coordref, KP_COORDSYS coordsys);
GK_ERROR_CODE GkCoordRefSetByDescription(VL_COORDREF *coordref, const char *description);
/* The catalogue's system of the code; GK_INVALID_COORDSYS_ID, and no system,
   when the code gives no geographic or projected system. */
GK_ERROR_CODE GkCoordRefSetById(VL_COORDREF *coordref, int32_t code);
GK_ERROR_CODE GkCoordRefSetXY(VL_COORDREF *coordref, LFLOAT falsex, LFLOAT falsey, LFLOAT xyunits);
GK_ERROR_CODE GkCoordRefSetZ(VL_COORDREF *coordref, LFLOAT falsez, LFLOAT zunits);
GK_ERROR_CODE GkCoordRefSetM(VL_COORDREF *coordref, LFLOAT falsem, LFLOAT munits);
GK_ERROR_CODE GkCoordRefSetXYByEnvelope(VL_COORDREF *coordref, const VL_ENVELOPE *envelope);
GK_ERROR_CODE GkCoordRefSetZByRange(VL_COORDREF *coordref, LFLOAT minz, LFLOAT maxz);
GK_ERROR_CODE GkCoordRefSetMByRange(VL_COORDREF *coordref, LFLOAT minm, LFLOAT maxm);
GK_ERROR_CODE GkCoordRefSetPrecision(VL_COORDREF *coordref, int32_t precision);
GK_ERROR_CODE GkCoordRefSetSrId(VL_COORDREF *coordref, int32_t srid);

/* 1 when equal, 0 otherwise (also when either is not live). */
int GkCoordRefIsEqual(const VL_COORDREF *a, const VL_COORDREF *b);

/* Snaps each point (and its z and measure) to system units and back, in place. */
GK_ERROR_CODE GkCoordRefSnapPointArray(const VL_COORDREF *coordref, VL_POINT *points,
                                       LFLOAT *z, LFLOAT *m, int32_t count);

#ifdef __cplusplus
}
#endif

#endif
