// Fetched SDO_GEOMETRY objects read into geometry records: the gtype
// normalised to its element kind, the point or the element triplets and
// ordinates copied, elements of a type the system does not read dropped.
#pragma once

#include <memory>
#include <stdint.h>
#include <vector>

#include "layers/sdo_geometry/sdo_geometry.h"
#include "mdsys_types.h"
#include "vlm_dbinstance.h"

// The element kind of a gtype (0 nil, 1 point, 2 line, 3 area, 5, 6, 7 the
// multipart kinds); unchanged with release code 6 or lower, where gtypes
// have two digits, and below 2000.
int32_t db_sqltype_normalize_gtype(int32_t gtype, int32_t release);

// Removes the triplets of element type 0 with their ordinates (points of
// `dimension` ordinates) and lowers the offsets behind them. -27 when an
// offset does not lie inside the ordinates in increasing order.
int32_t db_sqltype_drop_unread_elements(int32_t dimension, std::vector<sdoTRIPLET> *elements,
                                        std::vector<double> *ordinates);

// Frees a record of db_sqltype_read_geometry.
struct DbSdoRecordFree {
  void operator()(sdoGEOMETRY *record) const;
};
using DbSdoRecord = std::unique_ptr<sdoGEOMETRY, DbSdoRecordFree>;

// Reads a fetched geometry into a new record (*record null for a null or
// empty geometry: no shape, success). A gtype of 1 with a point is read
// from the point (z 0 when null, in a 3D layer); anything else from the
// triplets and ordinates, a null z or measure as NaN. The record carries
// the stored gtype and the layer's z and measure flags. 0; -27 for a null x or y or offsets outside
// the ordinates; -12; a failed collection read.
int32_t db_sqltype_read_geometry(DB_INSTANCE *instance, SDO_GEOMETRY *object,
                                 SDO_GEOMETRY_ind *indicator, int32_t release, bool layer_z,
                                 bool layer_m, DbSdoRecord *record);

// The stored binary shape of a read record and its type code; an empty
// buffer (type 0) for a geometry the importer cannot read, and for a
// collection. 0 or -12.
int32_t db_sqltype_import_geometry(sdoGEOMETRY *record, std::vector<uint8_t> *shape, int32_t *type);
