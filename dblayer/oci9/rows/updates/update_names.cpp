// The names an update's texts are made of.
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/layer_storage.h"
#include "core/names/object_names.h"
#include "core/stream/stream.h"
#include "rows/updates/update_texts.h"

std::string db_update_target_name(const DB_STREAM *stream)
{
  return std::string(stream->layer_owner) + "." + stream->layer_table;
}

std::string db_update_layer_table_name(const DB_STREAM *stream)
{
  if (!stream->layer)
    return db_update_target_name(stream);
  char name[DB_QUALIFIED_NAME_SIZE] = {};
  db_make_user_table_name(stream->layer, name);
  return name;
}

std::string db_update_feature_table_name(const DB_STREAM *stream)
{
  char name[DB_QUALIFIED_NAME_SIZE] = {};
  db_get_feature_table_name(stream->layer, name, 1);
  return name;
}

const char *db_update_feature_key(const DB_STREAM *stream)
{
  return stream->layer && stream->layer->eflags < 0 ? "SDO_GID" : "FID";
}

bool db_update_has_where(const DB_STREAM *stream)
{
  return stream->update_where && stream->update_where[0] != '\0';
}

bool db_update_join_possible(const DB_STREAM *stream)
{
  return stream->layer && stream->layer->layer_id != 0 && db_update_has_where(stream);
}

bool db_update_names_are_plain(const DB_STREAM *stream)
{
  if (!db_is_plain_identifier(stream->layer_owner, DB_OWNER_NAME_SIZE) ||
      !db_is_plain_identifier(stream->layer_table, DB_TABLE_NAME_SIZE)) {
    return false;
  }
  if (stream->spatial_column[0] != '\0' &&
      !db_is_plain_identifier(stream->spatial_column, DB_COLUMN_NAME_SIZE)) {
    return false;
  }
  const DB_ROW_VALUES &values = stream->row_values;
  for (int32_t k = 0; k < values.column_count; ++k) {
    if (!db_is_plain_identifier(values.columns[k].column_name, DB_COLUMN_NAME_SIZE))
      return false;
  }
  const DB_STREAM_UPDATE &update = stream->update;
  for (int32_t x = 0; x < update.xml_count; ++x) {
    const DB_UPDATE_XML_COLUMN &xml = update.xml_columns[x];
    if (!db_is_plain_identifier(xml.owner, DB_OWNER_NAME_SIZE) ||
        !db_is_plain_identifier(xml.table, DB_TABLE_NAME_SIZE) ||
        !db_is_plain_identifier(xml.column, DB_COLUMN_NAME_SIZE)) {
      return false;
    }
  }
  return true;
}

int32_t db_update_build_text(const DB_STREAM *stream, char **text,
                             const std::function<std::string()> &body)
{
  *text = nullptr;
  if (!db_update_names_are_plain(stream))
    return -66;
  try {
    const std::string built = body();
    *text = static_cast<char *>(std::malloc(built.size() + 1));
    if (!*text)
      return -12;
    std::memcpy(*text, built.c_str(), built.size() + 1);
    return 0;
  } catch (const std::bad_alloc &) {
    return -12;
  }
}
