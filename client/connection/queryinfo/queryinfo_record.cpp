// The query information record: making, checking and freeing it, and
// whether it describes a query that can be sent.
#include "connection/queryinfo/query_parts.h"
#include "connection/queryinfo/queryinfo_common.h"
#include "vlm_connection.h"
#include "vlm_queryinfo_api.h"

#include <cstdlib>
#include <cstring>

namespace
{

constexpr VL_ERROR_CODE not_initialized = -259;
constexpr char kTag[4] = {'Q', 'u', 'E', '\0'};
constexpr char kFreedTag[4] = {'e', 'U', 'q', '\0'};

void free_strings(char **strings, int32_t count)
{
  for (int32_t i = 0; strings != nullptr && i < count; ++i)
    std::free(strings[i]);
  std::free(strings);
}

bool all_named(char *const *names, int32_t count)
{
  if (count < 1 || names == nullptr)
    return false;
  for (int32_t i = 0; i < count; ++i)
    if (names[i] == nullptr || names[i][0] == '\0')
      return false;
  return true;
}

} // namespace

extern "C" VL_ERROR_CODE VLS_query_info_ok(const VL_QUERYINFO *query_info)
{
  if (query_info == nullptr || std::memcmp(query_info->tag, kTag, sizeof kTag) != 0)
    return not_initialized;
  return 0;
}

extern "C" int32_t VLS_query_info_is_prepared(const VL_QUERYINFO *query_info)
{
  if (VLS_query_info_ok(query_info) != 0)
    return 0;
  const VL_SQL_CONSTRUCT *construct = query_info->construct;
  return all_named(query_info->columns, query_info->num_columns) && construct != nullptr &&
                 all_named(construct->tables, construct->num_tables)
             ? 1
             : 0;
}

extern "C" VL_ERROR_CODE VL_queryinfo_create_API(VL_QUERYINFO **query_info)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (query_info == nullptr)
    return queryinfo::invalid_pointer;
  auto *record = static_cast<VL_QUERYINFO *>(std::calloc(1, sizeof(VL_QUERYINFO)));
  if (record == nullptr)
    return queryinfo::no_memory;
  std::memcpy(record->tag, kTag, sizeof kTag);
  VLS_initialize_queryinfo(record);
  *query_info = record;
  return 0;
}

extern "C" void VL_queryinfo_free_API(VL_QUERYINFO *query_info)
{
  if (VLS_query_info_ok(query_info) != 0)
    return;
  VL_QUERYINFO &info = *query_info;
  std::memcpy(info.tag, kFreedTag, sizeof kFreedTag);
  queryparts::release_select(info.select_info);
  queryparts::release_from(info.from_info);
  queryparts::release_where(info.where_info);
  std::free(info.groupby);
  std::free(info.having);
  std::free(info.orderby);
  if (info.construct != nullptr) {
    std::free(info.construct->where);
    VL_sql_construct_free_API(info.construct);
  }
  std::free(info.columns);
  std::free(info.by_clause);
  std::free(info.hints);
  std::free(info.logfile);
  free_strings(info.xpath_exprs, info.num_xpath_exprs);
  free_strings(info.xpath_tables, info.num_xpath_exprs);
  free_strings(info.xpath_columns, info.num_xpath_exprs);
  std::free(info.doc_props);
  free_strings(info.doc_prop_tables, info.num_doc_props);
  free_strings(info.doc_prop_columns, info.num_doc_props);
  std::free(info.param_descs);
  std::free(info.param_values);
  std::free(query_info);
}

extern "C" void VL_queryinfo_free_columns_API(char **columns)
{
  std::free(columns);
}

extern "C" void VL_queryinfo_free_tables_API(char **tables)
{
  std::free(tables);
}
