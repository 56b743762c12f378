// The object pool: the SDO_GEOMETRY objects of Oracle Spatial queries and
// writes. A set holds the geometry type descriptor and, per fetch-array
// row, the geometry object and indicator structure the query's define
// fills, and the bind objects of written or searched geometries; a
// stream's SDO section swaps the arrays in while it holds the set, so the
// objects made for one stream are reused by the next one.
#pragma once

#include <stdint.h>

#include <vector>

#include "mdsys_types.h"
#include "oci.h"
#include "vlm_dbinstance.h"

struct ObjectBufferSet {
  int32_t in_use = 0;
  int32_t filled = 0; // rows the set was built for; 0 in an empty head
  int32_t rows = 0;
  OCIType *geometry_type = nullptr;
  std::vector<SDO_GEOMETRY *> objects;
  std::vector<SDO_GEOMETRY_ind *> indicators;
  // The bind objects of geometries written or searched: per row an
  // element-info and an ordinate collection and a point object (made by
  // the holder as it needs them), with their types.
  int32_t write_rows = 0;
  OCIType *elem_info_type = nullptr;
  OCIType *ordinate_type = nullptr;
  OCIType *point_type = nullptr;
  std::vector<SDO_ELEM_INFO_ARRAY *> elem_infos;
  std::vector<SDO_ORDINATE_ARRAY *> ordinates;
  std::vector<sdo_point_type *> points;
  const void *holder = nullptr;
  ObjectBufferSet *next = nullptr;
};

// The empty head made with the cache. 0; -12.
int32_t db_buffer_make_object_head(DB_INSTANCE *instance);
// Fills the empty object head for `rows` rows and clears its pending bit;
// a filled head is left alone. 0; -12; the type look-up's status.
int32_t db_buffer_fill_object_head(DB_INSTANCE *instance, int32_t rows);

// The set `holder` holds, or null.
ObjectBufferSet *db_buffer_object_set_of(DB_INSTANCE *instance, const void *holder);
// The set `holder` holds when it has `rows` rows, else the first free set
// of at least `rows` rows, else a new one appended; marked in use by
// `holder`. A held set that is too small is given back first (its arrays
// must be back in it). 0 with *set; -12; the type look-up's status.
int32_t db_buffer_take_object_set(DB_INSTANCE *instance, const void *holder, int32_t rows,
                                  ObjectBufferSet **set);
// Marks the set free again.
void db_buffer_give_back_object_set(ObjectBufferSet *set);

// Frees the pool at the cursor cache's close: the objects of every set
// that is not lent (a lent set's objects are with its holder, which frees
// them), then the sets. The number of filled sets.
int32_t db_buffer_free_object_pool(DB_INSTANCE *instance, ObjectBufferSet *&head);
