// The release of a cached search cursor's attribute define state.
#include "core/cache/attribute_defines.h"

#include "core/cache/attribute_sets.h"

void db_cache_attr_defines_give_back(DB_INSTANCE *instance, AttributeDefines &defines)
{
  if (defines.set_held)
    db_buffer_give_back_attribute_set(instance, defines.set);
  defines.set_held = 0;
}

void db_cache_attr_defines_clear(DB_INSTANCE *instance, AttributeDefines &defines)
{
  db_cache_attr_defines_give_back(instance, defines);
  defines = AttributeDefines{};
}
