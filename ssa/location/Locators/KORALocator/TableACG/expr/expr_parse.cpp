// Parsing of expressions: literal runs, "$" variables, "%" match-key fields
// and "@" calls whose parameter fields are expressions of their own.
#include "Src/korageo_library.h"
#include "TableACG/expr/expr_internal.h"

#include "le_instance.h"
#include "le_status.h"

#include <cctype>
#include <cstring>
#include <string>

namespace korageo
{
namespace
{

bool name_start(char c)
{
  return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_';
}

bool name_char(char c, bool dots)
{
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || (dots && c == '.');
}

size_t name_end(const std::string &text, size_t start, bool dots)
{
  size_t end = start;
  if (end < text.size() && name_start(text[end]))
    while (end < text.size() && name_char(text[end], dots))
      ++end;
  return end;
}

int32_t append(List *list, ExprEntry *entry)
{
  if (entry == nullptr)
    return -1;
  if (ListAdd(list, entry) != 0) {
    entry->FreeFunc(entry);
    return -12;
  }
  return 0;
}

} // namespace

CfgVar *find_variable(List *variables, const char *name)
{
  for (int32_t i = 0; variables != nullptr && i < ListGetCount(variables); ++i) {
    auto *var = static_cast<CfgVar *>(ListGet(variables, i));
    if (var != nullptr && strcasecmp(var->Name, name) == 0)
      return var;
  }
  return nullptr;
}

int32_t parse_expression(List *list, List *variables, TableACGCfg *cfg, const char *source,
                         size_t *fault)
{
  const std::string text = source != nullptr ? source : "";
  size_t at = 0;
  while (true) {
    const size_t reference = text.find_first_of("$@%", at);
    const size_t literal_end = reference == std::string::npos ? text.size() : reference;
    if (literal_end > at) {
      const int32_t status =
          append(list, StringEntry_Make(text.substr(at, literal_end - at).c_str()));
      if (status != 0)
        return status;
    }
    if (reference == std::string::npos)
      return 0;
    const size_t name_start_at = reference + 1;
    if (text[reference] == '$') {
      const size_t end = name_end(text, name_start_at, true);
      const std::string name = text.substr(name_start_at, end - name_start_at);
      if (find_variable(variables, name.c_str()) == nullptr) {
        _Error("variable not defined : %s\n", name.c_str());
        *fault = name_start_at;
        return LE_VLMACG_INVALID_EXPR;
      }
      const int32_t status = append(list, VarEntry_Make(variables, name.c_str()));
      if (status != 0)
        return status;
      at = end;
    } else if (text[reference] == '%') {
      const size_t close = text.find('%', name_start_at);
      if (close == std::string::npos) {
        *fault = text.size();
        return LE_VLMACG_INVALID_EXPR;
      }
      const int32_t status = append(
          list, MatchKeyEntry_Make(text.substr(name_start_at, close - name_start_at).c_str()));
      if (status != 0)
        return status;
      at = close + 1;
    } else {
      const size_t end = name_end(text, name_start_at, false);
      const std::string name = text.substr(name_start_at, end - name_start_at);
      std::string parameters;
      at = end;
      size_t parameters_at = end;
      if (end < text.size() && text[end] == '(') {
        const size_t close = text.find(')', end + 1);
        if (close == std::string::npos) {
          *fault = text.size();
          return LE_VLMACG_INVALID_EXPR;
        }
        parameters_at = end + 1;
        parameters = text.substr(end + 1, close - end - 1);
        at = close + 1;
      }
      ExprEntry *entry = FunctionEntry_Make(variables, name.c_str(), parameters.c_str(), cfg);
      if (entry == nullptr) {
        *fault = parameters_at;
        return LE_VLMACG_INVALID_EXPR;
      }
      const int32_t status = append(list, entry);
      if (status != 0)
        return status;
    }
  }
}

} // namespace korageo

extern "C" int32_t Expr_init_from_string(List *list, List *variables, TableACGCfg *cfg,
                                         const char *text)
{
  using namespace korageo;
  if (list == nullptr || text == nullptr)
    return -65;
  return guarded([&] {
    size_t fault = 0;
    const int32_t status = parse_expression(list, variables, cfg, text, &fault);
    if (status != LE_VLMACG_INVALID_EXPR)
      return status;
    const std::string info = std::string("\"") + text + "\", at pos. " + std::to_string(fault);
    return trace_failed_check(kExprExecLabel, __LINE__, "Expr_init_from_string", status,
                              info.c_str());
  });
}
