// Query tables: a table name and its alias, copied whole into from
// objects.
#include "connection/querybuilder/builder_common.h"

#include "vlm_query_builder_api.h"

using namespace builder;

namespace
{

constexpr size_t name_longest = VL_QUERYTABLE_NAME_SIZE - 1;
constexpr size_t alias_longest = VL_QUERYTABLE_ALIAS_SIZE - 1;

VL_ERROR_CODE started_with(const VL_QUERYTABLE *table)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  return VLS_querytable_ok(table);
}

} // namespace

extern "C" {

VL_ERROR_CODE VL_querytable_create_API(VL_QUERYTABLE **table)
{
  return create(table, VL_QUERYTABLE_TAG);
}

void VL_querytable_free_API(VL_QUERYTABLE *table)
{
  if (VLS_querytable_ok(table) == 0)
    discard(table, VL_QUERYTABLE_FREED_TAG);
}

VL_ERROR_CODE VL_querytable_set_name_API(VL_QUERYTABLE *table, const char *name)
{
  if (const VL_ERROR_CODE status = started_with(table); status != 0)
    return status;
  if (name == nullptr)
    return invalid_pointer;
  if (name[0] == '\0' || !fits(name, name_longest))
    return invalid_value;
  set_field(table->name, sizeof table->name, name);
  return 0;
}

VL_ERROR_CODE VL_querytable_set_alias_API(VL_QUERYTABLE *table, const char *alias)
{
  if (const VL_ERROR_CODE status = started_with(table); status != 0)
    return status;
  if (alias == nullptr) {
    std::memset(table->alias, 0, sizeof table->alias);
    return 0;
  }
  if (alias[0] == '\0' || !fits(alias, alias_longest))
    return invalid_value;
  set_field(table->alias, sizeof table->alias, alias);
  return 0;
}

VL_ERROR_CODE VLS_querytable_duplicate(const VL_QUERYTABLE *source, VL_QUERYTABLE **copy)
{
  if (const VL_ERROR_CODE status = VLS_querytable_ok(source); status != 0)
    return status;
  if (copy == nullptr)
    return invalid_pointer;
  auto *table = static_cast<VL_QUERYTABLE *>(std::malloc(sizeof(VL_QUERYTABLE)));
  if (table == nullptr)
    return no_memory;
  std::memcpy(table, source, sizeof(VL_QUERYTABLE));
  *copy = table;
  return 0;
}

} // extern "C"
