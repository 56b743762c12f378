// Loading the street library by its portable name and resolving its
// entries by name.
#include "QranACG/qran_library.h"
#include "Src/korageo_library.h"

#include "le_com.h"
#include "le_status.h"

#include <sys/resource.h>

#include <cstdlib>

namespace korageo
{
namespace
{

const char *const kLibraryLabel = "ssa/location/Locators/KORALocator/QranACG/QRANLibrary";

// The street library keeps a file open per container it reads.
void increase_max_file_handle_limit()
{
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

template <class Entry> bool resolve(void *handle, const char *name, Entry &entry)
{
  entry = reinterpret_cast<Entry>(_CO_library_get_func(handle, name));
  return entry != nullptr;
}

bool resolve_all(QRANLibrary &t)
{
  void *h = t.handle;
  return resolve(h, "QRANLibInit", t.LibInit) && resolve(h, "QRANLibFree", t.LibFree) &&
         resolve(h, "QRANLibGetErrorMessage", t.LibGetErrorMessage) &&
         resolve(h, "QRANInit", t.Init) && resolve(h, "QRANClose", t.Close) &&
         resolve(h, "QRANGetError", t.GetError) &&
         resolve(h, "QRANGetErrorMessage", t.GetErrorMessage) &&
         resolve(h, "QRANGetExtendedErrorMessage", t.GetExtendedErrorMessage) &&
         resolve(h, "QRANSetGeocodeComparisonFunc", t.SetGeocodeComparisonFunc) &&
         resolve(h, "QRANGeocodeEx", t.GeocodeEx) &&
         resolve(h, "QRANGeocodeExGetCandidate", t.GeocodeExGetCandidate) &&
         resolve(h, "QRANGeocodeExGetShape", t.GeocodeExGetShape) &&
         resolve(h, "QRANGeocodeExClose", t.GeocodeExClose) &&
         resolve(h, "QRANGeocodeExGetIntersectionCandidate", t.GeocodeExGetIntersectionCandidate) &&
         resolve(h, "QRANGeocodeExGetIntersectionCandidateLocation",
                 t.GeocodeExGetIntersectionCandidateLocation) &&
         resolve(h, "QRANGetCoordsysIDByFilename", t.GetCoordsysIDByFilename) &&
         resolve(h, "QRANSelectByLocation", t.SelectByLocation) &&
         resolve(h, "QRANChainReqStart", t.ChainReqStart) &&
         resolve(h, "QRANChainReqGetSegment", t.ChainReqGetSegment) &&
         resolve(h, "QRANChainReqStop", t.ChainReqStop) &&
         resolve(h, "QRANShapeReqStart", t.ShapeReqStart) &&
         resolve(h, "QRANShapeReqGetSegment", t.ShapeReqGetSegment) &&
         resolve(h, "QRANShapeReqStop", t.ShapeReqStop) &&
         resolve(h, "QRANGetMaxPointsPerShape", t.GetMaxPointsPerShape);
}

} // namespace

int32_t QRANLibrary_init(QRANLibrary **out)
{
  if (out == nullptr)
    return -65;
  *out = nullptr;
  increase_max_file_handle_limit();
  auto *table = static_cast<QRANLibrary *>(std::calloc(1, sizeof(QRANLibrary)));
  if (table == nullptr)
    return trace_failed_check(kLibraryLabel, __LINE__, "QRANLibrary", -12);
  table->handle = _CO_library_load("qranfind");
  if (table->handle == nullptr || !resolve_all(*table)) {
    if (table->handle != nullptr)
      _CO_library_unload(table->handle);
    std::free(table);
    return trace_failed_check(kLibraryLabel, __LINE__, "QRANLibrary_init",
                              LE_QRANACG_CANNOT_LOAD_QRAN_LIB, "qranfind");
  }
  *out = table;
  return 0;
}

void QRANLibrary_free(QRANLibrary *library)
{
  std::free(library);
}

} // namespace korageo
