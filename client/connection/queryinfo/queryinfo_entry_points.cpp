// The public operations on SQL constructs and query information records,
// each passing the call to its implementation.
#include "vlm_queryinfo_api.h"

extern "C" {

VL_ERROR_CODE VL_sql_construct_alloc(int32_t num_tables, VL_SQL_CONSTRUCT **constructor)
{
  return VL_sql_construct_alloc_API(num_tables, constructor);
}

void VL_sql_construct_free(VL_SQL_CONSTRUCT *constructor)
{
  VL_sql_construct_free_API(constructor);
}

VL_ERROR_CODE VL_queryinfo_create(VL_QUERYINFO **query_info)
{
  return VL_queryinfo_create_API(query_info);
}

void VL_queryinfo_free(VL_QUERYINFO *query_info)
{
  VL_queryinfo_free_API(query_info);
}

VL_ERROR_CODE VL_queryinfo_set_columns(VL_QUERYINFO *query_info, int32_t num_columns,
                                       char **columns)
{
  return VL_queryinfo_set_columns_API(query_info, num_columns, columns);
}

VL_ERROR_CODE VL_queryinfo_get_columns(VL_QUERYINFO *query_info, int32_t *num_columns,
                                       char ***columns)
{
  return VL_queryinfo_get_columns_API(query_info, num_columns, columns);
}

void VL_queryinfo_free_columns(char **columns)
{
  VL_queryinfo_free_columns_API(columns);
}

VL_ERROR_CODE VL_queryinfo_set_tables(VL_QUERYINFO *query_info, int32_t num_tables, char **tables,
                                      char **aliases)
{
  return VL_queryinfo_set_tables_API(query_info, num_tables, tables, aliases);
}

VL_ERROR_CODE VL_queryinfo_get_tables(VL_QUERYINFO *query_info, int32_t *num_tables, char ***tables)
{
  return VL_queryinfo_get_tables_API(query_info, num_tables, tables);
}

void VL_queryinfo_free_tables(char **tables)
{
  VL_queryinfo_free_tables_API(tables);
}

VL_ERROR_CODE VL_queryinfo_set_where_clause(VL_QUERYINFO *query_info, const char *where_clause)
{
  return VL_queryinfo_set_where_clause_API(query_info, where_clause);
}

VL_ERROR_CODE VL_queryinfo_get_where_clause(VL_QUERYINFO *query_info, char *where_clause)
{
  return VL_queryinfo_get_where_clause_API(query_info, where_clause);
}

VL_ERROR_CODE VL_queryinfo_set_by_clause(VL_QUERYINFO *query_info, const char *by_clause)
{
  return VL_queryinfo_set_by_clause_API(query_info, by_clause);
}

VL_ERROR_CODE VL_queryinfo_get_by_clause(VL_QUERYINFO *query_info, char *by_clause)
{
  return VL_queryinfo_get_by_clause_API(query_info, by_clause);
}

VL_ERROR_CODE VL_queryinfo_set_logfile(VL_QUERYINFO *query_info, const char *logfile)
{
  return VL_queryinfo_set_logfile_API(query_info, logfile);
}

VL_ERROR_CODE VL_queryinfo_get_logfile(VL_QUERYINFO *query_info, char *logfile)
{
  return VL_queryinfo_get_logfile_API(query_info, logfile);
}

VL_ERROR_CODE VL_queryinfo_set_groupby(VL_QUERYINFO *query_info, const char *groupby)
{
  return VL_queryinfo_set_groupby_API(query_info, groupby);
}

VL_ERROR_CODE VL_queryinfo_set_having(VL_QUERYINFO *query_info, const char *having)
{
  return VL_queryinfo_set_having_API(query_info, having);
}

VL_ERROR_CODE VL_queryinfo_set_orderby(VL_QUERYINFO *query_info, const char *orderby)
{
  return VL_queryinfo_set_orderby_API(query_info, orderby);
}

VL_ERROR_CODE VL_queryinfo_set_query_type(VL_QUERYINFO *query_info, int32_t query_type)
{
  return VL_queryinfo_set_query_type_API(query_info, query_type);
}

VL_ERROR_CODE VL_queryinfo_get_query_type(VL_QUERYINFO *query_info, int32_t *query_type)
{
  return VL_queryinfo_get_query_type_API(query_info, query_type);
}

VL_ERROR_CODE VL_queryinfo_set_entity_type(VL_QUERYINFO *query_info, int32_t entity_type)
{
  return VL_queryinfo_set_entity_type_API(query_info, entity_type);
}

VL_ERROR_CODE VL_queryinfo_get_entity_type(VL_QUERYINFO *query_info, int32_t *entity_type)
{
  return VL_queryinfo_get_entity_type_API(query_info, entity_type);
}

VL_ERROR_CODE VL_queryinfo_set_xpath_constraint(VL_QUERYINFO *query_info, const char *table,
                                                const char *column, const char *xpath_expr)
{
  return VL_queryinfo_set_xpath_constraint_API(query_info, table, column, xpath_expr);
}

VL_ERROR_CODE VL_queryinfo_set_xml_doc_property(VL_QUERYINFO *query_info, const char *table,
                                                const char *column, int32_t doc_property)
{
  return VL_queryinfo_set_xml_doc_property_API(query_info, table, column, doc_property);
}

VL_ERROR_CODE VL_queryinfo_set_dynamic_bind(VL_QUERYINFO *query_info, int16_t position,
                                            int32_t vlm_type, int32_t length, void *data,
                                            int16_t *indicator)
{
  return VL_queryinfo_set_dynamic_bind_API(query_info, position, vlm_type, length, data, indicator);
}

VL_ERROR_CODE VL_queryinfo_duplicate(VL_QUERYINFO *src_queryinfo, VL_QUERYINFO *tgt_queryinfo)
{
  return VL_queryinfo_duplicate_API(src_queryinfo, tgt_queryinfo);
}
}
