// The flagged indexes of one table: their names, made from the table's
// simple name and the column's position, and their creation and removal
// through the database environment.
#include "Src/korageo_library.h"
#include "TableACG/builder/builder_label.h"

#include "korageo_index_tables.h"
#include "korageo_routines.h"
#include "le_instance.h"
#include "le_status.h"
#include "le_text.h"
#include "vlm_error.h"
#include "vlm_table_api.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace korageo
{

std::string simple_table_of(IDBEnv *environment, const char *qualified)
{
  char table[VL_QUALIFIED_TABLE_SIZE] = "";
  if (simple_table_name(environment, qualified, table) != 0)
    return {};
  return table;
}

bool is_plain_identifier(const char *name)
{
  if (name == nullptr || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_'))
    return false;
  for (const char *c = name; *c != '\0'; ++c) {
    const auto byte = static_cast<unsigned char>(*c);
    if (!std::isalnum(byte) && byte != '_' && byte != '$' && byte != '#')
      return false;
  }
  return true;
}

bool selected_table(IDBEnv *environment, const char *name, const char *only)
{
  if (only == nullptr || only[0] == '\0')
    return true;
  const std::string wanted = simple_table_of(environment, only);
  const std::string simple = simple_table_of(environment, name);
  return !wanted.empty() && STRICMP(wanted.c_str(), simple.c_str()) == 0;
}

namespace
{

bool asks_index(const CfgVar *var)
{
  return (var->type == CFG_VARTYPE_COLUMN || var->type == CFG_VARTYPE_IDXCOLUMN) &&
         (std::strchr(var->ExData2, 'y') != nullptr || std::strchr(var->ExData2, 'Y') != nullptr);
}

// Creates (or drops) the index of every flagged column of `table`.
int32_t apply_indexes(TableACGCfg *cfg, LE_INSTANCE *instance, const char *table, bool create)
{
  IDBEnv *environment = cfg->DBEnv;
  int16_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  int32_t status = environment->vtbl->table_describe(environment, table, &count, &columns);
  if (status != 0)
    return trace_failed_call(kBuilderLabel, __LINE__, "table_describe", status);
  for (int32_t i = 0; status == 0 && i < ListGetCount(cfg->Vars); ++i) {
    const auto *var = static_cast<const CfgVar *>(ListGet(cfg->Vars, i));
    if (!asks_index(var) || var->Value[0] == '\0')
      continue;
    char owner_table[VL_QUALIFIED_NAME_SIZE] = "";
    if (table_name(environment, var->Value, owner_table) != 0 || STRICMP(owner_table, table) != 0)
      continue;
    char column[VL_QUALIFIED_PART_SIZE] = "";
    char simple[VL_QUALIFIED_TABLE_SIZE] = "";
    char index[320] = "";
    if ((status = simple_column_name(environment, var->Value, column)) != 0 ||
        (status = simple_table_name(environment, table, simple)) != 0)
      break;
    if (_TableACGCfg_generate_index_name(simple, column, count, columns, index) != 0) {
      status = trace_failed_check(kBuilderLabel, __LINE__, "_TableACGCfg_generate_index_name", -1,
                                  var->Value);
      break;
    }
    if (!is_plain_identifier(index) || !is_plain_identifier(column)) {
      status = trace_failed_check(kBuilderLabel, __LINE__, "identifier", LE_INVALID_PROPERTY_VALUE,
                                  index);
      break;
    }
    if (create) {
      status =
          environment->vtbl->table_create_index(environment, simple, column, index, var->ExData2);
      if (status != VL_SUCCESS && status != VL_INDEX_EXISTS) {
        status = trace_failed_check(kBuilderLabel, __LINE__,
                                    "VL_SUCCESS == rc || VL_INDEX_EXISTS == rc", status, index);
        break;
      }
    } else {
      status = environment->vtbl->table_delete_index(environment, simple, index);
      if (status != VL_SUCCESS && status != VL_INDEX_NOEXIST) {
        status = trace_failed_check(kBuilderLabel, __LINE__,
                                    "VL_SUCCESS == rc || VL_INDEX_NOEXIST == rc", status, index);
        break;
      }
    }
    status = 0;
    LE_instance_clean_errors(instance);
  }
  environment->vtbl->table_free_descriptions(environment, columns);
  return status;
}

} // namespace
} // namespace korageo

extern "C" {

int32_t _TableACGCfg_generate_index_name(const char *table, const char *column, int16_t count,
                                         const VL_COLUMN_DEF *columns, char *name)
{
  if (table == nullptr || column == nullptr || name == nullptr || (count > 0 && columns == nullptr))
    return -65;
  int32_t position = -1;
  for (int16_t i = 0; i < count && position < 0; ++i)
    if (STRICMP(columns[i].column_name, column) == 0)
      position = i;
  if (position < 0)
    return -1;
  std::snprintf(name, 320, "%s_%03x", table, static_cast<unsigned>(position));
  const size_t length = std::strlen(name);
  if (length <= 18)
    return 0;
  uint8_t sum[4] = {0, 0, 0, 0};
  for (size_t at = 10; at < length; ++at) {
    const size_t k = (at - 10) % 4;
    const size_t j = (at - 10) / 4;
    const uint32_t term = static_cast<uint32_t>(static_cast<unsigned char>(name[at])) << (j % 32);
    sum[k] = static_cast<uint8_t>(sum[k] + (term & 0xffU));
  }
  std::snprintf(name + 10, 9, "%02x%02x%02x%02x", sum[3], sum[2], sum[1], sum[0]);
  return 0;
}

int32_t TableACGCfg_create_indexes(TableACGCfg *cfg, LE_INSTANCE *instance, const char *table)
{
  if (cfg == nullptr || cfg->DBEnv == nullptr || table == nullptr)
    return -65;
  return korageo::guarded([&] { return korageo::apply_indexes(cfg, instance, table, true); });
}

int32_t TableACGCfg_delete_indexes(TableACGCfg *cfg, LE_INSTANCE *instance, const char *table)
{
  if (cfg == nullptr || cfg->DBEnv == nullptr || table == nullptr)
    return -65;
  return korageo::guarded([&] { return korageo::apply_indexes(cfg, instance, table, false); });
}

} // extern "C"
