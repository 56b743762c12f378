// One fetched feature row copied into the stream's shape record, by the
// layer's storage kind: binary values from their slice (re-read by ROWID
// when longer), BLOB and well-known-binary values through their locators,
// SDO_GEOMETRY columns through the stream's SDO section.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/oci_lobs.h"
#include "core/ora_errors.h"
#include "core/stream/stream.h"
#include "core/value_conversions.h"
#include "layers/feature_wkb.h"
#include "layers/sdo/sdo_feature_read.h"
#include "layers/sdo/sdo_stream_section.h"
#include "query/fetch/feature_fetch.h"
#include "query/fetch/feature_fetch_state.h"
#include "query/fetch/stored_value.h"
#include "shape/gks_shape.h"
#include "vlm_compressed_feature.h"
#include "vlm_error.h"
#include "vlm_row.h"

namespace
{

constexpr uint16_t kNull = 1405;
constexpr uint16_t kTruncated = 1406;
constexpr int32_t kWkbPiece = 8192;
constexpr int32_t kCoordinateOutOfRange = -139;
constexpr int32_t kDropped = -1; // what the filtered reads take for a shape they drop
constexpr int32_t kInvalidShape = -27;

// The statement whose rows hold the feature columns: the stream's own
// query under the feature join, the search statement of a spatial search,
// else the separate feature query.
DB_SDA *rows_statement(DB_STREAM *stream)
{
  switch (stream->query_plan) {
  case DB_PLAN_JFA:
    return &stream->attribute;
  case DB_PLAN_JSF:
  case DB_PLAN_JSFA:
    return &stream->search.statement;
  default:
    return &stream->feature_fetch->statement;
  }
}

// The row's fid, point count, entity and annotation text; cached area and
// length cleared.
void copy_columns(DB_STREAM *stream, int32_t row)
{
  DB_FEATURE_FETCH &f = *stream->feature_fetch;
  GkShape &g = f.shape.geometry;
  g.reserved[1] = static_cast<uint32_t>(f.fids[row]);
  g.numPoints = f.numofpts[row];
  g.kind = static_cast<GK_SHAPE_KIND>(f.entities[row]);
  g.area = g.length = 0.0;
  GksShapeSetLengthFlag(&g, 0);
  if (f.shape.anno && !f.anno_wanted) {
    f.shape.anno->text[0] = '\0';
  } else if (f.shape.anno) {
    char *text = f.shape.anno->text;
    const char *fetched = &f.anno_text[static_cast<size_t>(row) * DB_FETCH_ANNO_TEXT_SIZE];
    const size_t length = f.anno_indicators[row] == -1
                              ? 0
                              : std::min<size_t>({f.anno_lengths[row], DB_FETCH_ANNO_TEXT_SIZE,
                                                  sizeof f.shape.anno->text - 1});
    std::memcpy(text, fetched, length);
    text[length] = '\0';
  }
}

// A row without a stored value: the record names no feature.
void clear_columns(DB_FEATURE_FETCH &f)
{
  f.shape.geometry.reserved[1] = 0;
  f.shape.geometry.numPoints = 0;
  f.shape.geometry.kind = static_cast<GK_SHAPE_KIND>(0);
}

// Logs the line, records the statement's error on the stream; -51.
int32_t statement_failure(DB_STREAM *stream, DB_SDA *statement, const std::string &line)
{
  VLS_print_vlmerr(stream->instance->log, 0, "%s", line.c_str());
  db_stream_err(stream, db_sda_oci_error(statement));
  return -51;
}

std::string read_error(DB_SDA *statement)
{
  return "S_copy_LOB_feature::OCILobRead error (" + std::to_string(db_sda_oci_error(statement).code) +
         ")\n";
}

std::string short_read(size_t expected)
{
  return "S_copy_LOB_feature::Cannot read LOB of (" + std::to_string(expected) + ") Bytes\n";
}

// A value found again among those re-fetched in this search batch.
int32_t copy_cached_points(DB_STREAM *stream, int32_t row)
{
  DB_FEATURE_FETCH &f = *stream->feature_fetch;
  for (const auto &[fid, value] : f.refetch.cached) {
    if (fid == f.fids[row])
      return db_store_compressed_value(stream, value.data(), static_cast<int32_t>(value.size()));
  }
  VLS_print_vlmerr(stream->instance->log, 0,
                   "db_copy_feature_row Error fetching POINTS buffer (%d/%d).\n", f.fids[row], -4);
  return -51;
}

int32_t copy_binary(DB_STREAM *stream, int32_t row, bool in_order)
{
  DB_FEATURE_FETCH &f = *stream->feature_fetch;
  if (f.points_indicators[row] == -1) {
    clear_columns(f);
    return 0;
  }
  const uint8_t *slice = &f.points[static_cast<size_t>(row) * f.slice_size];
  switch (f.points_codes[row]) {
  case kTruncated:
    // Copied again by its row, the value is the one re-fetched in order.
    if (!in_order) {
      if (int32_t status = copy_cached_points(stream, row); status != 0)
        return status;
      break;
    }
    if (int32_t status = db_fetch_points_only(stream, row); status != 0) {
      VLS_print_vlmerr(stream->instance->log, 0,
                       "db_copy_feature_row Error fetching POINTS buffer (%d/%d).\n", f.fids[row],
                       status);
      return status;
    }
    break;
  case 0:
    if (int32_t status = db_store_compressed_value(stream, slice, f.points_lengths[row]);
        status != 0) {
      return status;
    }
    break;
  case kNull:
    clear_columns(f);
    return 0;
  default:
    return statement_failure(stream, rows_statement(stream),
                             "db_copy_feature_row Error fetching POINTS data (" +
                                 std::to_string(f.points_codes[row]) + "/" +
                                 std::to_string(f.fids[row]) + ").\n");
  }
  copy_columns(stream, row);
  return 0;
}

// A shape without points has no well-known binary form: its row holds an
// empty value, read back as the nil shape.
int32_t store_nil_shape(DB_STREAM *stream)
{
  VL_SHAPE &shape = stream->feature_fetch->shape;
  const int32_t eflags = stream->layer->eflags;
  if (VLS_comp_feature_alloc(&shape, 0, eflags, 1) != 0)
    return -12;
  shape.geometry.numPoints = 0;
  shape.geometry.kind = GK_SHAPE_NIL;
  return VLS_feature_compress(&shape, eflags) == 0 ? 0 : -12;
}

// Reads the rest of a LOB value after its first piece: a BLOB value is as
// long as its header says, read in one more piece; well-known binary
// grows by 8192 bytes a piece until the read ends.
int32_t read_rest(DB_STREAM *stream, DB_SDA *statement, OCILobLocator *locator,
                  std::vector<uint8_t> &value)
{
  DB_FEATURE_FETCH &f = *stream->feature_fetch;
  const bool wkb = f.kind == DB_LAYER_STORAGE_WKB;
  int32_t status = 99;
  while (status == 99) {
    const size_t got = value.size();
    size_t total = got + kWkbPiece;
    if (!wkb) {
      int32_t length = 0;
      if (db_compressed_value_length(value.data(), static_cast<int32_t>(got), &length) != 0 ||
          static_cast<size_t>(length) <= got) {
        return statement_failure(stream, statement, short_read(got));
      }
      total = static_cast<size_t>(length);
    }
    try {
      value.resize(total);
    } catch (const std::bad_alloc &) {
      return -12;
    }
    auto amount = static_cast<uint32_t>(total - got);
    status = db_sda_LOB_read(statement, locator, value.data() + got, amount, 1, &amount,
                             VL_BLOB_TYPE);
    if (status != 0 && (status != 99 || !wkb)) {
      return statement_failure(stream, statement, read_error(statement));
    }
    value.resize(got + amount);
    if (!wkb && value.size() != total) {
      return statement_failure(stream, statement, short_read(total));
    }
  }
  return 0;
}

int32_t copy_lob(DB_STREAM *stream, int32_t row)
{
  DB_FEATURE_FETCH &f = *stream->feature_fetch;
  if (f.points_indicators[row] == -1) {
    if (stream->query_plan != DB_PLAN_JFA)
      clear_columns(f);
    return 0;
  }
  DB_SDA *statement = rows_statement(stream);
  OCILobLocator *locator = f.locators[row];
  uint32_t amount = 0;
  const int32_t status = db_sda_LOB_read(statement, locator, f.points.data(),
                                         static_cast<uint32_t>(f.points.size()), 1, &amount,
                                         VL_BLOB_TYPE);
  if (status != 0 && status != 99) {
    return statement_failure(stream, statement, read_error(statement));
  }
  std::vector<uint8_t> heap;
  const uint8_t *bytes = f.points.data();
  int32_t length = static_cast<int32_t>(amount);
  if (status == 99) {
    heap.assign(f.points.begin(), f.points.begin() + amount);
    if (int32_t rest = read_rest(stream, statement, locator, heap); rest != 0)
      return rest;
    bytes = heap.data();
    length = static_cast<int32_t>(heap.size());
  }
  if (f.kind == DB_LAYER_STORAGE_WKB && length == 0 && f.numofpts[row] == 0) {
    if (int32_t stored = store_nil_shape(stream); stored != 0)
      return stored;
  } else if (f.kind == DB_LAYER_STORAGE_WKB) {
    if (int32_t converted = db_comp_feature_from_wkb(bytes, length, stream->layer, &f.shape);
        converted != 0) {
      // A value that does not convert is a failure, never a shape dropped.
      const int32_t mapped = VLS_map_shape_error_to_client(converted);
      VLS_print_vlmerr(stream->instance->log, 1,
                       "S_copy_LOB_feature: Error converting OGC WKB to compressed feature, rc = "
                       "%d.\n\n",
                       mapped);
      return mapped == kDropped ? kInvalidShape : mapped;
    }
  } else if (int32_t stored = db_store_compressed_value(stream, bytes, length); stored != 0) {
    return stored;
  }
  copy_columns(stream, row);
  return 0;
}

// The SDO section's feature of the row.
int32_t copy_sdo(DB_STREAM *stream, int32_t row)
{
  DB_FEATURE_FETCH &f = *stream->feature_fetch;
  if (int32_t status = db_sqltype_get_feature(stream, row); status != 0)
    return status;
  const DB_SQLTYPE_BUFFERS *section = db_sqltype_section(stream);
  const VL_SHAPE *feature = section ? section->feature : nullptr;
  if (!feature || section->null_shape) {
    clear_columns(f);
    return 0;
  }
  if (int32_t status = db_store_compressed_value(stream, feature->compressed,
                                                 VLS_get_compressed_buffer_size(feature));
      status != 0) {
    return status;
  }
  f.shape.geometry.reserved[1] = feature->geometry.reserved[1];
  f.shape.geometry.numPoints = feature->geometry.numPoints;
  f.shape.geometry.kind = feature->geometry.kind;
  f.shape.geometry.area = f.shape.geometry.length = 0.0;
  GksShapeSetLengthFlag(&f.shape.geometry, 0);
  return 0;
}

// Under the index plans the shape is the point of the search statement's
// row, compressed under the layer's flags as if read from its table.
int32_t copy_point(DB_STREAM *stream, int32_t row)
{
  DB_FEATURE_FETCH &f = *stream->feature_fetch;
  const DB_STREAM_SEARCH &search = stream->search;
  if (row < 0 || row >= search.array_size)
    return -66;
  int64_t x = 0, y = 0;
  if (!db_varnumber_to_int64(&search.emaxx[row * DB_VARNUM_SLOT_SIZE], &x) ||
      !db_varnumber_to_int64(&search.emaxy[row * DB_VARNUM_SLOT_SIZE], &y)) {
    return kCoordinateOutOfRange;
  }
  const int32_t eflags = stream->layer->eflags;
  if (int32_t status = VLS_comp_feature_alloc(&f.shape, 1, eflags, 1); status != 0)
    return status == VLS_NO_MEMORY_INTERNAL ? -12 : status;
  GkShape &g = f.shape.geometry;
  g.kind = GK_SHAPE_POINT;
  g.numPoints = 1;
  g.points[0] = GkSysPoint{x, y};
  g.envelope = GkSysEnvelope{x, y, x, y};
  g.area = g.length = 0.0;
  GksShapeSetLengthFlag(&g, 0);
  if (int32_t status = VLS_feature_compress(&f.shape, eflags); status != 0)
    return status == VLS_NO_MEMORY_INTERNAL ? -12 : status;
  g.reserved[1] = static_cast<uint32_t>(search.fids[row]);
  return 0;
}

} // namespace

int32_t db_copy_feature_row(DB_STREAM *stream, int32_t row)
{
  DB_FEATURE_FETCH *state = stream->feature_fetch;
  if (!state)
    return -66;
  DB_FEATURE_FETCH &f = *state;
  const int32_t plan = stream->query_plan;
  const bool in_order = row < 0;
  if (in_order) {
    const int32_t i = f.rows_in_batch - f.rows_left;
    if (i >= f.rows_in_batch)
      return -4;
    const bool rows_in_order = plan == DB_PLAN_JFA || plan == DB_PLAN_SEPARATE ||
                               plan == DB_PLAN_INDEX_ONLY || plan == DB_PLAN_INDEX_ATTRIBUTES;
    row = rows_in_order ? i : f.row_order[i];
  }
  if (plan == DB_PLAN_INDEX_ONLY || plan == DB_PLAN_INDEX_ATTRIBUTES) {
    const int32_t status = copy_point(stream, row);
    if (status == 0 && in_order)
      --f.rows_left;
    return status;
  }
  const bool feature_table = f.kind == DB_LAYER_STORAGE_BINARY ||
                             f.kind == DB_LAYER_STORAGE_BLOB || f.kind == DB_LAYER_STORAGE_WKB;
  if (feature_table && (row < 0 || row >= static_cast<int32_t>(f.fids.size())))
    return -66;
  int32_t status = 0;
  switch (f.kind) {
  case DB_LAYER_STORAGE_WKB:
  case DB_LAYER_STORAGE_BLOB:
    status = copy_lob(stream, row);
    break;
  case DB_LAYER_STORAGE_BINARY:
    status = copy_binary(stream, row, in_order);
    break;
  case DB_LAYER_STORAGE_SDO:
  case DB_LAYER_STORAGE_TOPOLOGY:
    status = copy_sdo(stream, row);
    break;
  default:
    return DB_LAYER_STORAGE_INVALID;
  }
  if (status == 0 && in_order)
    --f.rows_left;
  return status;
}
