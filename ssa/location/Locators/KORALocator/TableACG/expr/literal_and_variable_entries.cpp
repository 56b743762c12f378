// Literal entries (their text everywhere) and variable entries (a table or
// column name in clauses, the column's value in rows).
#include "Src/korageo_library.h"
#include "TableACG/expr/expr_internal.h"

#include "le_status.h"

#include <cstdlib>
#include <cstring>

namespace korageo
{
namespace
{

// A null column value is no failure.
constexpr int32_t kNullValue = -1004;

StringEntry *as_string(ExprEntry *self)
{
  return reinterpret_cast<StringEntry *>(self);
}

VarEntry *as_var(ExprEntry *self)
{
  return reinterpret_cast<VarEntry *>(self);
}

const char *string_text(ExprEntry *self, Request *)
{
  return as_string(self)->Text;
}

void string_free(ExprEntry *self)
{
  if (self != nullptr)
    std::free(as_string(self)->Text);
  std::free(self);
}

int32_t string_dependencies(ExprEntry *, List *, TableACGCfg *)
{
  return 0;
}

int32_t string_column(ExprEntry *self, IQueryEngine *, VL_COLUMN_DEF *column)
{
  if (column == nullptr)
    return -65;
  *column = VL_COLUMN_DEF{};
  std::strcpy(column->column_name, "Literal");
  column->vlm_type = 5;
  column->size = static_cast<int32_t>(std::strlen(as_string(self)->Text));
  column->nulls_allowed = 1;
  column->row_id_type = 3;
  return 0;
}

int32_t string_value(ExprEntry *self, IQueryEngine *, void **value)
{
  *value = as_string(self)->Text;
  return 0;
}

int32_t string_string_value(ExprEntry *self, IQueryEngine *, char **text)
{
  *text = as_string(self)->Text;
  return 0;
}

int32_t string_filter_value(ExprEntry *self, Query *, void **value)
{
  *value = as_string(self)->Text;
  return 0;
}

int32_t string_dynamic(ExprEntry *self, Query *, const char **text)
{
  *text = as_string(self)->Text;
  return 0;
}

const char *var_text(ExprEntry *self, Request *)
{
  return as_var(self)->Var->Value;
}

void var_free(ExprEntry *self)
{
  std::free(self);
}

int32_t var_dependencies(ExprEntry *self, List *references, TableACGCfg *cfg)
{
  VarEntry *entry = as_var(self);
  return SrcColumnRefList_add_column_ref(references, cfg, entry->Name, &entry->Ref);
}

// The column of the entry's reference in `engine`'s rows; -1 before the
// dependencies are collected.
int32_t column_index(VarEntry *entry, int16_t *column)
{
  if (entry->Ref == nullptr || entry->Ref->ColumnInd < 0 || entry->Ref->ColumnInd > INT16_MAX)
    return trace_failed_check(kExprEntryLabel, __LINE__, "ColumnInd", -1, entry->Name);
  *column = static_cast<int16_t>(entry->Ref->ColumnInd);
  return 0;
}

int32_t var_column(ExprEntry *self, IQueryEngine *source, VL_COLUMN_DEF *column)
{
  VarEntry *entry = as_var(self);
  int16_t index = 0;
  if (source == nullptr || column == nullptr)
    return -65;
  int32_t status = column_index(entry, &index);
  if (status != 0)
    return status;
  int16_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  status = source->vtbl->describe(source, &count, &columns);
  if (status != 0)
    return trace_failed_call(kExprEntryLabel, __LINE__, "describe", status);
  if (index >= count) {
    source->vtbl->free_description(source, columns);
    return trace_failed_check(kExprEntryLabel, __LINE__, "ColumnInd", -1, entry->Name);
  }
  *column = columns[index];
  source->vtbl->free_description(source, columns);
  if (column->vlm_type == 1 || column->vlm_type == 2 || column->vlm_type == 11)
    column->size = 0;
  column->nulls_allowed = 1;
  column->row_id_type = 3;
  return 0;
}

int32_t row_value(VarEntry *entry, IQueryEngine *engine, void **value)
{
  int16_t index = 0;
  if (engine == nullptr || value == nullptr)
    return -65;
  int32_t status = column_index(entry, &index);
  if (status != 0)
    return status;
  status = engine->vtbl->get_value(engine, index, value);
  if (status == kNullValue) {
    *value = nullptr;
    return 0;
  }
  return status != 0 ? trace_failed_call(kExprEntryLabel, __LINE__, "get_value", status) : 0;
}

int32_t var_value(ExprEntry *self, IQueryEngine *source, void **value)
{
  return row_value(as_var(self), source, value);
}

int32_t var_string_value(ExprEntry *self, IQueryEngine *source, char **text)
{
  VarEntry *entry = as_var(self);
  int16_t index = 0;
  if (source == nullptr || text == nullptr)
    return -65;
  int32_t status = column_index(entry, &index);
  if (status != 0)
    return status;
  entry->ValueBuf[0] = '\0';
  status = source->vtbl->get_string_value(source, index, entry->ValueBuf,
                                          static_cast<int32_t>(sizeof entry->ValueBuf));
  if (status != 0 && status != kNullValue)
    return trace_failed_call(kExprEntryLabel, __LINE__, "get_string_value", status);
  if (status == kNullValue)
    entry->ValueBuf[0] = '\0';
  *text = entry->ValueBuf;
  return 0;
}

// Filter values are handed to functions as texts, so a column's value is
// read as text whatever its type.
int32_t var_filter_value(ExprEntry *self, Query *query, void **value)
{
  if (query == nullptr || value == nullptr)
    return -65;
  char *text = nullptr;
  const int32_t status = var_string_value(self, query->Engine, &text);
  if (status == 0)
    *value = text;
  return status;
}

int32_t var_dynamic(ExprEntry *self, Query *, const char **text)
{
  *text = as_var(self)->Var->Value;
  return 0;
}

} // namespace
} // namespace korageo

extern "C" {

ExprEntry *StringEntry_Make(const char *text)
{
  using namespace korageo;
  auto *entry = static_cast<StringEntry *>(std::calloc(1, sizeof(StringEntry)));
  if (entry == nullptr)
    return nullptr;
  entry->Text = strdup(text != nullptr ? text : "");
  if (entry->Text == nullptr) {
    std::free(entry);
    return nullptr;
  }
  entry->ops = ExprEntry{string_text,         string_free,  string_dependencies,
                         string_column,       string_value, string_string_value,
                         string_filter_value, nullptr,      string_dynamic};
  return &entry->ops;
}

ExprEntry *VarEntry_Make(List *variables, const char *name)
{
  using namespace korageo;
  CfgVar *var = name != nullptr ? find_variable(variables, name) : nullptr;
  if (var == nullptr)
    return nullptr;
  auto *entry = static_cast<VarEntry *>(std::calloc(1, sizeof(VarEntry)));
  if (entry == nullptr)
    return nullptr;
  std::strncpy(entry->Name, name, sizeof entry->Name - 1);
  entry->Var = var;
  entry->ops =
      ExprEntry{var_text,         var_free,         var_dependencies, var_column, var_value,
                var_string_value, var_filter_value, nullptr,          var_dynamic};
  return &entry->ops;
}

int32_t ExprEntry_IsFieldEntry(ExprEntry *entry)
{
  return entry != nullptr && entry->FreeFunc == korageo::var_free ? 1 : 0;
}

} // extern "C"
