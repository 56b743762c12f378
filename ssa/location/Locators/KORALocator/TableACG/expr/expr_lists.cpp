// Operations over a whole list of entries and the source column
// references expressions collect.
#include "Src/korageo_library.h"
#include "TableACG/expr/expr_internal.h"

#include "le_status.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace korageo
{
namespace
{

void free_entry(void *item, int32_t)
{
  auto *entry = static_cast<ExprEntry *>(item);
  if (entry != nullptr)
    entry->FreeFunc(entry);
}

ExprEntry *entry_at(List *list, int32_t i)
{
  return static_cast<ExprEntry *>(ListGet(list, i));
}

char *copied(const std::string &text)
{
  auto *copy = static_cast<char *>(std::malloc(text.size() + 1));
  if (copy != nullptr)
    std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

} // namespace
} // namespace korageo

extern "C" {

List *NewExprList(void)
{
  return ListBasicNew(korageo::free_entry, nullptr);
}

List *NewSrcColumnList(void)
{
  return ListNew();
}

int32_t Expr_get_src_columns(List *list, List *references, TableACGCfg *cfg)
{
  using namespace korageo;
  for (int32_t i = 0; i < ListGetCount(list); ++i) {
    ExprEntry *entry = entry_at(list, i);
    if (entry->GetDependencyColumns == nullptr)
      continue;
    const int32_t status = entry->GetDependencyColumns(entry, references, cfg);
    if (status != 0)
      return trace_failed_call(kExprExecLabel, __LINE__, "GetDependencyColumns", status);
  }
  return 0;
}

int32_t Expr_get_column_def(List *list, IQueryEngine *source, VL_COLUMN_DEF *column)
{
  using namespace korageo;
  if (ListGetCount(list) != 1 || entry_at(list, 0)->GetColumnDef == nullptr)
    return trace_failed_check(kExprExecLabel, __LINE__, "one entry", -1);
  ExprEntry *entry = entry_at(list, 0);
  const int32_t status = entry->GetColumnDef(entry, source, column);
  return status != 0 ? trace_failed_call(kExprExecLabel, __LINE__, "GetColumnDef", status) : 0;
}

int32_t Expr_get_value(List *list, IQueryEngine *source, void **value)
{
  using namespace korageo;
  for (int32_t i = 0; i < ListGetCount(list); ++i) {
    ExprEntry *entry = entry_at(list, i);
    if (entry->GetValue == nullptr)
      return trace_failed_check(kExprExecLabel, __LINE__, "GetValue", -1);
    const int32_t status = entry->GetValue(entry, source, value);
    if (status != 0)
      return trace_failed_call(kExprExecLabel, __LINE__, "GetValue", status);
  }
  return 0;
}

int32_t Expr_get_filter_value(List *list, Query *query, void **values)
{
  using namespace korageo;
  for (int32_t i = 0; i < ListGetCount(list); ++i) {
    ExprEntry *entry = entry_at(list, i);
    values[i] = nullptr;
    if (entry->GetFilterValue == nullptr)
      continue;
    const int32_t status = entry->GetFilterValue(entry, query, &values[i]);
    if (status != 0)
      return trace_failed_call(kExprExecLabel, __LINE__, "GetFilterValue", status);
  }
  return 0;
}

void Expr_new_address(List *list)
{
  for (int32_t i = 0; i < ListGetCount(list); ++i) {
    ExprEntry *entry = korageo::entry_at(list, i);
    if (entry->NewAddress != nullptr)
      entry->NewAddress(entry);
  }
}

char *Expr_get_text(List *list, Request *request)
{
  using namespace korageo;
  char *out = nullptr;
  guarded([&] {
    std::string text;
    for (int32_t i = 0; i < ListGetCount(list); ++i) {
      ExprEntry *entry = entry_at(list, i);
      const char *piece = entry->GetFunc != nullptr ? entry->GetFunc(entry, request) : nullptr;
      if (piece == nullptr)
        return trace_failed_check(kExprExecLabel, __LINE__, "GetFunc", -1);
      text += piece;
    }
    out = copied(text);
    return 0;
  });
  return out;
}

int32_t Expr_get_dynamic_text(List *list, Query *query, char **out)
{
  using namespace korageo;
  if (out == nullptr)
    return -65;
  *out = nullptr;
  return guarded([&] {
    std::string text;
    for (int32_t i = 0; i < ListGetCount(list); ++i) {
      ExprEntry *entry = entry_at(list, i);
      if (entry->GetDynamicFunc == nullptr)
        return trace_failed_check(kExprExecLabel, __LINE__, "GetDynamicFunc", -1);
      const char *piece = nullptr;
      const int32_t status = entry->GetDynamicFunc(entry, query, &piece);
      if (status != 0)
        return trace_failed_call(kExprExecLabel, __LINE__, "GetDynamicFunc", status);
      text += piece;
    }
    *out = copied(text);
    return *out != nullptr ? 0 : -12;
  });
}

int32_t SrcColumnRefList_add_column_ref(List *references, TableACGCfg *cfg, const char *name,
                                        SrcColumnRef **out)
{
  using namespace korageo;
  if (references == nullptr || name == nullptr || out == nullptr)
    return -65;
  for (int32_t i = 0; i < ListGetCount(references); ++i) {
    auto *reference = static_cast<SrcColumnRef *>(ListGet(references, i));
    if (strcasecmp(reference->Var->Name, name) == 0) {
      *out = reference;
      return 0;
    }
  }
  CfgVar *var = TableACGCfg_find_variable(cfg, name, CFG_VARTYPE_COLUMN);
  if (var == nullptr)
    return trace_failed_check(kExprExecLabel, __LINE__, "TableACGCfg_find_variable",
                              LE_VLMACG_UNDEFINED_VARIABLE, name);
  auto *reference = static_cast<SrcColumnRef *>(ListAddNew(references, sizeof(SrcColumnRef), 0));
  if (reference == nullptr)
    return trace_failed_check(kExprExecLabel, __LINE__, "ListAddNew", -12);
  reference->Var = var;
  *out = reference;
  return 0;
}

} // extern "C"
