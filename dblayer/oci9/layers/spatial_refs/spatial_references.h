// The SPATIAL_REFERENCES row of a coordinate reference: an exact match of
// its false origins, units, precision flags and coordinate system text
// (or, for an Oracle Spatial layer, its authority srid), or a new row under
// the next srid. A reference without text is written and matched as
// "UNKNOWN". Nothing here commits: a new row and the lock taken to number
// it belong to the caller's transaction.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"
#include "vlm_layerinfo.h"

// The srid of a matching row (the text compared when auth_srid is 0 or
// less, else the row's authority srid); a match clears the reference's
// derived-from-range flags. 0; -1 no row (nothing recorded); -51 recorded;
// the prepare's status.
int32_t db_get_srid(DB_INSTANCE *instance, VL_COORDREF *coordref, int32_t *srid, int32_t auth_srid);
// The srid of the text match, or of a row added by plain SQL under an
// exclusive lock of the table (the match is made again under the lock, so
// concurrent adders make one row). 0; -69 when the connection is gone; the
// lock's, match's or prepare's status; -51 recorded.
int32_t db_find_srid(DB_INSTANCE *instance, VL_COORDREF *coordref, int32_t *srid);
// The same through the server package's lock and insert. A miss of the
// authority match is matched by text before a row is added, so a reference
// added earlier is found again. 0; a package status; -51 recorded.
int32_t db_sp_get_srid(DB_INSTANCE *instance, VL_COORDREF *coordref, int32_t *srid,
                       int32_t auth_srid);
// Points a layer at another spatial reference through the server package.
int32_t db_update_layer_srid(DB_INSTANCE *instance, int32_t layer_id, int32_t srid);
// "LOCK TABLE <table> IN EXCLUSIVE MODE", held until the transaction ends.
// 0; -65 for a null name; -66 for a name that is no plain "[owner.]table";
// -51 recorded; the prepare's status.
int32_t db_lock_table_exclusive(DB_INSTANCE *instance, const char *table);
