// Prepared clauses with bound parameters (IDynamicQE) and the spatial
// query (IReverseQE) of the query engine.
#include "TableACG/query_engine.h"

#include "korageo.h"
#include "le_text.h"
#include "vlm_filter.h"
#include "vlm_query_api.h"
#include "vlm_stream_api.h"

#include <cstdlib>
#include <cstring>

namespace korageo
{
namespace
{

const char *const LABEL = kQueryEngineLabel;

int32_t start_query(VlmQueryEngine *self, VL_STREAM *stream, VL_QUERYINFO *query_info)
{
  const int32_t status = VL_stream_query_with_info(stream, query_info);
  if (status != 0) {
    LE_check_error(self->connection, stream, status, LABEL);
    return trace_failed_call(LABEL, __LINE__, "FAIL_IF_ERROR", status);
  }
  return 0;
}

// The stream, a copy of the query description with the where clause and
// the parameters bound to the caller's buffers, and the query started.
int32_t DynClause_init(VlmQueryEngine *self, DynClause *clause, const char *where_clause,
                       int32_t num_parameters, const DynParamDesc *parameters, void **values)
{
  int32_t status = VL_stream_create(self->connection, &clause->stream);
  if (status != 0)
    return trace_failed_call(LABEL, __LINE__, "VL_stream_create", status);
  status = set_stream_state(clause->stream, self->stream_information);
  if (status != 0)
    return trace_failed_call(LABEL, __LINE__, "VL_stream_set_state", status);
  VL_QUERYINFO *copy = nullptr;
  status = VL_queryinfo_create(&copy);
  if (status != 0)
    return trace_failed_call(LABEL, __LINE__, "VL_queryinfo_create", status);
  status = VL_queryinfo_duplicate(self->query_info, copy);
  if (status == 0)
    status = VL_queryinfo_set_where_clause(copy, where_clause);
  clause->indicator = 2;
  for (int32_t i = 0; status == 0 && i < num_parameters; ++i)
    status =
        VL_queryinfo_set_dynamic_bind(copy, static_cast<int16_t>(i + 1), parameters[i].column_type,
                                      parameters[i].size, values[i], &clause->indicator);
  if (status != 0) {
    VL_queryinfo_free(copy);
    return trace_failed_call(LABEL, __LINE__, "VL_queryinfo_set_dynamic_bind", status);
  }
  status = start_query(self, clause->stream, copy);
  VL_queryinfo_free(copy);
  return status;
}

int32_t register_clause(IDynamicQE *dynamic, const char *clause_id, const char *where_clause,
                        int32_t num_parameters, const DynParamDesc *parameters, void **values)
{
  VlmQueryEngine *self = Engine::from<1>(dynamic);
  if (clause_id == nullptr || num_parameters < 0 || num_parameters > INT16_MAX ||
      (num_parameters > 0 && (parameters == nullptr || values == nullptr)))
    return -65;
  if (self->dynamic_clauses == nullptr || self->query_info == nullptr)
    return trace_failed_check(LABEL, __LINE__, "self->dynamic_clauses", -66);
  DynClause *clause = nullptr;
  const int32_t status =
      DynClause_create(self, clause_id, where_clause, num_parameters, parameters, values, &clause);
  if (status != 0)
    return status;
  if (ListAdd(self->dynamic_clauses, clause) != 0) {
    DynClause_free(clause, 0);
    return trace_failed_check(LABEL, __LINE__, "self->dynamic_clauses", -12);
  }
  return 0;
}

int32_t select_by_clause_id(IDynamicQE *dynamic, const char *clause_id)
{
  VlmQueryEngine *self = Engine::from<1>(dynamic);
  self->curr_clause = nullptr;
  if (clause_id == nullptr || self->dynamic_clauses == nullptr)
    return 1;
  auto *clause = static_cast<DynClause *>(ListFind(self->dynamic_clauses, clause_id, 1, nullptr));
  if (clause == nullptr)
    return 1;
  self->curr_clause = clause;
  if (!clause->bound) {
    const int32_t status = post_select(self, clause->stream);
    if (status != 0)
      return status;
    clause->bound = 1;
  }
  return 0;
}

int32_t reverse_select(IReverseQE *reverse, LE_SHAPE *shape, int32_t method,
                       const char *where_clause)
{
  VlmQueryEngine *self = Engine::from<2>(reverse);
  if (shape == nullptr)
    return -65;
  if (self->query_info == nullptr || self->shape_table == nullptr || self->shape_column == nullptr)
    return trace_failed_check(LABEL, __LINE__, "self->shape_column", -66);
  int32_t status = VL_queryinfo_set_where_clause(self->query_info, where_clause);
  if (status != 0)
    return trace_failed_call(LABEL, __LINE__, "VL_queryinfo_set_where_clause", status);
  if ((status = ready_stream(self)) != 0)
    return status;
  VL_FILTER filter;
  std::memset(&filter, 0, sizeof filter);
  std::strncpy(filter.table, self->shape_table, 225);
  std::strncpy(filter.column, self->shape_column, 31);
  filter.filter_type = 1;
  status = LE_shape_get_native_handle(shape, &filter.filter.shape);
  if (status != 0)
    return trace_failed_call(LABEL, __LINE__, "LE_shape_get_native_handle", status);
  filter.method = method;
  filter.truth = 1;
  status = VL_stream_set_spatial_constraints(self->stream, 3, 0, 1, &filter);
  if (status != 0)
    return trace_failed_call(LABEL, __LINE__, "VL_stream_set_spatial_constraints", status);
  status = start_query(self, self->stream, self->query_info);
  if (status != 0)
    return status;
  status = post_select(self, self->stream);
  self->curr_clause = nullptr;
  return status;
}

} // namespace

int32_t DynClause_create(VlmQueryEngine *self, const char *clause_id, const char *where_clause,
                         int32_t num_parameters, const DynParamDesc *parameters, void **values,
                         DynClause **out)
{
  auto *clause = static_cast<DynClause *>(std::calloc(1, sizeof(DynClause)));
  if (clause == nullptr)
    return trace_failed_check(LABEL, __LINE__, "clause", -12);
  clause->clause_id = strdup(clause_id);
  if (clause->clause_id == nullptr) {
    DynClause_free(clause, 0);
    return trace_failed_check(LABEL, __LINE__, "clause->clause_id", -12);
  }
  const int32_t status =
      DynClause_init(self, clause, where_clause, num_parameters, parameters, values);
  if (status != 0) {
    DynClause_free(clause, 0);
    return status;
  }
  *out = clause;
  return 0;
}

void DynClause_free(void *item, int32_t index)
{
  (void)index;
  auto *clause = static_cast<DynClause *>(item);
  if (clause == nullptr)
    return;
  if (clause->stream != nullptr)
    VL_stream_free(clause->stream);
  std::free(clause->clause_id);
  std::free(clause);
}

// Clauses are found by id, ignoring case; the key is the id's address.
int DynClause_compare(const void *item_slot, const void *key_slot)
{
  const auto *clause = *static_cast<const DynClause *const *>(item_slot);
  const char *key = *static_cast<const char *const *>(key_slot);
  return STRICMP(clause->clause_id, key);
}

const IDynamicQEVtbl kDynamicQE = {
    KORAGEO_UNKNOWN_SLOTS(QueryEngineClass, 1, IDynamicQE),
    register_clause,
    select_by_clause_id,
};

const IReverseQEVtbl kReverseQE = {
    KORAGEO_UNKNOWN_SLOTS(QueryEngineClass, 2, IReverseQE),
    reverse_select,
};

} // namespace korageo
