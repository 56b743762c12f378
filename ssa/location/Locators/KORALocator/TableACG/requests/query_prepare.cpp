// Preparing a query: its select list and tables, its engine from the
// configuration's database environment with "KORAIndex" and "Hints", and
// the filter's columns in the select list.
#include "Src/korageo_library.h"
#include "TableACG/expr/expr_internal.h"
#include "TableACG/requests/query_label.h"

#include "korageo.h"
#include "korageo_expr.h"
#include "le_property.h"
#include "le_status.h"
#include "le_text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

namespace korageo
{
namespace
{

std::string property_text(LE_PROPERTY *property, bool name)
{
  char text[LE_PROPERTY_VALUE_BUFFER] = "";
  if (name)
    LE_property_get_property(property, text);
  else
    LE_property_get_value(property, text);
  return text;
}

std::string table_part(const char *variable)
{
  const std::string name = variable;
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// Properties made here and freed together.
struct Properties {
  std::vector<LE_PROPERTY *> list;
  ~Properties()
  {
    for (LE_PROPERTY *property : list)
      LE_property_free(property);
  }
  int32_t add(LE_INSTANCE *instance, const char *name, const std::string &value)
  {
    LE_PROPERTY *property = nullptr;
    const int32_t status = LE_property_create(instance, &property);
    if (status != 0)
      return status;
    list.push_back(property);
    LE_property_set_property(property, name);
    return LE_property_set_value(property, value.c_str());
  }
};

// "KORAIndex": the query's own key, else TRUE with "RD.IndexFile".
int32_t index_setting(Query *query, int32_t count, LE_PROPERTY **properties, std::string &value)
{
  const std::string prefix = std::string("RD.") + query->Name + ".KORAIndex";
  int32_t found = 0;
  bool index_file = false;
  for (int32_t i = 0; i < count; ++i) {
    const std::string name = property_text(properties[i], true);
    if (strncasecmp(name.c_str(), prefix.c_str(), prefix.size()) == 0) {
      ++found;
      value = property_text(properties[i], false);
    } else if (STRICMP(name.c_str(), "RD.IndexFile") == 0) {
      index_file = true;
    }
  }
  if (found > 1)
    return trace_failed_check(kQueryLabel, __LINE__, "KORAIndex", -1, prefix.c_str());
  if (found == 0) {
    value = index_file ? "TRUE" : "FALSE";
    return 0;
  }
  if (STRICMP(value.c_str(), "TRUE") != 0 && STRICMP(value.c_str(), "FALSE") != 0)
    return trace_failed_check(kQueryLabel, __LINE__, "KORAIndex", LE_CANNOT_CONVERT_PROPERTY,
                              prefix.c_str());
  value = STRICMP(value.c_str(), "TRUE") == 0 ? "TRUE" : "FALSE";
  return 0;
}

int32_t prepare(Query *query, LE_INSTANCE *instance, int32_t count, LE_PROPERTY **properties)
{
  TableACGCfg *cfg = query->Owner != nullptr ? query->Owner->Cfg : nullptr;
  if (cfg == nullptr || cfg->DBEnv == nullptr)
    return trace_failed_check(kQueryLabel, __LINE__, "DBEnv", -1);
  std::vector<std::string> columns;
  std::vector<std::string> table_vars;
  for (int32_t i = 0; i < ListGetCount(query->MFields); ++i) {
    const auto *mapped = static_cast<const QueryField *>(ListGet(query->MFields, i));
    if (mapped->Column == nullptr || mapped->Column->Value[0] == '\0')
      continue;
    columns.emplace_back(mapped->Column->Value);
    table_vars.push_back(table_part(mapped->Column->Name));
  }
  for (int32_t i = 0; i < ListGetCount(query->WhereExprs); ++i) {
    auto *where = static_cast<WhereExpr *>(ListGet(query->WhereExprs, i));
    for (int32_t j = 0; j < ListGetCount(where->List); ++j) {
      auto *entry = static_cast<ExprEntry *>(ListGet(where->List, j));
      if (ExprEntry_IsFieldEntry(entry))
        table_vars.push_back(table_part(reinterpret_cast<VarEntry *>(entry)->Var->Name));
    }
  }
  std::sort(table_vars.begin(), table_vars.end(), [](const std::string &a, const std::string &b) {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
  });
  table_vars.erase(std::unique(table_vars.begin(), table_vars.end(),
                               [](const std::string &a, const std::string &b) {
                                 return strcasecmp(a.c_str(), b.c_str()) == 0;
                               }),
                   table_vars.end());
  std::vector<std::string> tables;
  for (const std::string &name : table_vars) {
    CfgVar *var = TableACGCfg_find_variable(cfg, name.c_str(), 0);
    if (var == nullptr || (var->type != CFG_VARTYPE_TABLE && var->type != CFG_VARTYPE_IDXTABLE))
      return trace_failed_check(kQueryLabel, __LINE__, "TABLE", -1, name.c_str());
    tables.emplace_back(var->Value);
  }

  std::string index_value;
  int32_t status = index_setting(query, count, properties, index_value);
  if (status != 0)
    return status;
  Properties index;
  if ((status = index.add(instance, "KORAIndex", index_value)) != 0)
    return trace_failed_call(kQueryLabel, __LINE__, "KORAIndex", status);
  status = cfg->DBEnv->vtbl->return_query_engine(cfg->DBEnv, 1, index.list.data(), &query->Engine);
  if (status != 0)
    return trace_failed_call(kQueryLabel, __LINE__, "return_query_engine", status);
  void *dynamic = nullptr;
  if (query->Engine->vtbl->query_interface(query->Engine, &IID_IDynamicQE, &dynamic) == 0)
    query->DynQE = static_cast<IDynamicQE *>(dynamic);

  Properties hints;
  const std::string hint_key = std::string("RD.") + query->Name + ".DBHint";
  for (int32_t i = 0; i < count; ++i) {
    if (STRICMP(property_text(properties[i], true).c_str(), hint_key.c_str()) != 0)
      continue;
    List *entries = NewExprList();
    if (entries == nullptr)
      return -12;
    status =
        Expr_init_from_string(entries, cfg->Vars, cfg, property_text(properties[i], false).c_str());
    char *text = status == 0 ? Expr_get_text(entries, query->Owner) : nullptr;
    ListDelete(entries);
    if (text == nullptr)
      return status != 0 ? status : trace_failed_check(kQueryLabel, __LINE__, "DBHint", -1);
    status = hints.add(instance, "Hints", text);
    std::free(text);
    if (status != 0)
      return status;
  }
  std::vector<char *> table_texts;
  for (std::string &table : tables)
    table_texts.push_back(table.data());
  std::vector<char *> column_texts;
  for (std::string &column : columns)
    column_texts.push_back(column.data());
  const bool own_hints = !hints.list.empty();
  status = query->Engine->vtbl->init(query->Engine, instance,
                                     static_cast<int32_t>(table_texts.size()), table_texts.data(),
                                     static_cast<int32_t>(column_texts.size()), column_texts.data(),
                                     own_hints ? static_cast<int32_t>(hints.list.size()) : count,
                                     own_hints ? hints.list.data() : properties);
  if (status != 0)
    return trace_failed_call(kQueryLabel, __LINE__, "IQueryEngine::init", status);

  if (query->FilterSrcColumnRefs == nullptr &&
      (query->FilterSrcColumnRefs = NewSrcColumnList()) == nullptr)
    return -12;
  if ((status = Expr_get_src_columns(query->Filter, query->FilterSrcColumnRefs, cfg)) != 0)
    return status;
  for (int32_t i = 0; i < ListGetCount(query->FilterSrcColumnRefs); ++i) {
    auto *reference = static_cast<SrcColumnRef *>(ListGet(query->FilterSrcColumnRefs, i));
    const auto at = std::find_if(columns.begin(), columns.end(), [&](const std::string &column) {
      return strcasecmp(column.c_str(), reference->Var->Value) == 0;
    });
    if (at == columns.end())
      return trace_failed_check(kQueryLabel, __LINE__, "filter column",
                                LE_VLMACG_UNDEFINED_VARIABLE, reference->Var->Value);
    reference->ColumnInd = static_cast<int32_t>(at - columns.begin());
  }
  return 0;
}

} // namespace
} // namespace korageo

extern "C" {

int32_t Query_prepare(Query *query, LE_INSTANCE *instance, int32_t count, LE_PROPERTY **properties)
{
  if (query == nullptr)
    return -65;
  return korageo::guarded([&] { return korageo::prepare(query, instance, count, properties); });
}

int32_t Request_prepare(Request *request, LE_INSTANCE *instance, int32_t count,
                        LE_PROPERTY **properties)
{
  if (request == nullptr)
    return -65;
  for (int32_t i = 0; i < ListGetCount(request->Queries); ++i) {
    const int32_t status = Query_prepare(static_cast<Query *>(ListGet(request->Queries, i)),
                                         instance, count, properties);
    if (status != 0)
      return korageo::trace_failed_call(korageo::kTableQueryLabel, __LINE__, "Query_prepare",
                                        status);
  }
  return 0;
}

} // extern "C"
