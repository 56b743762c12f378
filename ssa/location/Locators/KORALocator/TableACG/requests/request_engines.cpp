// The operations a request hands to each of its queries' engines.
#include "Src/korageo_library.h"
#include "TableACG/requests/query_label.h"

#include "korageo_expr.h"

namespace korageo
{
namespace
{

template <class Step> int32_t each_engine(Request *request, const char *what, Step step)
{
  if (request == nullptr)
    return -65;
  for (int32_t i = 0; i < ListGetCount(request->Queries); ++i) {
    auto *query = static_cast<Query *>(ListGet(request->Queries, i));
    if (query->Engine == nullptr)
      continue;
    const int32_t status = step(query->Engine);
    if (status != 0)
      return trace_failed_call(kTableQueryLabel, __LINE__, what, status);
  }
  return 0;
}

} // namespace
} // namespace korageo

extern "C" {

int32_t Request_update_properties(Request *request, LE_INSTANCE *instance, int32_t count,
                                  LE_PROPERTY **properties)
{
  return korageo::each_engine(request, "update_properties", [&](IQueryEngine *engine) {
    return engine->vtbl->update_properties(engine, instance, count, properties);
  });
}

int32_t Request_batch_start(Request *request)
{
  return korageo::each_engine(request, "batch_start", [](IQueryEngine *engine) {
    return engine->vtbl->batch_start(engine);
  });
}

int32_t Request_batch_finish(Request *request)
{
  return korageo::each_engine(request, "batch_finish", [](IQueryEngine *engine) {
    return engine->vtbl->batch_finish(engine);
  });
}

} // extern "C"
