// Function-call entries: a plug-in function of a FUNCTION variable called
// on the values of its parameter entries.
#include "Src/korageo_library.h"
#include "TableACG/expr/expr_internal.h"

#include "le_row.h"
#include "le_status.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace korageo
{
namespace
{

constexpr size_t kMaxParameters = 256;

FunctionEntry *as_function(ExprEntry *self)
{
  return reinterpret_cast<FunctionEntry *>(self);
}

std::string trimmed(const std::string &text)
{
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos)
    return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Splits a call's parameter text at commas; a field in double quotes keeps
// its commas and loses the quotes. False for an unclosed quote or more
// than 256 fields.
bool split_parameters(const std::string &text, std::vector<std::string> &fields)
{
  size_t at = 0;
  while (true) {
    if (fields.size() == kMaxParameters)
      return false;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
      ++at;
    if (at < text.size() && text[at] == '"') {
      const size_t close = text.find('"', at + 1);
      if (close == std::string::npos)
        return false;
      fields.push_back(text.substr(at + 1, close - at - 1));
      const size_t comma = text.find(',', close + 1);
      if (comma == std::string::npos)
        return true;
      at = comma + 1;
      continue;
    }
    const size_t comma = text.find(',', at);
    fields.push_back(trimmed(text.substr(at, comma == std::string::npos ? comma : comma - at)));
    if (comma == std::string::npos)
      return true;
    at = comma + 1;
  }
}

// Takes the variable's loaded function and the result buffer on first use.
int32_t check(FunctionEntry *entry)
{
  if (entry->Function != nullptr)
    return 0;
  CfgFunction *function = entry->FuncVar->ClientPtr;
  if (function == nullptr || function->Func == nullptr || function->Buffer == nullptr)
    return trace_failed_check(kExprEntryLabel, __LINE__, "Function", -1, entry->Name);
  entry->ResultSize = function->ColumnDef.vlm_type == 5 ? function->BufferSize : 256;
  entry->Result = static_cast<char *>(std::calloc(static_cast<size_t>(entry->ResultSize), 1));
  if (entry->Result == nullptr)
    return trace_failed_check(kExprEntryLabel, __LINE__, "Result", -12);
  entry->Function = function;
  return 0;
}

int32_t call(FunctionEntry *entry, std::vector<char *> &texts)
{
  CfgFunction *function = entry->Function;
  std::memset(function->Buffer, 0, static_cast<size_t>(function->BufferSize));
  const int32_t status = function->Func(static_cast<int32_t>(texts.size()), texts.data(),
                                        function->Buffer, function->BufferSize, &entry->Prop);
  return status != 0 ? trace_failed_call(kExprEntryLabel, __LINE__, entry->Name, status) : 0;
}

// The function's result as text in Result.
int32_t result_text(FunctionEntry *entry)
{
  const VL_COLUMN_DEF &column = entry->Function->ColumnDef;
  return _LE_convert_to_string(column.vlm_type, entry->Function->Buffer, column.decimal_digits,
                               entry->ResultSize, entry->Result);
}

const char *function_text(ExprEntry *self, Request *request)
{
  FunctionEntry *entry = as_function(self);
  if (check(entry) != 0)
    return nullptr;
  std::vector<char *> texts;
  for (int32_t i = 0; i < ListGetCount(entry->ParamList); ++i) {
    auto *parameter = static_cast<ExprEntry *>(ListGet(entry->ParamList, i));
    const char *text =
        parameter->GetFunc != nullptr ? parameter->GetFunc(parameter, request) : nullptr;
    if (text == nullptr)
      return nullptr;
    texts.push_back(const_cast<char *>(text));
  }
  if (call(entry, texts) != 0 || result_text(entry) != 0)
    return nullptr;
  return entry->Result;
}

void function_free(ExprEntry *self)
{
  if (self != nullptr) {
    ListDelete(as_function(self)->ParamList);
    std::free(as_function(self)->Result);
  }
  std::free(self);
}

int32_t function_dependencies(ExprEntry *self, List *references, TableACGCfg *cfg)
{
  return Expr_get_src_columns(as_function(self)->ParamList, references, cfg);
}

int32_t function_column(ExprEntry *self, IQueryEngine *, VL_COLUMN_DEF *column)
{
  FunctionEntry *entry = as_function(self);
  if (column == nullptr)
    return -65;
  const int32_t status = check(entry);
  if (status == 0)
    *column = entry->Function->ColumnDef;
  return status;
}

// Calls the function on the parameters' texts from the source row.
int32_t call_on_row(FunctionEntry *entry, IQueryEngine *source)
{
  int32_t status = check(entry);
  if (status != 0)
    return status;
  std::vector<char *> texts;
  for (int32_t i = 0; i < ListGetCount(entry->ParamList); ++i) {
    auto *parameter = static_cast<ExprEntry *>(ListGet(entry->ParamList, i));
    if (parameter->GetStringValue == nullptr)
      return trace_failed_check(kExprEntryLabel, __LINE__, "GetStringValue", -1, entry->Name);
    char *text = nullptr;
    status = parameter->GetStringValue(parameter, source, &text);
    if (status != 0)
      return status;
    texts.push_back(text);
  }
  return call(entry, texts);
}

int32_t function_value(ExprEntry *self, IQueryEngine *source, void **value)
{
  FunctionEntry *entry = as_function(self);
  const int32_t status = call_on_row(entry, source);
  if (status == 0)
    *value = entry->Function->Buffer;
  return status;
}

int32_t function_string_value(ExprEntry *self, IQueryEngine *source, char **text)
{
  FunctionEntry *entry = as_function(self);
  int32_t status = call_on_row(entry, source);
  if (status == 0)
    status = result_text(entry);
  if (status == 0)
    *text = entry->Result;
  return status;
}

int32_t function_filter_value(ExprEntry *self, Query *query, void **value)
{
  FunctionEntry *entry = as_function(self);
  int32_t status = check(entry);
  if (status != 0)
    return status;
  const int32_t count = ListGetCount(entry->ParamList);
  std::vector<void *> values(static_cast<size_t>(count) + 1, nullptr);
  status = Expr_get_filter_value(entry->ParamList, query, values.data());
  if (status != 0)
    return status;
  std::vector<char *> texts;
  for (int32_t i = 0; i < count; ++i)
    texts.push_back(static_cast<char *>(values[static_cast<size_t>(i)]));
  status = call(entry, texts);
  if (status == 0)
    *value = entry->Function->Buffer;
  return status;
}

void function_new_address(ExprEntry *self)
{
  Expr_new_address(as_function(self)->ParamList);
}

// A bound parameter whose text GetFunc writes into Result at each run; an
// integer result is bound as its text too.
int32_t function_dynamic(ExprEntry *self, Query *query, const char **text)
{
  FunctionEntry *entry = as_function(self);
  int32_t status = check(entry);
  if (status != 0)
    return status;
  const VL_COLUMN_DEF &column = entry->Function->ColumnDef;
  const DynParamDesc desc{5, column.vlm_type == 5 ? column.size : entry->ResultSize - 1};
  status = Query_add_dynamic_parameter(query, &desc, entry->Result);
  if (status != 0)
    return trace_failed_call(kExprEntryLabel, __LINE__, "Query_add_dynamic_parameter", status);
  *text = "?";
  return 0;
}

} // namespace
} // namespace korageo

extern "C" ExprEntry *FunctionEntry_Make(List *variables, const char *name, const char *parameters,
                                         TableACGCfg *cfg)
{
  using namespace korageo;
  FunctionEntry *made = nullptr;
  guarded([&] {
    CfgVar *var = name != nullptr ? find_variable(variables, name) : nullptr;
    if (var == nullptr || var->type != CFG_VARTYPE_FUNCTION) {
      trace_failed_check(kExprEntryLabel, __LINE__, "self->FuncVar", LE_VLMACG_INVALID_EXPR, name);
      return 0;
    }
    std::vector<std::string> fields;
    if (!split_parameters(parameters != nullptr ? parameters : "", fields))
      return 0;
    auto *entry = static_cast<FunctionEntry *>(std::calloc(1, sizeof(FunctionEntry)));
    if (entry == nullptr)
      return 0;
    entry->ops = ExprEntry{function_text,         function_free,        function_dependencies,
                           function_column,       function_value,       function_string_value,
                           function_filter_value, function_new_address, function_dynamic};
    std::strncpy(entry->Name, name, sizeof entry->Name - 1);
    entry->FuncVar = var;
    entry->Prop = cfg != nullptr ? &cfg->SpellingThreshold : nullptr;
    entry->ParamList = NewExprList();
    if (entry->ParamList == nullptr) {
      function_free(&entry->ops);
      return 0;
    }
    // A parameter that does not parse adds the entries before its fault.
    for (const std::string &field : fields) {
      size_t fault = 0;
      parse_expression(entry->ParamList, variables, cfg, field.c_str(), &fault);
    }
    made = entry;
    return 0;
  });
  return made != nullptr ? &made->ops : nullptr;
}
