#include "layers/sdo_feature_buffers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/oci_objects.h"
#include "core/ora_errors.h"
#include "core/state_filter.h"
#include "core/stream/stream.h"
#include "gk_binary.h"
#include "gk_generate.h"
#include "gk_inclusions.h"
#include "gk_shape.h"
#include "layers/sdo/sdo_geometry_read.h"
#include "layers/sdo/sdo_metadata.h"
#include "layers/sdo/sdo_stream_section.h"
#include "layers/sdo_geometry/sdo_export.h"
#include "layers/writes/feature_values.h"
#include "shape/gks_shape.h"
#include "vlm_compressed_feature.h"
#include "vlm_error.h"

namespace
{

// Flags that let a layer hold more than points.
constexpr int32_t kNonPointFlags =
    0x4 | 0x8 | 0x10 | 0x40000 | DB_LAYER_MEASURED | DB_LAYER_ANNOTATION | DB_LAYER_CAD;
constexpr int32_t kAreaKind = 0x8;
// The head of a CAD block that carries no shape of its own.
constexpr uint32_t kCadWithoutShape = 0x3a91dbac;
// Degrees a tolerance spans in x and y on a geodetic layer.
constexpr double kMetresPerDegreeX = 110600.0;
constexpr double kMetresPerDegreeY = 111300.0;

struct ShapeFree {
  void operator()(GkShape *shape) const
  {
    GkShapeFree(shape);
  }
};
using WorkShape = std::unique_ptr<GkShape, ShapeFree>;
struct RecordFree {
  void operator()(sdoGEOMETRY *record) const
  {
    sdoGEOMETRY_Free(record);
  }
};
using WriteRecord = std::unique_ptr<sdoGEOMETRY, RecordFree>;

int32_t mapped(GK_ERROR_CODE status)
{
  return status == GK_SUCCESS ? 0 : VLS_map_shape_error_to_client(status);
}

bool geodetic_query(const DB_STREAM *stream, const DB_SQLTYPE_BUFFERS &section)
{
  return (stream->layer->layer_mask & DB_LAYER_MASK_GEODETIC) && section.release > 9 &&
         section.writes.filter_mode;
}

// The metadata row of the stream's layer (its srid and tolerances), read
// once per layer; a column without a row has srid 0.
int32_t layer_metadata(DB_STREAM *stream, DB_SQLTYPE_BUFFERS &section)
{
  const VL_LAYERINFO *layer = stream->layer;
  if (section.metadata_layer_id == layer->layer_id)
    return 0;
  section.metadata = DB_SDO_METADATA{};
  const int32_t status = db_sqltype_select_sdo_geom_metadata(stream->instance, layer->owner,
                                                             layer->table, layer->spatial_column,
                                                             section.release, &section.metadata);
  if (status != 0 && status != DB_SDO_METADATA_NOT_FOUND)
    return status;
  section.metadata_layer_id = layer->layer_id;
  return 0;
}

// A copy of a shape in a work shape of the layer's coordinate reference;
// the source's tag is put back as it was.
int32_t work_copy(const VL_COORDREF *coordref, const GkShape *source, WorkShape *work)
{
  GkShape *made = nullptr;
  if (int32_t status = mapped(GkShapeCreate(coordref, &made)); status != 0)
    return status;
  work->reset(made);
  GkShape active = *source;
  GksShapeSetActive(&active);
  return mapped(GkShapeDuplicate(&active, made));
}

// A search filter as it reaches the database: a small area as it is, any
// other shape reduced to its envelope (a point, a segment when the
// envelope is flat, else the rectangle).
int32_t reduced_filter(const VL_COORDREF *coordref, const GkShape *filter, WorkShape *work)
{
  const int32_t family = filter->kind & 0xff;
  if (family == kAreaKind && filter->numPoints <= 5)
    return work_copy(coordref, filter, work);
  double x[2], y[2];
  const int64_t sx[2] = {filter->envelope.minx, filter->envelope.maxx};
  const int64_t sy[2] = {filter->envelope.miny, filter->envelope.maxy};
  for (int32_t i = 0; i < 2; ++i) {
    if (int32_t status = S_value_to_plane(sx[i], &x[i], coordref, DB_AXIS_X); status != 0)
      return status;
    if (int32_t status = S_value_to_plane(sy[i], &y[i], coordref, DB_AXIS_Y); status != 0)
      return status;
  }
  GkShape *made = nullptr;
  if (int32_t status = mapped(GkShapeCreate(coordref, &made)); status != 0)
    return status;
  work->reset(made);
  const VL_POINT corners[2] = {{x[0], y[0]}, {x[1], y[1]}};
  const bool line = family == GK_SHAPE_LINE || family == GK_SHAPE_SIMPLE_LINE;
  if (family == GK_SHAPE_POINT)
    return mapped(GkShapeGeneratePoint(1, corners, nullptr, nullptr, made));
  if (line && ((x[0] == x[1]) != (y[0] == y[1])))
    return mapped(GkShapeGenerateLine(2, 1, nullptr, corners, nullptr, nullptr, made));
  const VL_ENVELOPE rectangle{x[0], y[0], x[1], y[1]};
  return mapped(GkShapeGenerateRectangle(&rectangle, made));
}

// The stored binary form handed to the export: the CAD block's own shape
// when the feature carries one, else the work shape's.
int32_t binary_form(const VL_SHAPE *feature, GkShape *work, std::vector<uint8_t> *binary,
                    const uint8_t **data, int32_t *size)
{
  if (feature && VLS_comp_feature_entity_has_cad(feature)) {
    const unsigned char *block = nullptr;
    int32_t length = 0;
    if (int32_t status = VLS_get_cad_buffer(feature, &block, &length); status != 0)
      return status;
    int32_t declared = 0;
    const unsigned char *body = VLS_decode_varLONG(block, &declared);
    const int64_t available = length - (body - block);
    uint32_t head = 0;
    if (declared >= 4 && declared <= available) {
      std::memcpy(&head, body, sizeof head);
      if (head != kCadWithoutShape) {
        binary->assign(body, body + declared);
        *data = binary->data();
        *size = declared;
        return 0;
      }
    }
  }
  int32_t needed = 0;
  if (int32_t status = mapped(GkShapeGetBinarySize(work, &needed)); status != 0)
    return status;
  if (binary->size() < static_cast<std::size_t>(needed))
    binary->resize(static_cast<std::size_t>(needed));
  if (int32_t status = mapped(GkShapeToBinaryByteOrder(work, needed, size, binary->data()));
      status != 0) {
    return status;
  }
  *data = binary->data();
  return 0;
}

// A geodetic point filter as the small rectangle its tolerances span.
int32_t point_to_geodetic_rectangle(const DB_SDO_METADATA &metadata, WriteRecord *record)
{
  const sdoGEOMETRY &point = **record;
  const double x = point.ordinate_count >= 2 ? point.ordinates[0] : point.point_x;
  const double y = point.ordinate_count >= 2 ? point.ordinates[1] : point.point_y;
  const double dx = metadata.dimensions[0].tolerance / kMetresPerDegreeX;
  const double dy = metadata.dimensions[1].tolerance / kMetresPerDegreeY;
  sdoGEOMETRY *box = sdo::make_record(2003, {{1, 2003, 3}}, {x - dx, y - dy, x + dx, y + dy}, {});
  if (!box)
    return -12;
  record->reset(box);
  return 0;
}

int32_t grow_stream_extent(DB_STREAM *stream, const GkShape &shape)
{
  const VL_COORDREF *coordref = stream->layer->coordref;
  if (!coordref)
    return 0;
  DB_FEATURE_ROW values{};
  DB_FEATURE_RANGES ranges{};
  VL_SHAPE written{};
  written.geometry = shape;
  if (int32_t status = db_feature_row_fill(stream->layer, &written, &values, &ranges); status != 0)
    return status;
  return db_layer_update_extent(stream, values.eminx, values.eminy, values.emaxx, values.emaxy,
                                ranges);
}

// The row's collections emptied of the values an earlier write left.
int32_t trimmed(DB_INSTANCE *instance, DbSdoWriteSlots &w, int32_t row)
{
  if (int32_t status = db_oci_trim_elements(instance, w.elem_infos[row]); status != 0)
    return status;
  return db_oci_trim_elements(instance, w.ordinates[row]);
}

int32_t append_number(DB_INSTANCE *instance, OCIColl *collection, double value)
{
  OCINumber number{};
  if (std::isnan(value))
    return db_oci_append_null_to_type(instance, number, collection);
  if (int32_t status = db_oci_NUMBER_from_double(instance, value, &number); status != 0)
    return status;
  return db_oci_append_column_to_type(instance, number, collection);
}

void null_geometry(DbSdoWriteSlots &w, int32_t row, int32_t release)
{
  w.srid_indicators[row] = -1;
  w.point_indicators[row]._atomic = OCI_IND_NULL;
  w.elem_info_indicators[row] = OCI_IND_NULL;
  w.ordinate_indicators[row] = OCI_IND_NULL;
  w.gtype_indicators[row] = release < 10 ? 0 : -1;
}

template <typename T> void grow(std::vector<T> &values, std::size_t rows, T fill = T{})
{
  values.resize(rows, fill);
}

// The stream's section with its bind buffers allocated.
int32_t ready_section(DB_STREAM *stream, DB_SQLTYPE_BUFFERS **section)
{
  *section = db_sqltype_section(stream);
  if (!*section)
    return -12;
  if (!stream->layer)
    return -66;
  if (!(*section)->buffers_ready)
    return db_sqltype_allocate_buffers(stream);
  return 0;
}

} // namespace

int32_t db_sqltype_allocate_buffers(DB_STREAM *stream)
{
  DB_SQLTYPE_BUFFERS *section = db_sqltype_section(stream);
  if (!section)
    return -12;
  if (!stream->layer)
    return -66;
  if (int32_t status = db_sqltype_release(stream, &section->release); status != 0)
    return status;
  const int32_t eflags = stream->layer->eflags;
  section->layer_z = (eflags & DB_LAYER_3D) != 0;
  section->layer_m = (eflags & DB_LAYER_MEASURED) != 0;
  const int32_t rows = std::max(stream->spec.max_array_size, 1);
  // The bind objects come with the section's pooled set.
  if (int32_t status = db_sqltype_take_objects(stream, rows); status != 0)
    return status;
  DbSdoWriteSlots &w = section->writes;
  w.point_form = !(eflags & kNonPointFlags);
  w.current = 0;
  DB_INSTANCE *instance = stream->instance;
  const struct {
    const char *name;
    OCIType **type;
  } types[] = {{"MDSYS.SDO_ELEM_INFO_ARRAY", &w.elem_info_type},
               {"MDSYS.SDO_ORDINATE_ARRAY", &w.ordinate_type},
               {"MDSYS.SDO_POINT_TYPE", &w.point_type}};
  for (const auto &t : types) {
    if (!*t.type) {
      if (int32_t status = db_oci_get_tdo(instance, t.name, t.type); status != 0)
        return status;
    }
  }
  for (int32_t row = w.rows; row < rows; ++row) {
    void *elem_info = nullptr, *ordinates = nullptr, *point = nullptr;
    if (db_oci_new_object(instance, w.elem_info_type, OCI_TYPECODE_VARRAY, &elem_info) != 0 ||
        db_oci_new_object(instance, w.ordinate_type, OCI_TYPECODE_VARRAY, &ordinates) != 0 ||
        db_oci_new_object(instance, w.point_type, OCI_TYPECODE_OBJECT, &point) != 0) {
      for (void *made : {elem_info, ordinates, point}) {
        if (made)
          db_oci_free_object(instance, made);
      }
      return -12;
    }
    w.elem_infos.push_back(static_cast<SDO_ELEM_INFO_ARRAY *>(elem_info));
    w.ordinates.push_back(static_cast<SDO_ORDINATE_ARRAY *>(ordinates));
    w.points.push_back(static_cast<sdo_point_type *>(point));
    w.rows = row + 1;
  }
  const auto size = static_cast<std::size_t>(w.rows);
  grow(w.gtypes, size);
  grow(w.srids, size);
  grow<int16_t>(w.gtype_indicators, size, -1);
  grow<int16_t>(w.srid_indicators, size, -1);
  grow<int16_t>(w.srid_nulls, size, -1);
  grow<OCIInd>(w.elem_info_indicators, size, OCI_IND_NULL);
  grow<OCIInd>(w.ordinate_indicators, size, OCI_IND_NULL);
  grow(w.point_indicators, size,
       sdo_point_type_ind{OCI_IND_NULL, OCI_IND_NULL, OCI_IND_NULL, OCI_IND_NULL});
  w.elem_info_indicator_refs.resize(size);
  w.ordinate_indicator_refs.resize(size);
  w.point_indicator_refs.resize(size);
  for (std::size_t row = 0; row < size; ++row) {
    w.elem_info_indicator_refs[row] = &w.elem_info_indicators[row];
    w.ordinate_indicator_refs[row] = &w.ordinate_indicators[row];
    w.point_indicator_refs[row] = &w.point_indicators[row];
  }
  if (int32_t status = layer_metadata(stream, *section); status != 0)
    return status;
  w.srid3 = section->metadata.srid;
  section->buffers_ready = true;
  return 0;
}

int32_t db_sqltype_bind_columns(DB_STREAM *stream, DB_SDA *statement)
{
  DB_SQLTYPE_BUFFERS *section = db_sqltype_section(stream);
  if (!section)
    return -12;
  if (!stream->layer)
    return -66;
  if (!section->buffers_ready) {
    if (int32_t status = db_sqltype_allocate_buffers(stream); status != 0)
      return status;
  }
  DbSdoWriteSlots &w = section->writes;
  const bool geodetic = geodetic_query(stream, *section);
  const StateFilter *state = stream->state_filter;
  const bool two_branches =
      state && (state->kind == STATE_FILTER_NORMAL || state->kind == STATE_FILTER_NORMAL_SL_JOIN);
  int32_t failed = 0;
  auto bind_int = [&](const char *name, int32_t *values, int16_t *indicators) {
    if (!failed)
      failed = db_sda_bind_by_name(statement, name, values, sizeof(int32_t), SQLT_INT, indicators,
                                   nullptr);
  };
  auto bind_object = [&](const char *name, OCIType *type, void **objects, void **indicators) {
    if (!failed)
      failed = db_sda_bind_object_by_name(statement, name, type, objects, SQLT_NTY, indicators);
  };
  auto bind_set = [&](const char *gtype, const char *srid, bool srid_value, const char *elem_info,
                      const char *ordinates) {
    bind_int(gtype, w.gtypes.data(), w.gtype_indicators.data());
    bind_int(srid, w.srids.data(), srid_value ? w.srid_indicators.data() : w.srid_nulls.data());
    bind_object(elem_info, w.elem_info_type, reinterpret_cast<void **>(w.elem_infos.data()),
                reinterpret_cast<void **>(w.elem_info_indicator_refs.data()));
    bind_object(ordinates, w.ordinate_type, reinterpret_cast<void **>(w.ordinates.data()),
                reinterpret_cast<void **>(w.ordinate_indicator_refs.data()));
  };
  if (geodetic)
    VLS_print_vlmerr(stream->instance->log, 1, "db_sqltype_bind_columns::geodetic layer query.\n");
  if (w.filter_mode && !geodetic && two_branches && w.second_set) {
    bind_set(":gtype1", ":srid1", true, ":elem_info1", ":ordinates1");
    bind_set(":gtype2", ":srid2", true, ":elem_info2", ":ordinates2");
  } else if (geodetic && !w.filter_in_subqueries) {
    bind_set(":gtype1", ":srid1", false, ":elem_info1", ":ordinates1");
    bind_int(":srid3", &w.srid3, nullptr);
  } else if (geodetic && w.second_set) {
    bind_set(":gtype1", ":srid1", false, ":elem_info1", ":ordinates1");
    bind_int(":srid3", &w.srid3, nullptr);
    bind_set(":gtype2", ":srid2", false, ":elem_info2", ":ordinates2");
    bind_int(":srid4", &w.srid3, nullptr);
  } else if (w.point_form && !w.filter_mode) {
    bind_int(":gtype1", w.gtypes.data(), w.gtype_indicators.data());
    bind_int(":srid1", w.srids.data(), w.srid_indicators.data());
    bind_object(":point", w.point_type, reinterpret_cast<void **>(w.points.data()),
                reinterpret_cast<void **>(w.point_indicator_refs.data()));
  } else {
    bind_set(":gtype1", ":srid1", true, ":elem_info1", ":ordinates1");
  }
  if (failed == 0)
    return 0;
  const DB_ORA_ERROR error = db_sda_oci_error(statement);
  db_sda_free(statement);
  VLS_print_vlmerr(stream->instance->log, 0, "db_sqltype_bind_columns Bind Error (%d)\n",
                   error.code);
  db_stream_err(stream, error);
  return -51;
}

int32_t db_sqltype_buffer_element(DB_STREAM *stream, const sdoGEOMETRY *record)
{
  DB_SQLTYPE_BUFFERS *section = db_sqltype_section(stream);
  if (!section)
    return -12;
  DbSdoWriteSlots &w = section->writes;
  const int32_t row = w.current;
  if (row < 0 || row >= w.rows)
    return -66;
  DB_INSTANCE *instance = stream->instance;
  w.gtypes[row] = static_cast<int32_t>(record->gtype);
  const int32_t kind =
      db_sqltype_normalize_gtype(static_cast<int32_t>(record->gtype), section->release);
  if (kind == 0) {
    null_geometry(w, row, section->release);
    return 0;
  }
  if (int32_t status = trimmed(instance, w, row); status != 0)
    return status;
  if (w.point_form && !w.filter_mode && kind == 1) {
    sdo_point_type &point = *w.points[row];
    sdo_point_type_ind &indicator = w.point_indicators[row];
    const bool has_xy = record->ordinate_count >= 2;
    const double x = has_xy ? record->ordinates[0] : record->point_x;
    const double y = has_xy ? record->ordinates[1] : record->point_y;
    const double z = has_xy && record->ordinate_count >= 3 ? record->ordinates[2] : record->point_z;
    if (int32_t status = db_oci_NUMBER_from_double(instance, x, &point.x); status != 0)
      return status;
    if (int32_t status = db_oci_NUMBER_from_double(instance, y, &point.y); status != 0)
      return status;
    indicator = {OCI_IND_NOTNULL, OCI_IND_NOTNULL, OCI_IND_NOTNULL, OCI_IND_NULL};
    if (section->layer_z && record->has_z && !std::isnan(z)) {
      if (int32_t status = db_oci_NUMBER_from_double(instance, z, &point.z); status != 0)
        return status;
      indicator.z = OCI_IND_NOTNULL;
    }
  } else {
    for (int32_t e = 0; e < record->element_count; ++e) {
      const sdoTRIPLET &t = record->elements[e];
      for (int32_t value : {t.offset, t.etype, t.interpretation}) {
        if (int32_t status = append_number(instance, w.elem_infos[row], value); status != 0)
          return status;
      }
    }
    const int32_t dimension = 2 + (section->layer_z ? 1 : 0) + (section->layer_m ? 1 : 0);
    for (int32_t i = 0; i < record->ordinate_count; ++i) {
      const double value = record->ordinates[i];
      const int32_t axis = i % dimension;
      if (axis >= 2 && std::isnan(value)) {
        const bool is_z = axis == 2 && section->layer_z;
        VLS_print_vlmerr(stream->instance->log, 1,
                         is_z ? "db_sqltype_buffer_element::ELEVATION IS A NaN.\n"
                              : "db_sqltype_buffer_element::MEASURE IS A NaN.\n");
      }
      if (int32_t status = append_number(instance, w.ordinates[row], value); status != 0)
        return status;
    }
    w.elem_info_indicators[row] = OCI_IND_NOTNULL;
    w.ordinate_indicators[row] = OCI_IND_NOTNULL;
    w.point_indicators[row]._atomic = OCI_IND_NULL;
  }
  w.gtype_indicators[row] = 0;
  w.srids[row] = section->metadata.srid;
  w.srid_indicators[row] = section->metadata.srid == 0 ? -1 : 0;
  return 0;
}

int32_t db_sqltype_buffer_feature_row(DB_STREAM *stream, int32_t row)
{
  DB_SQLTYPE_BUFFERS *section = nullptr;
  if (int32_t status = ready_section(stream, &section); status != 0)
    return status;
  DbSdoWriteSlots &w = section->writes;
  w.current = row;
  const int32_t status = db_sqltype_buffer_feature(stream);
  w.current = 0; // single writes and searches bind the first row
  return status;
}

int32_t db_sqltype_buffer_feature(DB_STREAM *stream)
{
  DB_SQLTYPE_BUFFERS *section = nullptr;
  if (int32_t status = ready_section(stream, &section); status != 0)
    return status;
  DbSdoWriteSlots &w = section->writes;
  const VL_COORDREF *coordref = stream->layer->coordref;
  const bool geodetic = geodetic_query(stream, *section);
  const VL_SHAPE *feature = w.filter_mode ? nullptr : stream->sdo.current_shape;
  WorkShape work;
  if (w.filter_mode) {
    if (!w.filter_shape)
      return -66;
    if (int32_t status = reduced_filter(coordref, w.filter_shape, &work); status != 0)
      return status;
  } else {
    if (!feature)
      return -66;
    if (int32_t status = work_copy(coordref, &feature->geometry, &work); status != 0)
      return status;
    if ((work->kind & 0xff) == kAreaKind) {
      if (int32_t status = mapped(GkShapeInclusionsToRings(work.get())); status != 0)
        return status;
    }
  }
  const uint8_t *data = nullptr;
  int32_t size = 0;
  if (int32_t status = binary_form(feature, work.get(), &w.binary, &data, &size); status != 0)
    return status;
  int32_t status = 0;
  WriteRecord record(ExportToSDOGeometry(data, size, section->layer_z ? 1 : 0,
                                         section->layer_m ? 1 : 0, geodetic ? 1 : 0, &status));
  if (!record) {
    VLS_print_vlmerr(stream->instance->log, 1,
                     "db_sqltype_buffer_feature::Error generating SdoGEOMETRY,\n");
    return status == SDO_OUTSIDE_GEODETIC_EXTENT || status == SDO_OUT_OF_MEMORY
               ? status
               : SDO_INVALID_GEOMETRY_TYPE;
  }
  if (geodetic &&
      db_sqltype_normalize_gtype(static_cast<int32_t>(record->gtype), section->release) == 1) {
    if (int32_t made = point_to_geodetic_rectangle(section->metadata, &record); made != 0)
      return made;
  }
  if (int32_t filled = db_sqltype_buffer_element(stream, record.get()); filled != 0)
    return filled;
  return grow_stream_extent(stream, *work);
}
