// The street library loaded at run time by its portable name "qranfind":
// the loader's handle and the 24 entries the generator reaches it through.
#ifndef KORAGEO_QRAN_LIBRARY_H
#define KORAGEO_QRAN_LIBRARY_H

#include "qran_interface.h"

#include <cstdint>

namespace korageo
{

struct QRANLibrary {
  void *handle;
  decltype(&QRANLibInit) LibInit;
  decltype(&QRANLibFree) LibFree;
  decltype(&QRANLibGetErrorMessage) LibGetErrorMessage;
  decltype(&QRANInit) Init;
  decltype(&QRANClose) Close;
  decltype(&QRANGetError) GetError;
  decltype(&QRANGetErrorMessage) GetErrorMessage;
  decltype(&QRANGetExtendedErrorMessage) GetExtendedErrorMessage;
  decltype(&QRANSetGeocodeComparisonFunc) SetGeocodeComparisonFunc;
  decltype(&QRANGeocodeEx) GeocodeEx;
  decltype(&QRANGeocodeExGetCandidate) GeocodeExGetCandidate;
  decltype(&QRANGeocodeExGetShape) GeocodeExGetShape;
  decltype(&QRANGeocodeExClose) GeocodeExClose;
  decltype(&QRANGeocodeExGetIntersectionCandidate) GeocodeExGetIntersectionCandidate;
  decltype(&QRANGeocodeExGetIntersectionCandidateLocation)
      GeocodeExGetIntersectionCandidateLocation;
  decltype(&QRANGetCoordsysIDByFilename) GetCoordsysIDByFilename;
  decltype(&QRANSelectByLocation) SelectByLocation; // resolved, not called
  decltype(&QRANChainReqStart) ChainReqStart;
  decltype(&QRANChainReqGetSegment) ChainReqGetSegment;
  decltype(&QRANChainReqStop) ChainReqStop;
  decltype(&QRANShapeReqStart) ShapeReqStart;
  decltype(&QRANShapeReqGetSegment) ShapeReqGetSegment;
  decltype(&QRANShapeReqStop) ShapeReqStop;
  decltype(&QRANGetMaxPointsPerShape) GetMaxPointsPerShape;
};

// Raises the open-file limit, loads the library through the engine's
// allow-listed loader and resolves every entry; any failure records
// LE_QRANACG_CANNOT_LOAD_QRAN_LIB and leaves `*out` NULL.
int32_t QRANLibrary_init(QRANLibrary **out);
// Frees the table; the library stays loaded.
void QRANLibrary_free(QRANLibrary *library);

} // namespace korageo

#endif
