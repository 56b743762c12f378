// The place-name alias table: aliases read through a query engine of the
// locator's database environment into a memory pool, sorted by name.
#include "Src/korageo_library.h"

#include "korageo.h"
#include "korageo_aliases.h"
#include "korageo_interfaces.h"
#include "le_list.h"
#include "le_mempool.h"
#include "le_property.h"
#include "le_text.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

const char *const LABEL = "ssa/location/Locators/KORALocator/Src/PlacenameAlias";
constexpr int32_t kPoolPage = 10 * 1024;
constexpr std::size_t kNameSize = 255;

struct AliasRecord {
  char *Name;
  intptr_t Second; // 0
  char *Values[1]; // NumAddressColumns of them
};

} // namespace

struct PlacenameAliasTable {
  char *WorkspaceString;
  char Table[kNameSize];
  char AliasColumn[kNameSize];
  int32_t NumAddressColumns;
  char **AddressColumns;
  int32_t SizeOfAlias;
  List *Aliases;
  MemoryPool *Memory;
  IQueryEngine *QueryEngine;
};

namespace
{

int compare_aliases(const void *a_slot, const void *b_slot)
{
  const auto *a = *static_cast<const AliasRecord *const *>(a_slot);
  const auto *b = *static_cast<const AliasRecord *const *>(b_slot);
  const int by_name = STRICMP(a->Name, b->Name);
  if (by_name != 0)
    return by_name;
  return a->Second < b->Second ? -1 : a->Second > b->Second ? 1 : 0;
}

bool copy_name(char *target, const char *value)
{
  if (std::strlen(value) >= kNameSize)
    return false;
  std::strcpy(target, value);
  return true;
}

// The joined "PlacenameAlias.WorkspaceString" values, or NULL without any.
char *workspace_of(int32_t count, LE_PROPERTY **properties)
{
  char *joined = nullptr;
  if (_LE_property_get_concatenated(count, properties, "PlacenameAlias.WorkspaceString", &joined) !=
      0)
    return nullptr;
  return joined;
}

int32_t read_aliases(PlacenameAliasTable *table)
{
  IQueryEngine *engine = table->QueryEngine;
  int32_t status = engine->vtbl->select(engine, "");
  if (status == 0)
    status = engine->vtbl->execute(engine);
  int16_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  if (status == 0)
    status = engine->vtbl->describe(engine, &count, &columns);
  if (status != 0) {
    engine->vtbl->close(engine);
    return korageo::trace_failed_call(LABEL, __LINE__, "select", status);
  }
  int32_t widest = 1;
  for (int16_t i = 0; i < count; ++i)
    if (columns[i].size > widest)
      widest = columns[i].size;
  std::vector<char> buffer(static_cast<std::size_t>(widest) + 1);
  const auto text = [&](int16_t column, char **out) {
    buffer[0] = '\0';
    int32_t got = engine->vtbl->get_string_value(engine, column, buffer.data(),
                                                 static_cast<int32_t>(buffer.size()));
    if (got != 0)
      return got;
    return MemoryPool_strdup(table->Memory, Trim(buffer.data()), out);
  };
  while ((status = engine->vtbl->fetch(engine)) == 0) {
    AliasRecord *alias = nullptr;
    status = MemoryPool_new(table->Memory, table->SizeOfAlias, reinterpret_cast<void **>(&alias));
    if (status != 0)
      break;
    std::memset(alias, 0, static_cast<std::size_t>(table->SizeOfAlias));
    status = text(0, &alias->Name);
    int16_t next = 1;
    for (int32_t i = 0; status == 0 && i < table->NumAddressColumns; ++i) {
      if (table->AddressColumns[i][0] == '\0')
        status = MemoryPool_strdup(table->Memory, "", &alias->Values[i]);
      else
        status = text(next++, &alias->Values[i]);
    }
    if (status == 0)
      status = ListAdd(table->Aliases, alias);
    if (status != 0)
      break;
  }
  if (status == -4) {
    ListSort(table->Aliases);
    status = 0;
  } else {
    korageo::trace_failed_call(LABEL, __LINE__, "fetch", status);
  }
  engine->vtbl->free_description(engine, columns);
  engine->vtbl->close(engine);
  return status;
}

int32_t fail(PlacenameAliasTable *table, PlacenameAliasTable **out, int32_t status)
{
  PAT_free(table);
  *out = nullptr;
  return status;
}

int32_t open_query_engine(PlacenameAliasTable *table, LE_INSTANCE *instance, int32_t count,
                          LE_PROPERTY **properties)
{
  char clsid_text[LE_PROPERTY_VALUE_BUFFER];
  char library[LE_PROPERTY_VALUE_BUFFER];
  if (_LE_get_single_property(count, properties, "DBEnv.CLSID", clsid_text) != 0)
    return korageo::trace_failed_check(LABEL, __LINE__, "DBEnv.CLSID", LE_PROPERTY_NOT_FOUND,
                                       "DBEnv.CLSID");
  if (_LE_get_single_property(count, properties, "DBEnv.Library", library) != 0)
    return korageo::trace_failed_check(LABEL, __LINE__, "DBEnv.Library", LE_PROPERTY_NOT_FOUND,
                                       "DBEnv.Library");
  GUID clsid{};
  CO_convert_string_to_guid(clsid_text, &clsid);
  IDBEnv *environment = nullptr;
  int32_t status = CO_create_instance_from_lib(library, &clsid, &IID_IDBEnv,
                                               reinterpret_cast<void **>(&environment));
  if (status != 0)
    return korageo::trace_failed_call(LABEL, __LINE__, "LE_create_instance_from_lib", status);
  status = environment->vtbl->init(environment, instance, count, properties,
                                   table->WorkspaceString != nullptr ? table->WorkspaceString : "");
  if (status == 0)
    status = environment->vtbl->return_query_engine(environment, 0, nullptr, &table->QueryEngine);
  environment->vtbl->release(environment);
  if (status != 0)
    return korageo::trace_failed_call(LABEL, __LINE__, "return_query_engine", status);
  std::vector<char *> columns{table->AliasColumn};
  for (int32_t i = 0; i < table->NumAddressColumns; ++i)
    if (table->AddressColumns[i][0] != '\0')
      columns.push_back(table->AddressColumns[i]);
  char *tables[] = {table->Table};
  status = table->QueryEngine->vtbl->init(table->QueryEngine, instance, 1, tables,
                                          static_cast<int32_t>(columns.size()), columns.data(),
                                          count, properties);
  if (status != 0)
    return korageo::trace_failed_call(LABEL, __LINE__, "IQueryEngine init", status);
  return 0;
}

} // namespace

extern "C" {

int32_t PAT_create(LE_INSTANCE *instance, int32_t num_properties, LE_PROPERTY **properties,
                   PlacenameAliasTable **out)
{
  if (out == nullptr)
    return -65;
  *out = nullptr;
  auto *table = static_cast<PlacenameAliasTable *>(std::calloc(1, sizeof(PlacenameAliasTable)));
  if (table == nullptr || MemoryPool_create(&table->Memory, kPoolPage) != 0)
    return fail(table, out, korageo::trace_failed_check(LABEL, __LINE__, "table", -12));
  char value[LE_PROPERTY_VALUE_BUFFER];
  if (_LE_get_single_property(num_properties, properties, "PlacenameAlias.Table", value) != 0)
    return fail(table, out, 1);
  if (!copy_name(table->Table, value))
    return fail(table, out,
                korageo::trace_failed_check(LABEL, __LINE__, "Table", LE_PROPERTY_VALUE_TOO_LONG,
                                            "PlacenameAlias.Table"));
  if (_LE_get_single_property(num_properties, properties, "PlacenameAlias.AliasColumn", value) != 0)
    return fail(table, out,
                korageo::trace_failed_check(LABEL, __LINE__, "AliasColumn", LE_PROPERTY_NOT_FOUND,
                                            "PlacenameAlias.AliasColumn"));
  if (!copy_name(table->AliasColumn, value))
    return fail(table, out,
                korageo::trace_failed_check(LABEL, __LINE__, "AliasColumn",
                                            LE_PROPERTY_VALUE_TOO_LONG,
                                            "PlacenameAlias.AliasColumn"));
  if (_LE_property_get_property_values(num_properties, properties, "PlacenameAlias.AddressColumns",
                                       &table->NumAddressColumns, &table->AddressColumns) != 0) {
    table->NumAddressColumns = 0;
    table->AddressColumns = nullptr;
  }
  table->SizeOfAlias =
      static_cast<int32_t>(offsetof(AliasRecord, Values) +
                           sizeof(char *) * static_cast<std::size_t>(table->NumAddressColumns));
  table->Aliases = ListBasicNew([](void *, int32_t) {}, compare_aliases);
  if (table->Aliases == nullptr)
    return fail(table, out, korageo::trace_failed_check(LABEL, __LINE__, "Aliases", -12));
  table->WorkspaceString = workspace_of(num_properties, properties);
  const int32_t status = korageo::guarded(
      [&] { return open_query_engine(table, instance, num_properties, properties); });
  if (status != 0)
    return fail(table, out, status);
  *out = table;
  return 0;
}

int32_t PAT_read(PlacenameAliasTable *table)
{
  if (table == nullptr || table->QueryEngine == nullptr)
    return -65;
  return korageo::guarded([&] { return read_aliases(table); });
}

int32_t PAT_get_alias(PlacenameAliasTable *table, const char *name, char ***values, int32_t *count)
{
  if (table == nullptr || name == nullptr || values == nullptr || count == nullptr)
    return -65;
  int32_t low = 0;
  int32_t high = ListGetCount(table->Aliases) - 1;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    auto *alias = static_cast<AliasRecord *>(ListGet(table->Aliases, middle));
    const int order = STRICMP(alias->Name, name);
    if (order == 0) {
      *values = alias->Values;
      *count = table->NumAddressColumns;
      return 0;
    }
    if (order < 0)
      low = middle + 1;
    else
      high = middle - 1;
  }
  return -1;
}

int32_t PAT_reusable(PlacenameAliasTable *table, LE_INSTANCE *instance, int32_t num_properties,
                     LE_PROPERTY **properties)
{
  (void)instance;
  if (table == nullptr)
    return -1;
  char value[LE_PROPERTY_VALUE_BUFFER];
  if (_LE_get_single_property(num_properties, properties, "PlacenameAlias.Table", value) != 0 ||
      STRICMP(value, table->Table) != 0 ||
      _LE_get_single_property(num_properties, properties, "PlacenameAlias.AliasColumn", value) !=
          0 ||
      STRICMP(value, table->AliasColumn) != 0)
    return -1;
  int32_t count = 0;
  char **columns = nullptr;
  if (_LE_property_get_property_values(num_properties, properties, "PlacenameAlias.AddressColumns",
                                       &count, &columns) != 0)
    count = 0;
  bool same = count == table->NumAddressColumns;
  for (int32_t i = 0; same && i < count; ++i)
    same = STRICMP(columns[i], table->AddressColumns[i]) == 0;
  _LE_property_free_property_values(count, columns);
  char *workspace = workspace_of(num_properties, properties);
  same = same && STRICMP(workspace != nullptr ? workspace : "",
                         table->WorkspaceString != nullptr ? table->WorkspaceString : "") == 0;
  _LE_property_free_concatenated(workspace);
  return same ? 0 : -1;
}

void PAT_free(PlacenameAliasTable *table)
{
  if (table == nullptr)
    return;
  _LE_property_free_concatenated(table->WorkspaceString);
  _LE_property_free_property_values(table->NumAddressColumns, table->AddressColumns);
  if (table->Memory != nullptr)
    MemoryPool_free(table->Memory);
  ListDelete(table->Aliases);
  if (table->QueryEngine != nullptr)
    table->QueryEngine->vtbl->release(table->QueryEngine);
  std::free(table);
}

} // extern "C"
