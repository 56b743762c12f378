// The release operations of the parts of an instance that folders above
// core make.
#include "core/instance_parts.h"

#include "core/instance.h"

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
