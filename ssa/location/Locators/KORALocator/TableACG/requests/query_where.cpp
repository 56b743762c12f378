// Choosing a query's where expressions for a run and assembling them into
// a where clause, the invariant clause of a reverse search, or a prepared
// clause whose values are bound parameters.
#include "Src/korageo_library.h"
#include "TableACG/requests/query_label.h"

#include "korageo_expr.h"
#include "le_status.h"
#include "le_text.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

namespace korageo
{
namespace
{

// The expressions of the mask in order; a conditional or fallback one only
// when its key field is filled and differs from its excluded value.
std::vector<std::pair<int32_t, WhereExpr *>> chosen(Query *query, int32_t type_mask)
{
  std::vector<std::pair<int32_t, WhereExpr *>> out;
  MKey *key = query->Owner != nullptr ? query->Owner->MatchKey : nullptr;
  for (int32_t i = 0; i < ListGetCount(query->WhereExprs); ++i) {
    auto *where = static_cast<WhereExpr *>(ListGet(query->WhereExprs, i));
    if ((where->type & type_mask) == 0)
      continue;
    if (where->type == WHERE_EXPR_TYPE_COND || where->type == WHERE_EXPR_TYPE_FALLBACK) {
      char value[256] = "";
      if (key == nullptr || MKey_get_field_value(key, where->FieldName, value,
                                                 static_cast<int32_t>(sizeof value)) != 0)
        value[0] = '\0';
      if (value[0] == '\0' ||
          (where->ExcludedValue != nullptr && STRICMP(value, where->ExcludedValue) == 0))
        continue;
    }
    Expr_new_address(where->List);
    out.emplace_back(i, where);
  }
  return out;
}

// True when a chosen expression holds a match-key field or a function
// call: values that may reach SQL only as bound parameters.
bool needs_binds(const std::vector<std::pair<int32_t, WhereExpr *>> &expressions)
{
  for (const auto &[index, where] : expressions)
    for (int32_t i = 0; i < ListGetCount(where->List); ++i)
      if (static_cast<ExprEntry *>(ListGet(where->List, i))->NewAddress != nullptr)
        return true;
  return false;
}

char *copied(const std::string &text)
{
  return strdup(text.c_str());
}

// Unquotes the markers of bound parameters that stand as '?'; a "?" of
// the author's own text is left as it is.
void unquote_markers(std::string &clause, const std::vector<size_t> &markers)
{
  for (const size_t i : markers)
    if (i > 0 && i + 1 < clause.size() && clause[i - 1] == '\'' && clause[i + 1] == '\'')
      clause[i - 1] = clause[i + 1] = ' ';
}

} // namespace
} // namespace korageo

extern "C" {

char *Query_build_string(Query *query, int32_t type_mask, int32_t *status)
{
  using namespace korageo;
  char *out = nullptr;
  *status = guarded([&] {
    std::string clause;
    const auto expressions = chosen(query, type_mask);
    // Address values never enter a clause text: only a prepared clause
    // takes them, as bound parameters.
    if (needs_binds(expressions))
      return trace_failed_check(kQueryLabel, __LINE__, "bound values need IDynamicQE", -1,
                                query->Name);
    for (const auto &[index, where] : expressions) {
      char *text = Expr_get_text(where->List, query->Owner);
      if (text == nullptr)
        return trace_failed_check(kQueryLabel, __LINE__, "GetFunc", -1);
      clause += text;
      std::free(text);
    }
    out = copied(clause);
    return out != nullptr ? 0 : -12;
  });
  return out;
}

char *Query_build_reverse_string(Query *query, int32_t *status)
{
  char *clause = Query_build_string(query, WHERE_EXPR_TYPE_INVARIANT, status);
  if (clause == nullptr)
    return nullptr;
  const char *start = clause;
  while (*start == ' ' || *start == '\t')
    ++start;
  if (strncasecmp(start, "AND", 3) == 0 && (start[3] == ' ' || start[3] == '\t'))
    start += 4;
  std::memmove(clause, start, std::strlen(start) + 1);
  return clause;
}

int32_t Query_select_prepared(Query *query, int32_t type_mask)
{
  using namespace korageo;
  if (query == nullptr || query->DynQE == nullptr)
    return -65;
  return guarded([&] {
    const auto expressions = chosen(query, type_mask);
    // The clause id names the chosen expressions; their texts refresh the
    // bound values.
    std::string id;
    for (const auto &[index, where] : expressions) {
      id += std::to_string(index) + ";";
      char *text = Expr_get_text(where->List, query->Owner);
      if (text == nullptr)
        return trace_failed_check(kQueryLabel, __LINE__, "GetFunc", -1);
      std::free(text);
    }
    int32_t status = query->DynQE->vtbl->select_by_clause_id(query->DynQE, id.c_str());
    if (status <= 0)
      return status;
    ListDelete(query->DynParams);
    query->DynParams = nullptr;
    std::string clause;
    std::vector<size_t> markers;
    for (const auto &[index, where] : expressions)
      for (int32_t i = 0; i < ListGetCount(where->List); ++i) {
        auto *entry = static_cast<ExprEntry *>(ListGet(where->List, i));
        if (entry->GetDynamicFunc == nullptr)
          return trace_failed_check(kQueryLabel, __LINE__, "GetDynamicFunc", -1);
        const int32_t bound = ListGetCount(query->DynParams);
        const char *piece = nullptr;
        status = entry->GetDynamicFunc(entry, query, &piece);
        if (status != 0)
          return trace_failed_call(kQueryLabel, __LINE__, "GetDynamicFunc", status);
        if (ListGetCount(query->DynParams) > bound)
          markers.push_back(clause.size());
        clause += piece;
      }
    unquote_markers(clause, markers);
    const int32_t count = ListGetCount(query->DynParams);
    std::vector<DynParamDesc> descriptions;
    std::vector<void *> values;
    for (int32_t i = 0; i < count; ++i) {
      auto *parameter = static_cast<QueryDynParam *>(ListGet(query->DynParams, i));
      descriptions.push_back(parameter->Desc);
      values.push_back(parameter->Value);
    }
    status = query->DynQE->vtbl->register_clause(query->DynQE, id.c_str(), clause.c_str(), count,
                                                 descriptions.data(), values.data());
    if (status != 0)
      return trace_failed_call(kQueryLabel, __LINE__, "register_clause", status);
    return query->DynQE->vtbl->select_by_clause_id(query->DynQE, id.c_str());
  });
}

} // extern "C"
