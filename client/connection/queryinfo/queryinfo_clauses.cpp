// The where, by, group by, having and order by clauses, the log file, the
// query type and the entity filter of a query information record.
#include "connection/queryinfo/queryinfo_common.h"
#include "vlm_queryinfo_api.h"

namespace
{

constexpr VL_ERROR_CODE invalid_entity_type = -29;
constexpr VL_ERROR_CODE invalid_query_type = -213;
constexpr int32_t kEntityKinds = 0x1f;

VL_ERROR_CODE set_text(VL_QUERYINFO *query_info, char *VL_QUERYINFO::*field, const char *text)
{
  if (const VL_ERROR_CODE status = queryinfo::check(query_info); status != 0)
    return status;
  return queryinfo::replace_text(query_info->*field, text);
}

VL_ERROR_CODE get_text(VL_QUERYINFO *query_info, char *VL_QUERYINFO::*field, char *buffer)
{
  if (const VL_ERROR_CODE status = queryinfo::check(query_info); status != 0)
    return status;
  return queryinfo::copy_out(query_info->*field, buffer);
}

VL_ERROR_CODE get_number(VL_QUERYINFO *query_info, int32_t VL_QUERYINFO::*field, int32_t *value)
{
  if (const VL_ERROR_CODE status = queryinfo::check(query_info); status != 0)
    return status;
  if (value == nullptr)
    return queryinfo::invalid_pointer;
  *value = query_info->*field;
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE VL_queryinfo_set_where_clause_API(VL_QUERYINFO *query_info,
                                                           const char *where_clause)
{
  if (const VL_ERROR_CODE status = queryinfo::check(query_info); status != 0)
    return status;
  if (query_info->construct == nullptr) {
    VL_SQL_CONSTRUCT *construct = nullptr;
    if (const VL_ERROR_CODE status = VL_sql_construct_alloc_API(1, &construct); status != 0) {
      VL_sql_construct_free_API(construct);
      return status;
    }
    query_info->construct = construct; // one empty table slot
  }
  return queryinfo::replace_text(query_info->construct->where, where_clause);
}

extern "C" VL_ERROR_CODE VL_queryinfo_get_where_clause_API(VL_QUERYINFO *query_info,
                                                           char *where_clause)
{
  if (const VL_ERROR_CODE status = queryinfo::check(query_info); status != 0)
    return status;
  const VL_SQL_CONSTRUCT *construct = query_info->construct;
  return queryinfo::copy_out(construct != nullptr ? construct->where : nullptr, where_clause);
}

extern "C" VL_ERROR_CODE VL_queryinfo_set_by_clause_API(VL_QUERYINFO *query_info,
                                                        const char *by_clause)
{
  if (const VL_ERROR_CODE status = queryinfo::check(query_info); status != 0)
    return status;
  return queryinfo::replace_text(query_info->by_clause, by_clause, " ");
}

extern "C" VL_ERROR_CODE VL_queryinfo_get_by_clause_API(VL_QUERYINFO *query_info, char *by_clause)
{
  return get_text(query_info, &VL_QUERYINFO::by_clause, by_clause);
}

extern "C" VL_ERROR_CODE VL_queryinfo_set_logfile_API(VL_QUERYINFO *query_info, const char *logfile)
{
  return set_text(query_info, &VL_QUERYINFO::logfile, logfile);
}

extern "C" VL_ERROR_CODE VL_queryinfo_get_logfile_API(VL_QUERYINFO *query_info, char *logfile)
{
  return get_text(query_info, &VL_QUERYINFO::logfile, logfile);
}

extern "C" VL_ERROR_CODE VL_queryinfo_set_groupby_API(VL_QUERYINFO *query_info, const char *groupby)
{
  return set_text(query_info, &VL_QUERYINFO::groupby, groupby);
}

extern "C" VL_ERROR_CODE VL_queryinfo_set_having_API(VL_QUERYINFO *query_info, const char *having)
{
  return set_text(query_info, &VL_QUERYINFO::having, having);
}

extern "C" VL_ERROR_CODE VL_queryinfo_set_orderby_API(VL_QUERYINFO *query_info, const char *orderby)
{
  return set_text(query_info, &VL_QUERYINFO::orderby, orderby);
}

extern "C" VL_ERROR_CODE VL_queryinfo_set_query_type_API(VL_QUERYINFO *query_info,
                                                         int32_t query_type)
{
  if (const VL_ERROR_CODE status = queryinfo::check(query_info); status != 0)
    return status;
  if (query_type < VL_QUERYTYPE_ATTRIBUTE_FIRST || query_type > VL_QUERYTYPE_V3)
    return invalid_query_type;
  query_info->query_type = query_type;
  return 0;
}

extern "C" VL_ERROR_CODE VL_queryinfo_get_query_type_API(VL_QUERYINFO *query_info,
                                                         int32_t *query_type)
{
  return get_number(query_info, &VL_QUERYINFO::query_type, query_type);
}

extern "C" VL_ERROR_CODE VL_queryinfo_set_entity_type_API(VL_QUERYINFO *query_info,
                                                          int32_t entity_type)
{
  if (const VL_ERROR_CODE status = queryinfo::check(query_info); status != 0)
    return status;
  if (entity_type != 0 && (entity_type & kEntityKinds) == 0)
    return invalid_entity_type;
  query_info->entity_type = entity_type;
  return 0;
}

extern "C" VL_ERROR_CODE VL_queryinfo_get_entity_type_API(VL_QUERYINFO *query_info,
                                                          int32_t *entity_type)
{
  return get_number(query_info, &VL_QUERYINFO::entity_type, entity_type);
}
