// Match-key entries: a field of the current address's key, read once per
// address and bound as a parameter in prepared clauses.
#include "Src/korageo_library.h"
#include "TableACG/expr/expr_internal.h"

#include "le_status.h"

#include <cstdlib>
#include <cstring>

namespace korageo
{
namespace
{

MatchKeyEntry *as_key(ExprEntry *self)
{
  return reinterpret_cast<MatchKeyEntry *>(self);
}

const char *key_value(MatchKeyEntry *entry, Request *request)
{
  if (entry->Dirty != 0) {
    if (request == nullptr || request->MatchKey == nullptr)
      return nullptr;
    entry->retbuf[0] = '\0';
    const int32_t status = MKey_get_field_value(request->MatchKey, entry->Name, entry->retbuf,
                                                static_cast<int32_t>(sizeof entry->retbuf));
    if (status != 0) {
      trace_failed_call(kExprEntryLabel, __LINE__, "MKey_get_field_value", status);
      return nullptr;
    }
    entry->Dirty = 0;
  }
  return entry->retbuf;
}

const char *key_text(ExprEntry *self, Request *request)
{
  return key_value(as_key(self), request);
}

void key_free(ExprEntry *self)
{
  std::free(self);
}

int32_t key_filter_value(ExprEntry *self, Query *query, void **value)
{
  const char *text = key_value(as_key(self), query != nullptr ? query->Owner : nullptr);
  if (text == nullptr)
    return -1;
  *value = const_cast<char *>(text);
  return 0;
}

void key_new_address(ExprEntry *self)
{
  as_key(self)->Dirty = 1;
}

// The field's value reaches the clause only as a bound text parameter of
// the key variable's length.
int32_t key_dynamic(ExprEntry *self, Query *query, const char **text)
{
  MatchKeyEntry *entry = as_key(self);
  if (query == nullptr || query->Owner == nullptr || query->Owner->MatchKey == nullptr)
    return trace_failed_check(kExprEntryLabel, __LINE__, "MatchKey",
                              LE_ERROR_GETTING_MKEY_ATTRIBUTES, entry->Name);
  MKey *key = query->Owner->MatchKey;
  int32_t count = 0;
  if (MKey_get_num_vars(key, &count) != 0)
    return trace_failed_call(kExprEntryLabel, __LINE__, "MKey_get_num_vars",
                             LE_ERROR_GETTING_MKEY_ATTRIBUTES);
  for (int32_t i = 0; i < count; ++i) {
    char name[64] = "";
    int32_t length = 0;
    if (MKey_get_var_info(key, i, name, &length) != 0)
      return trace_failed_call(kExprEntryLabel, __LINE__, "MKey_get_var_info",
                               LE_ERROR_GETTING_MKEY_ATTRIBUTES);
    if (strcasecmp(name, entry->Name) != 0)
      continue;
    const DynParamDesc desc{5, length};
    const int32_t status = Query_add_dynamic_parameter(query, &desc, entry->retbuf);
    if (status != 0)
      return trace_failed_call(kExprEntryLabel, __LINE__, "Query_add_dynamic_parameter", status);
    *text = "?";
    return 0;
  }
  return trace_failed_check(kExprEntryLabel, __LINE__, "MKey_get_var_info",
                            LE_ERROR_GETTING_MKEY_ATTRIBUTES, entry->Name);
}

} // namespace
} // namespace korageo

extern "C" ExprEntry *MatchKeyEntry_Make(const char *name)
{
  using namespace korageo;
  auto *entry = static_cast<MatchKeyEntry *>(std::calloc(1, sizeof(MatchKeyEntry)));
  if (entry == nullptr)
    return nullptr;
  std::strncpy(entry->Name, name != nullptr ? name : "", sizeof entry->Name - 1);
  entry->Dirty = 1;
  entry->ops = ExprEntry{key_text, key_free,         nullptr,         nullptr,    nullptr,
                         nullptr,  key_filter_value, key_new_address, key_dynamic};
  return &entry->ops;
}
