/* Internal editors of shapes in system units. */
#ifndef GKS_EDIT_H
#define GKS_EDIT_H

#include "gk_types.h"
#include "ops/pcomp.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A saved copy of a shape record and its values. */
typedef struct GkShapeSnapshot GkShapeSnapshot;

/* Null when memory runs out. */
GkShapeSnapshot *GksShapeSaveCopy(const GkShape *shape);
/* Writes the saved record and values back into the shape's own arrays. */
void GksShapeRestoreCopy(const GkShapeSnapshot *snapshot, GkShape *shape);
void GksShapeFreeCopy(GkShapeSnapshot *snapshot);

/* Entry editing. The caller has reserved room for any growth. */
void GksShapeShiftPoints(GkShape *shape, int32_t from, int32_t n);
void GksShapeOpenGap(GkShape *shape, int32_t position, int32_t n);
void GksShapeRemovePoints(GkShape *shape, int32_t end, int32_t start);
/* |n| records at position, in order for n > 0, last record first for n < 0. */
void GksShapeInsertPoints(GkShape *shape, int32_t position, const GkSysPoint3M *records, int32_t n);
void GksShapeCopyPoint(GkShape *shape, int32_t from, int32_t to);

GK_ERROR_CODE GksShapeDeletePoint(GkShape *shape, const GkSysPoint3M *point);
GK_ERROR_CODE GksShapeMovePoint(GkShape *shape, const GkSysPoint3M *from, const GkSysPoint3M *to);
GK_ERROR_CODE GksShapeExtendLine(GkShape *shape, const GkSysPoint3M *end, const GkSysPoint3M *records,
                                 int32_t count);

/* Positions of the stretch first (.. middle ..) last in entries start..end
   and its direction along them (1 or -1), or 0 when it is not there. */
int32_t GksShapeMatchPath(const GkShape *shape, int32_t start, int32_t end, const GkSysPoint3M *first,
                          const GkSysPoint3M *middle, const GkSysPoint3M *last, int32_t closed,
                          int32_t *posFirst, int32_t *posLast);
/* Replaces the entries strictly inside the stretch by records (or none). */
GK_ERROR_CODE GksShapeChangePath(GkShape *shape, const GkSysPoint3M *first, const GkSysPoint3M *middle,
                                 const GkSysPoint3M *last, const GkSysPoint3M *records, int32_t count);
GK_ERROR_CODE GksShapeReplacePathWithArc(GkShape *shape, const GkSysPoint3M *first, const GkSysPoint3M *middle,
                                         const GkSysPoint3M *last, double radius, int32_t numPoints);

GK_ERROR_CODE GksShapeAddDonut(GkShape *shape, const GkSysPoint3M *records, int32_t count);
GK_ERROR_CODE GksShapeDeleteDonut(GkShape *shape, const GkSysPoint *point);

/* Opens a one-ring area between two neighbouring entries into a simple line
   that runs from the later of them around the ring to the earlier. */
GK_ERROR_CODE GksShapeDepolygonize(GkShape *shape, const GkSysPoint3M *first, const GkSysPoint3M *second);

/* Rewrites the rings of an area as line paths. */
GK_ERROR_CODE GksAreaToPaths(GkShape *shape);

#ifdef __cplusplus
}
#endif

#endif
