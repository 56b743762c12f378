#include "query/sdo_stream_columns.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/names/object_names.h"
#include "core/stream/stream.h"
#include "layers/sdo/sdo_stream_section.h"
#include "layers/sdo_feature_buffers.h"

namespace
{

constexpr int32_t kNoCompanions = 0x20;
constexpr int32_t kCadBufferSize = 60000;
constexpr int32_t kExtendedNameSize = 32;
constexpr const char *kCadColumn = "VL_ANNO_CAD_DATA";
constexpr const char *kTextColumn = "VL_ANNO_TEXT";

bool annotation_wanted(const VL_LAYERINFO &layer)
{
  return (layer.eflags & (DB_LAYER_ANNOTATION | DB_LAYER_CAD)) != 0 &&
         (layer.eflags & kNoCompanions) == 0;
}

// The given names and the companions, 32 characters each.
int32_t extend_names(DB_ANNO_COMPANIONS &c, char **names, int32_t count, bool with_text)
{
  const int32_t total = count + (with_text ? 2 : 1);
  auto **list = static_cast<char **>(std::calloc(static_cast<size_t>(total), sizeof(char *)));
  if (!list)
    return -12;
  for (int32_t k = 0; k < total; ++k) {
    list[k] = static_cast<char *>(std::calloc(kExtendedNameSize + 1, 1));
    if (!list[k]) {
      for (int32_t i = 0; i < k; ++i)
        std::free(list[i]);
      std::free(list);
      return -12;
    }
    const char *name = k < count ? names[k] : k == count ? kCadColumn : kTextColumn;
    std::snprintf(list[k], kExtendedNameSize + 1, "%s", name);
  }
  for (int16_t i = 0; c.extended_names && i < c.extended_count; ++i)
    std::free(c.extended_names[i]);
  std::free(c.extended_names);
  c.extended_names = list;
  c.extended_count = static_cast<int16_t>(total);
  return 0;
}

} // namespace

int32_t db_sqltype_set_annocad_info(DB_STREAM *stream, char **names, int32_t count)
{
  if (!stream->layer || count < 0 || count > 0x7ffd || (count > 0 && !names))
    return -65;
  const VL_LAYERINFO &layer = *stream->layer;
  const bool wanted = annotation_wanted(layer);
  DB_ANNO_COMPANIONS &c = stream->companions;
  bool found = false, named = false;
  stream->sdo.column = -1;
  for (int32_t k = 0; k < count; ++k) {
    char owner[DB_OWNER_NAME_SIZE], table[DB_TABLE_NAME_SIZE], column[DB_COLUMN_NAME_SIZE];
    db_parse_column_name(stream->instance, names[k], stream->instance->user_name, nullptr, owner,
                         table, column);
    if (!found && strcasecmp(column, layer.spatial_column) == 0) {
      found = true;
      stream->sdo.on = 1;
      stream->sdo.column = k;
    }
    if (!wanted)
      continue;
    if (strcasecmp(names[k], kCadColumn) == 0) {
      c.cad_index = k;
      named = true;
    } else if (strcasecmp(names[k], kTextColumn) == 0) {
      c.text_index = k;
      named = true;
    }
  }
  if (!found || !wanted || named)
    return 0;
  const bool with_text = (layer.eflags & DB_LAYER_ANNOTATION) != 0;
  if (int32_t status = extend_names(c, names, count, with_text); status != 0)
    return status;
  c.on = 1;
  c.cad_index = count;
  c.text_index = with_text ? count + 1 : -1;
  return 0;
}

int32_t db_sqltype_set_indicator(DB_STREAM *stream, int16_t indicator, int32_t row)
{
  if (indicator != 0 && indicator != -1)
    return -66;
  DB_SQLTYPE_BUFFERS *section = db_sqltype_section(stream);
  if (!section)
    return -12;
  DbSdoWriteSlots &w = section->writes;
  if (row < 0 || row >= w.rows)
    return -66;
  const auto at = static_cast<size_t>(row);
  if (indicator == -1) {
    w.elem_info_indicators[at] = OCI_IND_NULL;
    w.ordinate_indicators[at] = OCI_IND_NULL;
  }
  if (w.point_form) {
    const OCIInd value = indicator == -1 ? OCI_IND_NULL : OCI_IND_NOTNULL;
    w.point_indicators[at] = {value, value, value, value};
    return 0;
  }
  w.point_indicators[at]._atomic = OCI_IND_NULL;
  w.gtype_indicators[at] = indicator;
  w.srid_indicators[at] = indicator;
  return 0;
}

int32_t db_sqltype_alloc_insert_feature_array(DB_STREAM *stream)
{
  DB_SDA *target = stream->write_statement;
  if (!target)
    return -51;
  if (int32_t status = db_sqltype_allocate_buffers(stream); status != 0)
    return status;
  if (stream->sdo.on && stream->sdo.column >= 0 && stream->layer &&
      (stream->layer->eflags & (DB_LAYER_ANNOTATION | DB_LAYER_CAD)) != 0) {
    DB_ANNO_COMPANIONS &c = stream->companions;
    auto *buffer = static_cast<unsigned char *>(std::malloc(kCadBufferSize));
    if (!buffer)
      return -12;
    std::free(c.cad_value);
    c.cad_value = buffer;
    c.cad_capacity = kCadBufferSize;
  }
  if (int32_t status = db_sqltype_bind_columns(stream, target); status != 0)
    return status;
  DB_INSERT_ARRAY &array = stream->insert_array;
  array.sdo_rows_buffered = 0;
  array.sdo_rows_since_commit = 0;
  return 0;
}
