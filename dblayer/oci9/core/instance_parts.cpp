// The make and release operations of the parts of an instance that
// folders above core make.
#include "core/instance_parts.h"

#include "core/instance.h"

namespace
{

// Filled as the library loads, before any instance is opened.
DbInstanceMake makes[DB_INSTANCE_PART_COUNT];

} // namespace

void db_instance_keep_release(DB_INSTANCE *instance, DbInstancePart part,
                              DbInstanceRelease release)
{
  instance->part_releases[part] = release;
}

void db_instance_release_part(DB_INSTANCE *instance, DbInstancePart part)
{
  if (DbInstanceRelease release = instance->part_releases[part])
    release(instance);
}

bool db_instance_keep_make(DbInstancePart part, DbInstanceMake make)
{
  makes[part] = make;
  return true;
}

int32_t db_instance_make_part(DB_INSTANCE *instance, DbInstancePart part)
{
  DbInstanceMake make = makes[part];
  return make ? make(instance) : 0;
}
