#include "query/filters/feature_columns.h"

#include <strings.h>

#include <cstring>
#include <initializer_list>

#include "core/layer_storage.h"
#include "core/names/object_names.h"
#include "core/stream/stream.h"

namespace
{

constexpr int32_t kRegisteredView = 0x80;

bool begins_without_case(const char *text, const char *expected)
{
  return strncasecmp(text, expected, std::strlen(expected)) == 0;
}

bool begins(const char *text, const char *expected)
{
  return std::strncmp(text, expected, std::strlen(expected)) == 0;
}

bool has(const char *text)
{
  return text && text[0] != '\0';
}

} // namespace

void db_feature_columns_reset(DB_FEATURE_COLUMNS *columns)
{
  *columns = DB_FEATURE_COLUMNS{};
  columns->cad_position = -1;
  columns->text_position = -1;
}

int32_t db_column_name_matches(DB_INSTANCE *instance, const char *column, const char *owner,
                               const char *table, const char *alias, const char *expected)
{
  char owner_part[DB_OWNER_NAME_SIZE], table_part[DB_TABLE_NAME_SIZE],
      column_part[DB_COLUMN_NAME_SIZE];
  db_parse_column_name(instance, column, "", nullptr, owner_part, table_part, column_part);
  if (owner_part[0] == '\0' && table_part[0] == '\0')
    return strcasecmp(column_part, expected) == 0;
  if (owner_part[0] == '\0') {
    const bool table_matches = begins_without_case(table_part, table) ||
                               (has(alias) && begins_without_case(table_part, alias));
    return begins_without_case(column_part, expected) && table_matches;
  }
  const bool table_matches = begins(table_part, table) || (has(alias) && begins(table_part, alias));
  return begins(column_part, expected) && table_matches && begins(owner_part, owner);
}

int32_t db_note_special_select_column(DB_STREAM *stream, const char *column, int32_t position,
                                      const VL_REGINFO *registration, const VL_LAYERINFO *layer,
                                      const char *alias)
{
  const VL_LAYERINFO *source = layer ? layer : stream->layer;
  if (!source)
    return 0;
  DB_INSTANCE *instance = stream->instance;
  const char *shape_table = layer ? layer->table : stream->spatial_column;
  for (const char *pseudo : {"AREA", "LEN"})
    if (db_column_name_matches(instance, column, source->owner, shape_table, alias, pseudo))
      return 1;
  auto names = [&](const char *expected) {
    return db_column_name_matches(instance, column, source->owner, source->table, alias, expected);
  };
  if (names("VL_ANNO_CAD_DATA"))
    stream->feature_columns.cad_position = position;
  else if (names("VL_ANNO_TEXT"))
    stream->feature_columns.text_position = position;
  else if (registration && registration->rowid_column[0] && names(registration->rowid_column))
    stream->row_id_position = position;
  else if (registration && (registration->flags & kRegisteredView) && names("VL_SDO_ROWID"))
    stream->row_id_position = position;
  return 0;
}

void db_note_anno_cad_columns(DB_STREAM *stream, int32_t *cad, int32_t *text)
{
  *cad = *text = 0;
  DB_FEATURE_COLUMNS &columns = stream->feature_columns;
  const int32_t flags = stream->layer ? stream->layer->eflags : 0;
  if (flags & (DB_LAYER_ANNOTATION | DB_LAYER_CAD)) {
    *cad = 1;
    columns.hidden_count = 1;
    columns.cad_added = 1;
  }
  if (flags & DB_LAYER_ANNOTATION) {
    *text = 1;
    ++columns.hidden_count;
  }
  if (columns.cad_added)
    columns.anno_columns = 1;
}

namespace
{

void reset_feature_columns(DB_STREAM *stream)
{
  db_feature_columns_reset(&stream->feature_columns);
}

[[maybe_unused]] const bool kept_part =
    db_stream_keep_part(DB_STREAM_PART_FEATURE_COLUMNS,
                        {reset_feature_columns, [](DB_STREAM *stream, int32_t) {
                           reset_feature_columns(stream);
                         }});

} // namespace
