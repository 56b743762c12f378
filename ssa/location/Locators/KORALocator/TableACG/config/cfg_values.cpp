// Giving variables their database names, expanding column names to the
// actual table's, checking tables and columns against the database, and
// the candidates' coordinate reference.
#include "Src/korageo_library.h"
#include "TableACG/config/cfg_label.h"

#include "korageo_config.h"
#include "korageo_routines.h"
#include "le_instance.h"
#include "le_property.h"
#include "le_shape.h"
#include "le_status.h"
#include "le_text.h"
#include "vlm_table_api.h"

#include <cctype>
#include <cstring>
#include <initializer_list>
#include <strings.h>
#include <string>

namespace korageo
{

int32_t load_function(CfgVar *var);
void copy_trimmed(char *target, const char *text, size_t size);

namespace
{

bool optional_without_value(const CfgVar *var)
{
  return var->type == CFG_VARTYPE_COLUMN && !var->Required && var->Value[0] == '\0';
}

bool is_table(const CfgVar *var)
{
  return var->type == CFG_VARTYPE_TABLE || var->type == CFG_VARTYPE_IDXTABLE;
}

// A column variable of the table variable `table`: its name's part before
// the last "." is the table's name.
bool column_of(const CfgVar *var, const CfgVar *table)
{
  if (var->type != CFG_VARTYPE_COLUMN && var->type != CFG_VARTYPE_IDXCOLUMN)
    return false;
  const char *dot = std::strrchr(var->Name, '.');
  return dot != nullptr && std::string(var->Name, static_cast<size_t>(dot - var->Name)).size() ==
                               std::strlen(table->Name) &&
         strncasecmp(var->Name, table->Name, std::strlen(table->Name)) == 0;
}

bool identifier(const char *part)
{
  const auto first = static_cast<unsigned char>(part[0]);
  if (!(std::isalpha(first) || first == '_'))
    return false;
  for (const char *c = part; *c != '\0'; ++c) {
    const auto byte = static_cast<unsigned char>(*c);
    if (!std::isalnum(byte) && byte != '_' && byte != '$' && byte != '#')
      return false;
  }
  return true;
}

// Every part the environment split a name into is an identifier (empty
// parts aside), so the name can only ever name a table or a column.
int32_t check_parts(const char *name, std::initializer_list<const char *> parts)
{
  bool any = false;
  for (const char *part : parts) {
    if (part[0] == '\0')
      continue;
    any = true;
    if (!identifier(part))
      return trace_failed_check(kCfgLabel, __LINE__, "identifier", LE_INVALID_PROPERTY_VALUE,
                                name);
  }
  if (!any)
    return trace_failed_check(kCfgLabel, __LINE__, "identifier", LE_INVALID_PROPERTY_VALUE, name);
  return 0;
}

int32_t expand_column(TableACGCfg *cfg, const CfgVar *table, CfgVar *column)
{
  char database[VL_QUALIFIED_PART_SIZE];
  char owner[VL_QUALIFIED_PART_SIZE];
  char bare_table[VL_QUALIFIED_TABLE_SIZE];
  char bare_column[VL_QUALIFIED_PART_SIZE];
  int32_t status = table_parse_qualified_name(cfg->DBEnv, column->Value, database, owner,
                                              bare_table, bare_column, 1);
  if (status == 0)
    status = check_parts(column->Value, {database, owner, bare_table, bare_column});
  if (status != 0)
    return status;
  char name[VL_QUALIFIED_NAME_SIZE];
  status = table_make_qualified_name(cfg->DBEnv, "", "", table->Value,
                                     bare_table[0] != '\0' ? bare_column : column->Value, name);
  if (status != 0)
    return status;
  if (bare_table[0] != '\0') {
    const std::string line = std::string("tmp_column_name: ") + name + "\n";
    LE_error_log(cfg->LeInstance, line.c_str());
  }
  copy_trimmed(column->Value, name, sizeof column->Value);
  return 0;
}

int32_t expand_column_names(TableACGCfg *cfg)
{
  for (int32_t t = 0; t < ListGetCount(cfg->Vars); ++t) {
    const auto *table = static_cast<const CfgVar *>(ListGet(cfg->Vars, t));
    if (!is_table(table))
      continue;
    // The table's own value must be a qualified table name.
    char database[VL_QUALIFIED_PART_SIZE];
    char owner[VL_QUALIFIED_PART_SIZE];
    char bare_table[VL_QUALIFIED_TABLE_SIZE];
    char bare_column[VL_QUALIFIED_PART_SIZE];
    int32_t status = table_parse_qualified_name(cfg->DBEnv, table->Value, database, owner,
                                                bare_table, bare_column, 0);
    if (status == 0)
      status = check_parts(table->Value, {database, owner, bare_table, bare_column});
    if (status != 0)
      return status;
    for (int32_t c = 0; c < ListGetCount(cfg->Vars); ++c) {
      auto *column = static_cast<CfgVar *>(ListGet(cfg->Vars, c));
      if (!column_of(column, table) || optional_without_value(column))
        continue;
      if ((status = expand_column(cfg, table, column)) != 0)
        return status;
    }
  }
  return 0;
}

} // namespace
} // namespace korageo

extern "C" {

int32_t TableACGCfg_set_variable_values(TableACGCfg *cfg, int32_t count, LE_PROPERTY **properties)
{
  using namespace korageo;
  if (cfg == nullptr || cfg->Vars == nullptr)
    return -65;
  if (cfg->DBEnv == nullptr)
    return trace_failed_check(kCfgLabel, __LINE__, "self->DBEnv", -1);
  return guarded([&] {
    const size_t prefix = std::strlen("RD.VAL.");
    for (int32_t i = 0; i < count; ++i) {
      char name[LE_PROPERTY_VALUE_BUFFER] = "";
      LE_property_get_property(properties[i], name);
      if (strncasecmp(name, "RD.VAL.", prefix) != 0)
        continue;
      CfgVar *var = TableACGCfg_find_variable(cfg, name + prefix, 0);
      if (var == nullptr)
        return trace_failed_check(kCfgLabel, __LINE__, "TableACGCfg_find_variable",
                                  LE_VLMACG_UNDEFINED_VARIABLE, name);
      char value[LE_PROPERTY_VALUE_BUFFER] = "";
      LE_property_get_value(properties[i], value);
      copy_trimmed(var->Value, value, sizeof var->Value);
    }
    for (int32_t i = 0; i < ListGetCount(cfg->Vars); ++i) {
      auto *var = static_cast<CfgVar *>(ListGet(cfg->Vars, i));
      if (var->Value[0] == '\0') {
        if (optional_without_value(var))
          continue;
        return trace_failed_check(kCfgLabel, __LINE__, "var->Value",
                                  LE_VLMACG_MISSING_VARIABLE_VALUE, var->Name);
      }
      if (var->type == CFG_VARTYPE_FUNCTION) {
        const int32_t status = load_function(var);
        if (status != 0)
          return status;
      }
    }
    return expand_column_names(cfg);
  });
}

int32_t TableACGCfg_validate(TableACGCfg *cfg)
{
  using namespace korageo;
  if (cfg == nullptr || cfg->Vars == nullptr)
    return -65;
  if (cfg->DBEnv == nullptr)
    return trace_failed_check(kCfgLabel, __LINE__, "self->DBEnv", -1);
  for (int32_t t = 0; t < ListGetCount(cfg->Vars); ++t) {
    const auto *table = static_cast<const CfgVar *>(ListGet(cfg->Vars, t));
    if (!is_table(table))
      continue;
    int16_t described = 0;
    VL_COLUMN_DEF *columns = nullptr;
    if (cfg->DBEnv->vtbl->table_describe(cfg->DBEnv, table->Value, &described, &columns) != 0)
      return trace_failed_check(kCfgLabel, __LINE__, "table_describe",
                                LE_INVALID_REFERENCE_DATA_TABLE, table->Value);
    int32_t status = 0;
    for (int32_t c = 0; status == 0 && c < ListGetCount(cfg->Vars); ++c) {
      const auto *column = static_cast<const CfgVar *>(ListGet(cfg->Vars, c));
      if (!column_of(column, table) || optional_without_value(column))
        continue;
      const char *dot = std::strrchr(column->Value, '.');
      const char *bare = dot != nullptr ? dot + 1 : column->Value;
      bool found = false;
      for (int16_t k = 0; k < described && !found; ++k)
        found = STRICMP(columns[k].column_name, bare) == 0;
      if (!found)
        status = trace_failed_check(kCfgLabel, __LINE__, "column found",
                                    LE_INVALID_REFERENCE_DATA_COLUMN, column->Value);
    }
    cfg->DBEnv->vtbl->table_free_descriptions(cfg->DBEnv, columns);
    if (status != 0)
      return status;
  }
  return 0;
}

int32_t TableACGCfg_get_coordref(TableACGCfg *cfg, int32_t *shape_type, LE_COORDREF *coordref,
                                 int32_t *is_3D, int32_t *is_measured)
{
  using namespace korageo;
  if (cfg == nullptr || shape_type == nullptr || coordref == nullptr || is_3D == nullptr ||
      is_measured == nullptr)
    return -65;
  // Made on first use from the first query's engine; candidates are points.
  if (cfg->Coordref == nullptr) {
    const auto *query = static_cast<const Query *>(ListGet(cfg->NormalRequest.Queries, 0));
    if (query == nullptr || query->Engine == nullptr)
      return trace_failed_check(kCfgLabel, __LINE__, "query engine", -1);
    int32_t status = LE_coordref_create(cfg->LeInstance, &cfg->Coordref);
    if (status != 0)
      return trace_failed_call(kCfgLabel, __LINE__, "LE_coordref_create", status);
    int32_t type = 0;
    status = query->Engine->vtbl->get_shape_parameters(query->Engine, &type, cfg->Coordref,
                                                       &cfg->is_3D, &cfg->is_measured);
    if (status != 0) {
      LE_coordref_free(cfg->Coordref);
      cfg->Coordref = nullptr;
      return trace_failed_call(kCfgLabel, __LINE__, "get_shape_parameters", status);
    }
    cfg->shape_type = 1;
  }
  *shape_type = cfg->shape_type;
  *is_3D = cfg->is_3D;
  *is_measured = cfg->is_measured;
  const int32_t status = LE_coordref_duplicate(cfg->Coordref, coordref);
  return status != 0 ? trace_failed_call(kCfgLabel, __LINE__, "LE_coordref_duplicate", status) : 0;
}

} // extern "C"
