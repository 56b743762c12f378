// Requests as far as the configuration reads them: the candidate layout
// from a match rule file and the queries with their where texts. Running
// queries belongs to the table candidate generator.
#include "Src/korageo_library.h"
#include "TableACG/config/cfg_label.h"

#include "korageo_config.h"
#include "korageo_expr.h"
#include "korageo_routines.h"
#include "le_property.h"
#include "le_status.h"
#include "le_text.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace korageo
{
namespace
{

void free_query(void *item, int32_t)
{
  auto *query = static_cast<Query *>(item);
  if (query != nullptr) {
    std::free(query->WhereText);
    ListDelete(query->DynParams);
    ListDelete(query->WhereExprs);
    ListDelete(query->MFields);
    ListDelete(query->Filter);
    ListDelete(query->FilterSrcColumnRefs);
    if (query->Engine != nullptr) {
      if (query->ColumnDefs != nullptr)
        query->Engine->vtbl->free_description(query->Engine, query->ColumnDefs);
      query->Engine->vtbl->release(query->Engine);
    }
    if (query->DynQE != nullptr)
      query->DynQE->vtbl->release(query->DynQE);
  }
  std::free(query);
}

// The values of every property named `name`, joined in list order.
std::string joined(int32_t count, LE_PROPERTY **properties, const std::string &name, bool *found)
{
  std::string text;
  *found = false;
  for (int32_t i = 0; i < count; ++i) {
    char own[LE_PROPERTY_VALUE_BUFFER] = "";
    LE_property_get_property(properties[i], own);
    if (STRICMP(own, name.c_str()) != 0)
      continue;
    char value[LE_PROPERTY_VALUE_BUFFER] = "";
    LE_property_get_value(properties[i], value);
    text += value;
    *found = true;
  }
  return text;
}

int32_t add_layout_field(Request *request, const char *name, int32_t length, int32_t *size)
{
  MField field{};
  std::strncpy(field.Name, name, sizeof field.Name - 1);
  field.Length = length;
  field.Flags = 3;
  const int32_t status = MFieldList_add_mfield(request->MFields, &field, size);
  if (status != 0)
    return trace_failed_check(kRequestLabel, __LINE__, "MFieldList_add_mfield", status);
  return 0;
}

} // namespace
} // namespace korageo

extern "C" {

int32_t Request_init(Request *request, TableACGCfg *cfg)
{
  if (request == nullptr)
    return -65;
  std::memset(request, 0, sizeof *request);
  request->Cfg = cfg;
  request->MFields = NewMFieldList();
  request->Queries = ListBasicNew(korageo::free_query, nullptr);
  request->Candidates = StrListNew(1);
  request->IntNodes = ListNew();
  if (request->MFields == nullptr || request->Queries == nullptr || request->Candidates == nullptr ||
      request->IntNodes == nullptr) {
    Request_delete(request);
    return -12;
  }
  return 0;
}

void Request_delete(Request *request)
{
  if (request == nullptr)
    return;
  Request_free_candidates(request);
  ListDelete(request->Candidates);
  ListDelete(request->IntNodes);
  request->IntNodes = nullptr;
  std::free(request->Shapes);
  ListDelete(request->MFields);
  ListDelete(request->Queries);
  std::free(request->CandBuffer);
  request->MFields = nullptr;
  request->Queries = nullptr;
  request->CandBuffer = nullptr;
  request->Candidates = nullptr;
  request->Shapes = nullptr;
  request->NumShapes = request->ShapesCapacity = 0;
}

int32_t Request_get_match_rules(Request *request, int32_t count, LE_PROPERTY **properties,
                                const char *key)
{
  using namespace korageo;
  if (request == nullptr || request->MFields == nullptr || key == nullptr)
    return -65;
  char file[LE_PROPERTY_VALUE_BUFFER];
  if (_LE_get_single_property(count, properties, key, file) != 0)
    return trace_failed_check(kRequestLabel, __LINE__, key, -1);
  char path[LE_PROPERTY_VALUE_BUFFER];
  int32_t status = get_geocode_path_by_property(count, properties, path, sizeof path);
  if (status != 0)
    return trace_failed_check(kRequestLabel, __LINE__, "GeocodePath", LE_INVALID_PROPERTY_VALUE,
                              "GeocodePath");
  ListRemoveAll(request->MFields);
  status = MFieldList_read_match_rules(request->MFields, Trim(file), path, nullptr);
  if (status != 0)
    return status;
  int32_t size = 0;
  MFieldList_calc_candidate_buffer(request->MFields, &size);
  request->ShapeValueOffset = size;
  if ((status = add_layout_field(request, "Shape", 10, &size)) != 0)
    return status;
  request->IDValueOffset = size;
  if ((status = add_layout_field(request, "ID", 12, &size)) != 0)
    return status;
  request->CandBufferSize = size + 1;
  std::free(request->CandBuffer);
  request->CandBuffer =
      static_cast<char *>(std::malloc(static_cast<size_t>(request->CandBufferSize) + 1));
  if (request->CandBuffer == nullptr)
    return trace_failed_check(kRequestLabel, __LINE__, "CandBuffer", -12);
  std::memset(request->CandBuffer, ' ', static_cast<size_t>(request->CandBufferSize));
  request->CandBuffer[request->CandBufferSize] = '\0';
  return 0;
}

int32_t Request_add_query(void *target, int32_t count, LE_PROPERTY **properties, int32_t,
                          char **fields)
{
  using namespace korageo;
  auto *request = static_cast<Request *>(target);
  if (request == nullptr || request->Queries == nullptr || fields == nullptr)
    return -65;
  return guarded([&] {
    auto *query = static_cast<Query *>(std::calloc(1, sizeof(Query)));
    if (query == nullptr)
      return trace_failed_check(kRequestLabel, __LINE__, "Query", -12);
    std::strncpy(query->Name, fields[0], sizeof query->Name - 1);
    query->Owner = request;
    query->ShapeColumnInd = -1;
    if (ListAdd(request->Queries, query) != 0) {
      free_query(query, 0);
      return trace_failed_check(kRequestLabel, __LINE__, "ListAdd", -12);
    }
    bool found = false;
    const std::string key = std::string("RD.") + query->Name + ".Where";
    const std::string where = joined(count, properties, key, &found);
    if (!found)
      return trace_failed_check(kRequestLabel, __LINE__, "Where", LE_PROPERTY_NOT_FOUND,
                                key.c_str());
    query->WhereText = static_cast<char *>(std::malloc(where.size() + 1));
    if (query->WhereText == nullptr)
      return trace_failed_check(kRequestLabel, __LINE__, "WhereText", -12);
    std::memcpy(query->WhereText, where.c_str(), where.size() + 1);
    return Query_read_properties(query, count, properties);
  });
}

int32_t Query_add_dynamic_parameter(Query *query, const DynParamDesc *desc, void *value)
{
  if (query == nullptr || desc == nullptr || value == nullptr)
    return -65;
  if (query->DynParams == nullptr && (query->DynParams = ListNew()) == nullptr)
    return -12;
  auto *parameter =
      static_cast<QueryDynParam *>(ListAddNew(query->DynParams, sizeof(QueryDynParam), 0));
  if (parameter == nullptr)
    return -12;
  parameter->Desc = *desc;
  parameter->Value = value;
  return 0;
}

} // extern "C"
