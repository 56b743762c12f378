// The working state that folders above core keep in an instance. Each
// part of DB_INSTANCE is made by the folder that owns it, which registers
// beside it the operation that releases it; the instance's close runs the
// registered operations in the order of this list. The parts the instance's
// open and initialisation make come from make operations their folders
// keep as the library loads.
#pragma once

#include <stdint.h>

struct DB_INSTANCE;

enum DbInstancePart : int32_t {
  DB_PART_LAYER_SCAN,
  DB_PART_LAYER_ACCESS,
  DB_PART_LAYER_FILL,
  DB_PART_LAYERS_CACHE,
  DB_PART_RASTER_COLUMN_CACHE,
  DB_PART_RASTER_COLUMN_SCAN,
  DB_PART_RASTER_BAND_SCAN,
  DB_PART_XML_COLUMN_CACHE,
  DB_PART_DESCRIBE_CACHE,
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

using DbInstanceMake = int32_t (*)(DB_INSTANCE *instance);

// Keeps the operation that makes a part at the instance's open or
// initialisation; true, for a registration at load time:
//   [[maybe_unused]] const bool kept = db_instance_keep_make(PART, make);
bool db_instance_keep_make(DbInstancePart part, DbInstanceMake make);
// Runs the kept make operation of a part: its status; 0 when none is kept.
int32_t db_instance_make_part(DB_INSTANCE *instance, DbInstancePart part);
