// Operations of the geometry library's algorithm layer that the client
// calls; the library exports them with C linkage beside its public API.
#ifndef VLM_UTIL_GEOMETRY_SERVICES_H
#define VLM_UTIL_GEOMETRY_SERVICES_H

#include "gk_types.h"

extern "C" {
GK_ERROR_CODE GksShapeAllocate(GkShape *shape, int32_t numPoints, int32_t withZ, int32_t withM);
int GksShapeIsActive(const GkShape *shape);
GK_ERROR_CODE GksShapeMemcpy(GkShape *target, const GkShape *source);
GK_ERROR_CODE GksShapeVerify(GkShape *shape);
void GksShapeSetExtentFlag(GkShape *shape, int on);
void GksShapeSetAreaFlag(GkShape *shape, int on);
void GksShapeSetLengthFlag(GkShape *shape, int on);
double GksShapeLength(const GkShape *shape);
double GksShapeArea(const GkShape *shape);
GK_ERROR_CODE GksNvelop(GkShape *shape);
GK_ERROR_CODE GksEnvelopeToPlane(const VL_COORDREF *coordref, const GkSysEnvelope *envelope,
                                 VL_ENVELOPE *outEnvelope);
}

#endif
