// The working state that folders above core keep in an instance. Each
// part is a pointer of DB_INSTANCE made by the folder that owns it, which
// registers beside it the operation that releases it; the instance's
// close runs the registered operations in the order of this list.
#pragma once

#include <stdint.h>

struct DB_INSTANCE;

enum DbInstancePart : int32_t {
  DB_PART_LAYER_SCAN,
  DB_PART_RASTER_COLUMN_CACHE,
  DB_PART_RASTER_COLUMN_SCAN,
  DB_PART_RASTER_BAND_SCAN,
  DB_PART_XML_COLUMN_CACHE,
  DB_PART_OPEN_LOGFILES,
  DB_PART_REGISTRATION_SCAN,
  DB_PART_PARENTAGE_SCAN,
  DB_PART_STATE_SCAN,
  DB_PART_OLD_STATE_SCAN,
  DB_PART_VERSION_SCAN,
  DB_PART_STATE_LISTS,
  DB_INSTANCE_PART_COUNT
};

using DbInstanceRelease = void (*)(DB_INSTANCE *instance);

// Keeps the operation that releases a part; the owner calls it whenever
// it makes the part.
void db_instance_keep_release(DB_INSTANCE *instance, DbInstancePart part,
                              DbInstanceRelease release);
// Runs the kept operation of a part, if any.
void db_instance_release_part(DB_INSTANCE *instance, DbInstancePart part);
