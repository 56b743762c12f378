// The SDO section of a stream: what a stream that reads an SDO_GEOMETRY
// column keeps from row to row (the fetch objects of its query, the read
// record, the work shape and the feature the last row was read into) and
// the layer values a read or a write of geometries needs (release code,
// storage record, metadata), and the bind values of written geometries.
//
// The section hangs off DB_STREAM_SDO::buffers, made on first use and gone
// with db_sqltype_free (which DB_stream_close calls).
#pragma once

#include <stdint.h>
#include <vector>

#include "core/db_sda.h"
#include "dbtune/layer_config.h"
#include "layers/sdo/sdo_geometry_read.h"
#include "layers/sdo/sdo_metadata.h"
#include "layers/sdo/sdo_write_slots.h"
#include "vlm_shape.h"

struct DB_STREAM;

// Bytes of the annotation buffer of a stream that reads the geometry
// column of an annotation or CAD layer.
constexpr int32_t DB_SDO_ANNOTATION_BUFFER_SIZE = 60000;

// Hidden like the geometry records it holds: the section stays inside the
// library, which hands it out only by pointer.
struct __attribute__((visibility("hidden"))) DB_SQLTYPE_BUFFERS {
  OCIType *geometry_type = nullptr;
  // One fetch object and indicator structure per fetch-array row, filled
  // by the query's define.
  std::vector<SDO_GEOMETRY *> objects;
  std::vector<SDO_GEOMETRY_ind *> indicators;

  int32_t release = 0; // DBMS release code
  bool layer_z = false;
  bool layer_m = false;
  bool define_buffers_ready = false;
  bool buffers_ready = false;
  bool shape_wanted = true;
  bool extent_mode = false; // a read only widens the stream's extent
  bool null_shape = false;  // the last row read had no geometry
  bool invalid_ordinate = false;

  DbSdoRecord read_record;
  GkShape *work_shape = nullptr; // with the layer's coordinate reference
  VL_SHAPE *feature = nullptr;   // the last row's feature, compressed
  std::vector<uint8_t> annotation;

  DbSdoWriteSlots writes; // the bind values of writes and searches

  DB_LAYER_CONFIG config{};
  DB_SDO_METADATA metadata{};
  int32_t metadata_layer_id = -1;

  DB_SQLTYPE_BUFFERS() = default;
  DB_SQLTYPE_BUFFERS(const DB_SQLTYPE_BUFFERS &) = delete;
  DB_SQLTYPE_BUFFERS &operator=(const DB_SQLTYPE_BUFFERS &) = delete;
  ~DB_SQLTYPE_BUFFERS();
};

// The stream's section, made when it has none; null when memory runs out.
DB_SQLTYPE_BUFFERS *db_sqltype_section(DB_STREAM *stream);

// Resets the section to its state at creation (shape wanted, nothing read,
// nothing allocated). 0 or -12.
int32_t db_sqltype_init(DB_STREAM *stream);
// Gives the section fetch objects for `rows` rows: the arrays of a set of
// the connection's object pool that holds them (the section swaps them in
// while it holds the set), else, without pools, arrays of its own. 0; -12;
// the type look-up's status.
int32_t db_sqltype_take_objects(DB_STREAM *stream, int32_t rows);
// Frees the section with everything it owns, its pooled fetch objects
// given back to their set; nothing without one.
void db_sqltype_free(DB_STREAM *stream);

// The feature the last row was read into, made with the layer's
// coordinate reference on first use; null when memory runs out.
VL_SHAPE *db_sqltype_feature(DB_STREAM *stream);

// Gives the work shape the layer's coordinate reference: made when
// missing, made again when the reference differs; nothing for a layer
// without one. 0; a mapped geometry status.
int32_t db_sqltype_check_feature_coordrefs(DB_STREAM *stream);

// The DBMS release code: the stream's, else the instance's, else read
// from the server; kept in both. 0 or -51.
int32_t db_sqltype_release(DB_STREAM *stream, int32_t *release);
