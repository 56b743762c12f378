#include "layers/sdo/sdo_query_defines.h"

#include <algorithm>
#include <string>

#include "core/layer_storage.h"
#include "core/names/object_names.h"
#include "core/oci_objects.h"
#include "core/stream/stream.h"
#include "layers/sdo/sdo_stream_section.h"

namespace
{

template <std::size_t N> bool plain(const char (&name)[N])
{
  return db_is_plain_identifier(name, static_cast<int32_t>(N));
}

int32_t fetch_rows(const DB_STREAM *stream)
{
  return std::max(stream->spec.max_array_size, 1);
}

} // namespace

int32_t db_sqltype_allocate_define_buffers(DB_STREAM *stream)
{
  DB_SQLTYPE_BUFFERS *section = db_sqltype_section(stream);
  if (!section)
    return -12;
  if (!stream->layer)
    return -66;
  if (int32_t status = db_sqltype_take_objects(stream, fetch_rows(stream)); status != 0)
    return status;
  if (int32_t status = db_sqltype_check_feature_coordrefs(stream); status != 0)
    return status;
  int32_t release = 0;
  if (int32_t status = db_sqltype_release(stream, &release); status != 0)
    return status;
  if (stream->shape_selected && (stream->layer->eflags & (DB_LAYER_ANNOTATION | DB_LAYER_CAD)) &&
      section->annotation.empty()) {
    section->annotation.resize(DB_SDO_ANNOTATION_BUFFER_SIZE);
  }
  const char *keyword = stream->layer->layer_config[0] ? stream->layer->layer_config : "DEFAULTS";
  if (int32_t status = db_read_layer_config(stream->instance, &section->config, keyword);
      status != 0) {
    return status;
  }
  section->define_buffers_ready = true;
  return 0;
}

int32_t db_sqltype_define_columns(DB_STREAM *stream, DB_SDA *statement, int32_t position)
{
  DB_SQLTYPE_BUFFERS *section = db_sqltype_section(stream);
  if (!section)
    return -12;
  if (section->objects.empty()) {
    if (int32_t status = db_sqltype_take_objects(stream, fetch_rows(stream)); status != 0)
      return status;
  }
  if (!section->geometry_type) {
    if (int32_t status =
            db_oci_get_tdo(stream->instance, "MDSYS.SDO_GEOMETRY", &section->geometry_type);
        status != 0) {
      return status;
    }
  }
  return db_sda_define_object_by_pos(statement, position, section->geometry_type,
                                     reinterpret_cast<void **>(section->objects.data()), SQLT_NTY,
                                     reinterpret_cast<void **>(section->indicators.data()));
}

int32_t db_sqltype_prepare_feature_query(DB_STREAM *stream)
{
  if (!plain(stream->spatial_column) || !plain(stream->layer_owner) ||
      !plain(stream->layer_table)) {
    return -66;
  }
  const std::string sql = std::string("SELECT ") + stream->spatial_column + " from " +
                          stream->layer_owner + "." + stream->layer_table;
  db_sda_free(&stream->feature);
  db_sda_init(stream->instance, &stream->feature);
  stream->feature.defines_requested = 1;
  if (int32_t status = db_stream_prepare_stmt(stream, &stream->feature, sql.c_str()); status != 0)
    return status;
  return db_sqltype_define_columns(stream, &stream->feature, 1);
}
