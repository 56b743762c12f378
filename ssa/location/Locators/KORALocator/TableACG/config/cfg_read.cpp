// Making and freeing a configuration, reading its properties into
// variables and requests, and the reuse test.
#include "Src/korageo_library.h"
#include "Src/property_lookup.h"
#include "TableACG/config/cfg_label.h"

#include "korageo.h"
#include "korageo_config.h"
#include "le_com.h"
#include "le_instance.h"
#include "le_property.h"
#include "le_shape.h"
#include "le_text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace korageo
{

void free_function(CfgFunction *function);

namespace
{

std::string name_of(const LE_PROPERTY *property)
{
  char name[LE_PROPERTY_VALUE_BUFFER] = "";
  LE_property_get_property(property, name);
  return name;
}

std::string value_of(const LE_PROPERTY *property)
{
  char value[LE_PROPERTY_VALUE_BUFFER] = "";
  LE_property_get_value(property, value);
  return value;
}

// Copies of the "RD." properties sorted by name ignoring case, then by
// value in byte order.
int32_t sorted_rd_properties(int32_t count, LE_PROPERTY **properties, int32_t *out_count,
                             LE_PROPERTY ***out_array)
{
  *out_count = 0;
  *out_array = nullptr;
  int32_t found = 0;
  LE_PROPERTY **copies = nullptr;
  if (count_named(count, properties, "RD.", false) == 0 ||
      _LE_get_property(count, properties, "RD.", 0, &found, &copies) != 0)
    return 0; // none
  std::vector<std::pair<std::string, std::string>> keys;
  for (int32_t i = 0; i < found; ++i) {
    std::string upper = name_of(copies[i]);
    for (char &c : upper)
      c = static_cast<char>(TOUPPER(static_cast<unsigned char>(c)));
    keys.emplace_back(upper, value_of(copies[i]));
  }
  std::vector<int32_t> order(static_cast<size_t>(found));
  for (int32_t i = 0; i < found; ++i)
    order[static_cast<size_t>(i)] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](int32_t a, int32_t b) { return keys[a] < keys[b]; });
  std::vector<LE_PROPERTY *> sorted;
  for (int32_t i : order)
    sorted.push_back(copies[i]);
  std::copy(sorted.begin(), sorted.end(), copies);
  *out_count = found;
  *out_array = copies;
  return 0;
}

std::string unquoted(const char *text)
{
  std::string value = text;
  const size_t first = value.find_first_not_of(" \t");
  const size_t last = value.find_last_not_of(" \t");
  if (first != std::string::npos && last > first && value[first] == '"' && value[last] == '"')
    return value.substr(first + 1, last - first - 1);
  return value;
}

struct ColumnTarget {
  TableACGCfg *cfg;
  std::string table;
  int32_t type;
};

int32_t add_column(void *target, int32_t, LE_PROPERTY **, int32_t, char **fields)
{
  auto *t = static_cast<ColumnTarget *>(target);
  std::string field0 = fields[0];
  field0.erase(0, field0.find_first_not_of(" \t"));
  field0.erase(field0.find_last_not_of(" \t") + 1);
  const std::string name = t->table + "." + field0;
  return TableACGCfg_add_variable(t->cfg, name.c_str(), "", fields[3], fields[2], t->type);
}

int32_t get_columns(TableACGCfg *cfg, int32_t count, LE_PROPERTY **properties, const char *table,
                    bool index_table)
{
  std::string trimmed = table;
  trimmed.erase(0, trimmed.find_first_not_of(" \t"));
  trimmed.erase(trimmed.find_last_not_of(" \t") + 1);
  const std::string key = std::string("RD.") + std::string(table).substr(0, 28) +
                          (index_table ? ".IdxColumn" : ".Column");
  ColumnTarget target{cfg, trimmed.substr(0, 31),
                      index_table ? CFG_VARTYPE_IDXCOLUMN : CFG_VARTYPE_COLUMN};
  return TableACGCfg_read_property(&target, count, properties, key.c_str(), add_column);
}

int32_t add_function(void *target, int32_t, LE_PROPERTY **, int32_t, char **fields)
{
  return TableACGCfg_add_variable(static_cast<TableACGCfg *>(target), fields[0], fields[2],
                                  fields[1], "", CFG_VARTYPE_FUNCTION);
}

template <bool Index>
int32_t add_table(void *target, int32_t count, LE_PROPERTY **properties, int32_t, char **fields)
{
  auto *cfg = static_cast<TableACGCfg *>(target);
  const int32_t status =
      TableACGCfg_add_variable(cfg, fields[0], "", unquoted(fields[1]).c_str(), "",
                               Index ? CFG_VARTYPE_IDXTABLE : CFG_VARTYPE_TABLE);
  if (status != 0)
    return status;
  return get_columns(cfg, count, properties, fields[0], Index);
}

int32_t read_all(TableACGCfg *cfg, LE_INSTANCE *instance, int32_t count, LE_PROPERTY **properties)
{
  char clsid_text[LE_PROPERTY_VALUE_BUFFER];
  char library[LE_PROPERTY_VALUE_BUFFER];
  if (_LE_get_single_property(count, properties, "DBEnv.CLSID", clsid_text) != 0)
    return trace_failed_check(kCfgLabel, __LINE__, "DBEnv.CLSID", -1);
  if (_LE_get_single_property(count, properties, "DBEnv.Library", library) != 0)
    return trace_failed_check(kCfgLabel, __LINE__, "DBEnv.Library", -1);
  GUID clsid{};
  CO_convert_string_to_guid(Trim(clsid_text), &clsid);
  void *environment = nullptr;
  int32_t status = CO_create_instance_from_lib(Trim(library), &clsid, &IID_IDBEnv, &environment);
  if (status != 0)
    return trace_failed_call(kCfgLabel, __LINE__, "LE_create_instance_from_lib", status);
  if (environment == nullptr)
    return trace_failed_check(kCfgLabel, __LINE__, "DBEnv", -1);
  cfg->DBEnv = static_cast<IDBEnv *>(environment);
  char *workspace = nullptr;
  if (count_named(count, properties, "RD.WorkspaceString") == 0 ||
      _LE_property_get_concatenated(count, properties, "RD.WorkspaceString", &workspace) != 0)
    workspace = nullptr;
  status = cfg->DBEnv->vtbl->init(cfg->DBEnv, instance, count, properties,
                                  workspace != nullptr ? workspace : "");
  _LE_property_free_concatenated(workspace);
  if (status != 0)
    return trace_failed_call(kCfgLabel, __LINE__, "IDBEnv::init", status);

  sorted_rd_properties(count, properties, &cfg->NumProperties, &cfg->Properties);
  const int32_t n = cfg->NumProperties;
  LE_PROPERTY **rd = cfg->Properties;
  if ((status = TableACGCfg_read_property(cfg, n, rd, "RD.Func", add_function)) != 0 ||
      (status = TableACGCfg_read_property(cfg, n, rd, "RD.Table", add_table<false>)) != 0 ||
      (status = TableACGCfg_read_property(cfg, n, rd, "RD.IdxTable", add_table<true>)) != 0)
    return status;

  char value[LE_PROPERTY_VALUE_BUFFER];
  if (_LE_get_single_property(count, properties, "FileMAT", value) != 0)
    return trace_failed_check(kCfgLabel, __LINE__, "FileMAT", -1);
  if ((status = Request_get_match_rules(&cfg->NormalRequest, count, properties, "FileMAT")) != 0)
    return status;
  if ((status = TableACGCfg_read_property(&cfg->NormalRequest, n, rd, "RD.Query",
                                          Request_add_query)) != 0)
    return status;

  const int32_t given = count_named(count, properties, "SupportIntersections");
  if (given > 1)
    return trace_failed_check(kCfgLabel, __LINE__, "num_int_prop == 1", -1);
  cfg->SupportIntersections =
      given == 1 &&
      _LE_get_single_property(count, properties, "SupportIntersections", value) == 0 &&
      STRICMP(Trim(value), "TRUE") == 0;
  if (!cfg->SupportIntersections)
    return 0;
  if (_LE_get_single_property(count, properties, "IntFileMAT", value) != 0)
    return trace_failed_check(kCfgLabel, __LINE__, "IntFileMAT", -1);
  const char *const queries[2] = {"RD.LeftIntsecQuery", "RD.RightIntsecQuery"};
  for (int32_t k = 0; k < 2; ++k) {
    status = Request_get_match_rules(&cfg->IntsecRequest[k], count, properties, "IntFileMAT");
    if (status == 0)
      status = TableACGCfg_read_property(&cfg->IntsecRequest[k], n, rd, queries[k],
                                         Request_add_query);
    if (status != 0)
      return status;
  }
  return 0;
}

} // namespace
} // namespace korageo

extern "C" {

int32_t TableACGCfg_split_fields(char *value, char **fields)
{
  static char empty[] = "";
  for (int32_t k = 0; k < 4; ++k)
    fields[k] = empty;
  if (value == nullptr)
    return 0;
  if (char *comment = std::strchr(value, ';'))
    *comment = '\0';
  size_t length = std::strlen(value);
  while (length > 0 && (value[length - 1] == '\r' || value[length - 1] == '\n'))
    value[--length] = '\0';
  int32_t count = 1;
  fields[0] = value;
  for (char *c = value; count < 4 && (c = std::strchr(c, ',')) != nullptr; ++count) {
    *c++ = '\0';
    fields[count] = c;
  }
  return count;
}

int32_t TableACGCfg_read_property(void *target, int32_t count, LE_PROPERTY **properties,
                                  const char *name, TableACGCfg_field_callback callback)
{
  if (name == nullptr || callback == nullptr)
    return -65;
  for (int32_t i = 0; i < count; ++i) {
    if (STRICMP(korageo::name_of(properties[i]).c_str(), name) != 0)
      continue;
    char value[LE_PROPERTY_VALUE_BUFFER] = "";
    LE_property_get_value(properties[i], value);
    char *fields[4];
    const int32_t found = TableACGCfg_split_fields(value, fields);
    const int32_t status = callback(target, count, properties, found, fields);
    if (status != 0)
      return status;
  }
  return 0;
}

int32_t TableACGCfg_init(TableACGCfg **out, LE_INSTANCE *instance)
{
  if (out == nullptr)
    return -65;
  auto *cfg = static_cast<TableACGCfg *>(std::calloc(1, sizeof(TableACGCfg)));
  *out = cfg;
  if (cfg == nullptr)
    return korageo::trace_failed_check(korageo::kCfgLabel, __LINE__, "cfg", -12);
  cfg->LeInstance = instance;
  cfg->Vars = ListBasicNew(
      [](void *item, int32_t) {
        auto *var = static_cast<CfgVar *>(item);
        if (var != nullptr)
          korageo::free_function(var->ClientPtr);
        std::free(var);
      },
      nullptr);
  cfg->IntersectionCandidates = StrListNew(1);
  cfg->IntNodes = ListNew();
  int32_t status =
      cfg->Vars != nullptr && cfg->IntersectionCandidates != nullptr && cfg->IntNodes != nullptr
          ? 0
          : -12;
  if (status == 0)
    status = Request_init(&cfg->NormalRequest, cfg);
  for (int32_t k = 0; status == 0 && k < 2; ++k)
    status = Request_init(&cfg->IntsecRequest[k], cfg);
  if (status != 0) {
    TableACGCfg_delete(cfg);
    *out = nullptr;
    return korageo::trace_failed_check(korageo::kCfgLabel, __LINE__, "TableACGCfg_init", status);
  }
  return 0;
}

int32_t TableACGCfg_read_properties(TableACGCfg *cfg, LE_INSTANCE *instance, int32_t count,
                                    LE_PROPERTY **properties)
{
  if (cfg == nullptr)
    return -65;
  if (cfg->PropertiesRead)
    return korageo::trace_failed_check(korageo::kCfgLabel, __LINE__, "properties read", -1);
  cfg->PropertiesRead = 1;
  return korageo::guarded([&] { return korageo::read_all(cfg, instance, count, properties); });
}

int32_t TableACGCfg_reusable(TableACGCfg *cfg, int32_t count, LE_PROPERTY **properties)
{
  if (cfg == nullptr)
    return -1;
  return korageo::guarded([&] {
    int32_t found = 0;
    LE_PROPERTY **sorted = nullptr;
    korageo::sorted_rd_properties(count, properties, &found, &sorted);
    bool same = found == cfg->NumProperties;
    for (int32_t i = 0; same && i < found; ++i)
      same = STRICMP(korageo::name_of(sorted[i]).c_str(),
                     korageo::name_of(cfg->Properties[i]).c_str()) == 0 &&
             korageo::value_of(sorted[i]) == korageo::value_of(cfg->Properties[i]);
    LE_free_property(found, sorted);
    return same ? 0 : -1;
  });
}

void TableACGCfg_delete(TableACGCfg *cfg)
{
  if (cfg == nullptr)
    return;
  if (cfg->Coordref != nullptr)
    LE_coordref_free(cfg->Coordref);
  ListDelete(cfg->IdxBuilders);
  ListDelete(cfg->Vars);
  ListDelete(cfg->IntersectionCandidates);
  ListDelete(cfg->IntNodes);
  LE_free_property(cfg->NumProperties, cfg->Properties);
  Request_delete(&cfg->NormalRequest);
  Request_delete(&cfg->IntsecRequest[0]);
  Request_delete(&cfg->IntsecRequest[1]);
  if (cfg->DBEnv != nullptr)
    cfg->DBEnv->vtbl->release(cfg->DBEnv);
  std::free(cfg);
}

} // extern "C"
