/* The street library's entry points. Results are 0 for success and -1 for
   a failure or a null handle unless an entry says otherwise; the error of
   an entry is read back with the error query of the object it worked on.
   Handles belong to the library and are freed only by its release
   entries. Entries whose first argument is named `ignored` do not use
   it. */
#ifndef QRAN_INTERFACE_H
#define QRAN_INTERFACE_H

#include "qran_export.h"
#include "qran_records.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct QRANLib QRANLib;
typedef struct QRANDatabase QRANDatabase;
typedef struct QRANRequest QRANRequest;
typedef struct QRANSearch QRANSearch;
typedef struct QRANShapeResult QRANShapeResult;

/* The library context. */
QRAN_EXPORT int QRANLibInit(QRANLib **lib);
QRAN_EXPORT int QRANLibFree(QRANLib **lib);
QRAN_EXPORT int QRANLibGetError(QRANLib *lib);
QRAN_EXPORT int QRANLibGetExtendedError(QRANLib *lib);
/* The messages return 0 when they fitted, else the size they need. */
QRAN_EXPORT int QRANLibGetErrorMessage(QRANLib *lib, char *buffer, int32_t size);
QRAN_EXPORT int QRANLibGetExtendedErrorMessage(QRANLib *lib, char *buffer, int32_t size);
QRAN_EXPORT int QRANLibSetSearchPath(QRANLib *lib, const char *path);
/* 0x20001. */
QRAN_EXPORT int QRANVersion(void);
QRAN_EXPORT int QRANSetMemDbgCallbacks(void *allocate, void *release, void *reallocate);
QRAN_EXPORT int DllMain(void *instance, uint32_t reason, void *reserved);

/* Databases. QRANInit returns the database's status: 0 is success, and a
   database with another status is still handed out and must be closed. */
QRAN_EXPORT int QRANInit(QRANLib *lib, QRANDatabase **db, const char *path);
QRAN_EXPORT int QRANClose(QRANDatabase **db);
QRAN_EXPORT int QRANGetError(QRANDatabase *db);
QRAN_EXPORT int QRANGetExtendedError(QRANDatabase *db);
QRAN_EXPORT int QRANGetErrorMessage(QRANDatabase *db, char *buffer, int32_t size);
QRAN_EXPORT int QRANGetExtendedErrorMessage(QRANDatabase *db, char *buffer, int32_t size);
QRAN_EXPORT int QRANGetDescription(QRANDatabase *db, const char **text);
QRAN_EXPORT int QRANGetDatabaseType(QRANDatabase *db);
QRAN_EXPORT int QRANGetFlags(QRANDatabase *db);
QRAN_EXPORT int QRANGetMaxPointsPerShape(QRANDatabase *db);
QRAN_EXPORT int QRANHasAddresses(QRANDatabase *db);
QRAN_EXPORT int QRANGetStateCode(QRANDatabase *db);
QRAN_EXPORT int QRANGetBounds(QRANDatabase *db, int32_t *left, int32_t *top, int32_t *right,
                              int32_t *bottom);
QRAN_EXPORT int QRANGetCapitalLoc(QRANDatabase *db, _ESIPoint *point);
QRAN_EXPORT int QRANGetMostPopulatedLoc(QRANDatabase *db, _ESIPoint *point);
QRAN_EXPORT int QRANGetGridSize(QRANDatabase *db, int32_t *width, int32_t *height);
QRAN_EXPORT int QRANGetCoordsysID(QRANDatabase *db, int32_t *id);
QRAN_EXPORT int QRANGetCoordsysIDByFilename(QRANLib *lib, const char *path, int32_t *id);
QRAN_EXPORT int QRANSetGeocodeComparisonFunc(QRANDatabase *db, QRANNameComparisonFunc compare,
                                             void *user_data);

/* Requestors over the boxes a rectangle touches. The fetch entries return 0
   while they produce an item and 1 at the end (the shape fetch: the point
   count, 0 or less at the end). */
QRAN_EXPORT int QRANShapeReqStart(QRANDatabase *db, QRANRequest **req, const _ESRect *rect);
QRAN_EXPORT int QRANShapeReqGetSegment(QRANDatabase *ignored, QRANRequest *req,
                                       _ESIPoint **points, int32_t *count);
QRAN_EXPORT int QRANShapeReqStop(QRANDatabase *ignored, QRANRequest **req);
QRAN_EXPORT int QRANChainReqStart(QRANDatabase *db, QRANRequest **req, const _ESRect *rect);
QRAN_EXPORT int QRANChainReqGetSegment(QRANDatabase *ignored, QRANRequest *req,
                                       _QRANStreetChain *chain);
QRAN_EXPORT int QRANChainReqStop(QRANDatabase *ignored, QRANRequest **req);
QRAN_EXPORT int QRANChainCFCCReqStart(QRANDatabase *db, QRANRequest **req, const _ESRect *rect);
/* Returns 1 once the walk has ended, else 0. */
QRAN_EXPORT int QRANChainCFCCReqGetSegment(QRANDatabase *ignored, QRANRequest *req,
                                           int32_t *feature_class, _QRANStreetChain *chain);
QRAN_EXPORT int QRANChainCFCCReqStop(QRANDatabase *ignored, QRANRequest **req);
QRAN_EXPORT int QRANStreetReqStart(QRANDatabase *db, QRANRequest **req, const _ESRect *rect);
QRAN_EXPORT int QRANStreetReqGetStreet(QRANDatabase *ignored, QRANRequest *req,
                                       _QRANStreet *street);
QRAN_EXPORT int QRANStreetReqStop(QRANDatabase *ignored, QRANRequest **req);
/* 25 ("Bad request handle") for a null requestor. */
QRAN_EXPORT int QRANGetReqError(QRANDatabase *ignored, QRANRequest *req);
QRAN_EXPORT int QRANGetReqExtendedError(QRANDatabase *ignored, QRANRequest *req);
QRAN_EXPORT int QRANGetReqErrorMessage(QRANDatabase *ignored, QRANRequest *req, char *buffer,
                                       int32_t size);
QRAN_EXPORT int QRANGetReqExtendedErrorMessage(QRANDatabase *ignored, QRANRequest *req,
                                               char *buffer, int32_t size);

/* Address and intersection searches of a parameter record: the number of
   candidates (or intersection records). The search stays in *sc in every
   case and is freed with QRANGeocodeExClose. */
QRAN_EXPORT int QRANGeocodeEx(QRANDatabase *db, const _QRANGeocodeParams *params,
                              QRANSearch **sc);
QRAN_EXPORT int QRANGeocodeExGetCandidate(QRANDatabase *ignored, QRANSearch *sc, char **text);
QRAN_EXPORT int QRANGeocodeExGetShape(QRANDatabase *ignored, QRANSearch *sc, const char *text,
                                      _QRANArc *shape);
QRAN_EXPORT int QRANGeocodeExGetNextCandidateStruct(QRANDatabase *ignored, QRANSearch *sc,
                                                    _QRANGeocodeResult *result);
QRAN_EXPORT int QRANGeocodeExLookupCandidate(QRANDatabase *ignored, QRANSearch *sc,
                                             int32_t index, _QRANGeocodeResult *result);
QRAN_EXPORT int QRANGeocodeExReset(QRANDatabase *ignored, QRANSearch *sc);
QRAN_EXPORT int QRANGeocodeExGetIntersectionCandidate(QRANDatabase *ignored, QRANSearch *sc,
                                                      char **text);
QRAN_EXPORT int QRANGeocodeExGetIntersectionCandidateLocation(QRANDatabase *ignored,
                                                              QRANSearch *sc, const char *text,
                                                              _ESIPoint *point);
QRAN_EXPORT int QRANGeocodeExClose(QRANDatabase *ignored, QRANSearch **sc);

/* One-line address searches: the best candidate's score. */
QRAN_EXPORT int QRANGeocodeACZS(QRANDatabase *db, const char *address, const char *city,
                                const char *zip, const char *state, _QRANGeocodeResult *result);
QRAN_EXPORT int QRANGeocode(QRANDatabase *db, const char *address, const char *city,
                            const char *state, _QRANGeocodeResult *result);
QRAN_EXPORT int QRANGeocodeOnlyShapeACZS(QRANDatabase *db, const char *address,
                                         const char *city, const char *zip, const char *state,
                                         QRANShapeResult **shapes);
QRAN_EXPORT int QRANGeocodeOnlyShape(QRANDatabase *db, const char *address, const char *city,
                                     const char *state, QRANShapeResult **shapes);
QRAN_EXPORT int QRANGeocodeGetShapeResult(QRANDatabase *ignored, QRANShapeResult *shapes,
                                          int32_t index, _QRANArc *shape);
QRAN_EXPORT int QRANGeocodeFreeShapeResult(QRANDatabase *ignored, QRANShapeResult **shapes);

/* Location queries. */
QRAN_EXPORT int QRANSelectByLocation(QRANDatabase *db, _QRANStreetChain *chain, int32_t x,
                                     int32_t y, int32_t x2, int32_t y2, _ESIPoint *points,
                                     int32_t max_points, int32_t *count, int32_t expand);
QRAN_EXPORT int QRANRetrieveChain(QRANDatabase *db, int32_t chain_id, _QRANStreetChain *chain);
QRAN_EXPORT int QRANRetrieveShape(QRANDatabase *db, int32_t chain_id, _ESIPoint **points,
                                  int32_t *count);
/* The code text (4 bytes) and the description of a feature class: 1 when
   the class has no description. */
QRAN_EXPORT int QRANGetCFCC(int32_t feature_class, char *code, char *description, int32_t size);

#ifdef __cplusplus
}
#endif

#endif
