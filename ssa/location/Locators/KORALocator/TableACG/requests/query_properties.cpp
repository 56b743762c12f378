// Reading a query's where expressions of every kind, its mapped fields and
// its row filter from the sorted "RD." properties.
#include "Src/korageo_library.h"
#include "TableACG/requests/condition_fields.h"
#include "TableACG/requests/query_label.h"

#include "korageo_expr.h"
#include "le_property.h"
#include "le_status.h"
#include "le_text.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace korageo
{
namespace
{

std::string property_name(LE_PROPERTY *property)
{
  char name[LE_PROPERTY_VALUE_BUFFER] = "";
  LE_property_get_property(property, name);
  return name;
}

std::string property_value(LE_PROPERTY *property)
{
  char value[LE_PROPERTY_VALUE_BUFFER] = "";
  LE_property_get_value(property, value);
  return value;
}

char *copied(const std::string &text)
{
  char *copy = strdup(text.c_str());
  if (copy == nullptr)
    throw std::bad_alloc();
  return copy;
}

void free_where(void *item, int32_t)
{
  auto *where = static_cast<WhereExpr *>(item);
  if (where != nullptr) {
    ListDelete(where->List);
    std::free(where->FieldName);
    std::free(where->ExcludedValue);
  }
  std::free(where);
}

int32_t add_where(Query *query, int32_t type, const std::string &expression,
                  const std::string *field_name, const std::string *excluded)
{
  if (query->WhereExprs == nullptr &&
      (query->WhereExprs = ListBasicNew(free_where, nullptr)) == nullptr)
    return trace_failed_check(kQueryLabel, __LINE__, "newWhereExpr", -12);
  auto *where = static_cast<WhereExpr *>(std::calloc(1, sizeof(WhereExpr)));
  if (where == nullptr || ListAdd(query->WhereExprs, where) != 0) {
    std::free(where);
    return trace_failed_check(kQueryLabel, __LINE__, "newWhereExpr", -12);
  }
  where->type = type;
  where->List = NewExprList();
  if (where->List == nullptr)
    return trace_failed_check(kQueryLabel, __LINE__, "newWhereExpr", -12);
  if (field_name != nullptr)
    where->FieldName = copied(*field_name);
  if (excluded != nullptr)
    where->ExcludedValue = copied(*excluded);
  TableACGCfg *cfg = query->Owner != nullptr ? query->Owner->Cfg : nullptr;
  return Expr_init_from_string(where->List, cfg != nullptr ? cfg->Vars : nullptr, cfg,
                               expression.c_str());
}

int32_t read_conditions(Query *query, int32_t count, LE_PROPERTY **properties, const char *kind,
                        int32_t type)
{
  const std::string key = std::string("RD.") + query->Name + "." + kind;
  for (int32_t i = 0; i < count; ++i) {
    if (STRICMP(property_name(properties[i]).c_str(), key.c_str()) != 0)
      continue;
    const std::string value = property_value(properties[i]);
    int32_t status = 0;
    if (type == WHERE_EXPR_TYPE_INVARIANT) {
      status = add_where(query, type, value, &value, nullptr);
    } else {
      const std::vector<std::string> fields = split_condition(value);
      if (fields.size() == 1)
        return trace_failed_check(kQueryLabel, __LINE__, kind, LE_INVALID_PROPERTY_VALUE,
                                  key.c_str());
      if (fields.size() > 3)
        return trace_failed_check(kQueryLabel, __LINE__, kind, -1, key.c_str());
      status = add_where(query, type, fields.back(), &fields[0],
                         fields.size() == 3 ? &fields[1] : nullptr);
    }
    if (status != 0)
      return status;
  }
  return 0;
}

int32_t add_field(Query *query, const std::string &value)
{
  const size_t comma = value.find(',');
  const std::string field_name = value.substr(0, comma);
  const std::string var_name = comma == std::string::npos ? std::string() : value.substr(comma + 1);
  Request *request = query->Owner;
  const MField *found = nullptr;
  for (int32_t i = 0; i < ListGetCount(request->MFields); ++i) {
    const auto *field = static_cast<const MField *>(ListGet(request->MFields, i));
    if (STRICMP(field->Name, field_name.c_str()) == 0)
      found = field;
  }
  if (found == nullptr)
    return trace_failed_check(kQueryLabel, __LINE__, "MField", LE_VLMACG_UNDEFINED_MFIELD_VARIABLE,
                              field_name.c_str());
  CfgVar *var = TableACGCfg_find_variable(request->Cfg, var_name.c_str(), 0);
  if (var == nullptr)
    return trace_failed_check(kQueryLabel, __LINE__, "CfgVar", LE_VLMACG_UNDEFINED_VARIABLE,
                              var_name.c_str());
  if (var->type != CFG_VARTYPE_COLUMN && var->type != CFG_VARTYPE_IDXCOLUMN) {
    const std::string info =
        std::string("RD.") + query->Name + ".MF = " + field_name + "," + var_name;
    return trace_failed_check(kQueryLabel, __LINE__, "CfgVar", LE_VLMACG_NON_COLUMN_VARIABLE,
                              info.c_str());
  }
  if (query->MFields == nullptr && (query->MFields = ListNew()) == nullptr)
    return -12;
  auto *mapped = static_cast<QueryField *>(ListAddNew(query->MFields, sizeof(QueryField), 0));
  if (mapped == nullptr)
    return -12;
  mapped->Field = *found;
  mapped->Column = var;
  return 0;
}

} // namespace

std::vector<std::string> split_condition(const std::string &value)
{
  struct Field {
    std::string text;
    size_t first_kept = std::string::npos; // quoted characters are never trimmed
    size_t last_kept = 0;
  };
  std::vector<Field> fields(1);
  const auto keep = [&](char c, bool protect) {
    Field &field = fields.back();
    field.text += c;
    if (protect || (c != ' ' && c != '\t')) {
      if (field.first_kept == std::string::npos)
        field.first_kept = field.text.size() - 1;
      field.last_kept = field.text.size();
    }
  };
  bool quoted = false;
  for (size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '\\' && i + 1 < value.size())
      keep(value[++i], true);
    else if (c == '"')
      quoted = !quoted;
    else if (c == ';' && !quoted)
      break;
    else if (c == ',' && !quoted)
      fields.emplace_back();
    else
      keep(c, quoted);
  }
  std::vector<std::string> out;
  for (const Field &field : fields)
    out.push_back(field.first_kept == std::string::npos
                      ? std::string()
                      : field.text.substr(field.first_kept, field.last_kept - field.first_kept));
  return out;
}

} // namespace korageo

extern "C" int32_t Query_read_properties(Query *query, int32_t count, LE_PROPERTY **properties)
{
  using namespace korageo;
  if (query == nullptr || query->Owner == nullptr)
    return -65;
  return guarded([&] {
    int32_t status =
        add_where(query, WHERE_EXPR_TYPE_NORMAL,
                  query->WhereText != nullptr ? query->WhereText : "", nullptr, nullptr);
    if (status == 0)
      status = read_conditions(query, count, properties, "FallbackWhere", WHERE_EXPR_TYPE_FALLBACK);
    if (status == 0)
      status =
          read_conditions(query, count, properties, "InvariantWhere", WHERE_EXPR_TYPE_INVARIANT);
    if (status == 0)
      status = read_conditions(query, count, properties, "ConditionalWhere", WHERE_EXPR_TYPE_COND);
    const std::string mf_key = std::string("RD.") + query->Name + ".MF";
    const std::string filter_key = std::string("RD.") + query->Name + ".Filter";
    int32_t filters = 0;
    std::string filter;
    for (int32_t i = 0; status == 0 && i < count; ++i) {
      const std::string name = property_name(properties[i]);
      if (STRICMP(name.c_str(), mf_key.c_str()) == 0)
        status = add_field(query, property_value(properties[i]));
      else if (STRICMP(name.c_str(), filter_key.c_str()) == 0 && ++filters == 1)
        filter = property_value(properties[i]);
    }
    if (status != 0)
      return status;
    if ((query->Filter = NewExprList()) == nullptr)
      return trace_failed_check(kQueryLabel, __LINE__, "Filter", -12);
    // A doubled filter key counts as absent.
    if (filters == 1) {
      TableACGCfg *cfg = query->Owner->Cfg;
      status = Expr_init_from_string(query->Filter, cfg != nullptr ? cfg->Vars : nullptr, cfg,
                                     filter.c_str());
    }
    return status;
  });
}
