// The selections with which the update paths find the rows they touch:
// rows with a feature or an XML document, feature-table rows by feature id,
// and rows whose spatial or XML column is NULL.
#include <new>
#include <string>

#include "core/names/object_names.h"
#include "core/stream/stream.h"
#include "rows/updates/update_texts.h"

namespace
{

bool shapes_in_feature_table(const DB_STREAM *stream, int32_t include_shape)
{
  return include_shape && stream->layer && !stream->sdo.on;
}

std::string xml_table_name(const DB_UPDATE_XML_COLUMN &xml)
{
  return std::string(xml.owner) + "." + xml.table;
}

std::string xml_document_table(const DB_UPDATE_XML_COLUMN &xml)
{
  char name[DB_QUALIFIED_NAME_SIZE] = {};
  db_make_xmldoc_table_name(xml.xml_column_id, xml.owner, name);
  return name;
}

// The table the selections read: the layer's with shapes, else the first
// XML column's.
std::string selected_table(const DB_STREAM *stream, int32_t include_shape)
{
  if (include_shape && stream->layer)
    return db_update_layer_table_name(stream);
  if (stream->update.xml_count > 0)
    return xml_table_name(stream->update.xml_columns[0]);
  return db_update_target_name(stream);
}

} // namespace

int32_t S_gen_select_existing_features_stmt(DB_STREAM *stream, int32_t include_shape, char **text)
{
  return db_update_build_text(stream, text, [&] {
    const DB_STREAM_UPDATE &update = stream->update;
    const std::string t = selected_table(stream, include_shape);
    const std::string s = stream->spatial_column;
    const bool features = shapes_in_feature_table(stream, include_shape);
    std::string sql = "SELECT ";
    if (update.xml_count > 0)
      sql += "DISTINCT ";
    for (int32_t x = 0; x < update.xml_count; ++x)
      sql += " " + t + "." + update.xml_columns[x].column + ",";
    sql += " " + t + ".ROWID";
    if (features) {
      sql += ", " + t + "." + s;
      if (update.xml_count == 0)
        sql += ", " + s + ".ROWID";
    }
    sql += " FROM " + t + " ";
    for (int32_t x = 0; x < update.xml_count; ++x)
      sql += ", " + xml_document_table(update.xml_columns[x]) + " ";
    if (features)
      sql += ", " + db_update_feature_table_name(stream) + " " + s + " ";
    if (db_update_has_where(stream))
      sql += std::string(" WHERE (") + stream->update_where + ")";
    for (int32_t x = 0; x < update.xml_count; ++x) {
      if (x == 0)
        sql += db_update_has_where(stream) ? " AND (" : " WHERE (";
      else
        sql += " OR ";
      sql += " " + t + "." + update.xml_columns[x].column + " = " +
             xml_document_table(update.xml_columns[x]) + ".VLM_XML_ID ";
    }
    if (features) {
      if (update.xml_count > 0)
        sql += " OR ";
      else
        sql += db_update_has_where(stream) ? " AND (" : "WHERE (";
      sql += " " + t + "." + s + " = " + s + ".FID)";
    } else if (update.xml_count > 0) {
      sql += ")";
    }
    return sql;
  });
}

int32_t S_gen_select_feature_rowids_stmt(DB_STREAM *stream, int32_t fid_count, char **text)
{
  if (fid_count < 1) {
    *text = nullptr;
    return -66;
  }
  return db_update_build_text(stream, text, [&] {
    const std::string s = stream->spatial_column;
    std::string sql = "SELECT " + s + ".ROWID ";
    sql += " FROM " + db_update_feature_table_name(stream) + " " + s + " ";
    sql += " WHERE " + s + ".FID IN (:fid1";
    for (int32_t i = 2; i <= fid_count; ++i)
      sql += ", :fid" + std::to_string(i);
    sql += ")";
    return sql;
  });
}

int32_t S_gen_select_null_column_stmt(DB_STREAM *stream, int32_t include_shape, int32_t xml_column,
                                      char **text)
{
  const DB_STREAM_UPDATE &update = stream->update;
  if (!include_shape && (xml_column < 0 || xml_column >= update.xml_count)) {
    *text = nullptr;
    return -66;
  }
  return db_update_build_text(stream, text, [&] {
    const std::string table = include_shape ? selected_table(stream, include_shape)
                                            : xml_table_name(update.xml_columns[xml_column]);
    std::string sql = "SELECT ROWID FROM " + table + " WHERE ";
    if (db_update_has_where(stream))
      sql += std::string(" (") + stream->update_where + ") AND ";
    sql += " ";
    sql += include_shape ? stream->spatial_column : update.xml_columns[xml_column].column;
    sql += " IS NULL";
    return sql;
  });
}

int32_t S_gen_select_non_existent_features_stmt(DB_STREAM *stream, char **text)
{
  return db_update_build_text(stream, text, [&] {
    const std::string t = db_update_layer_table_name(stream);
    const std::string s = stream->spatial_column;
    std::string sql = "SELECT " + t + ".ROWID FROM " + t + ", " +
                      db_update_feature_table_name(stream) + " " + s + " WHERE " + t + "." + s +
                      " = " + s + ".FID(+) AND " + t + "." + s + " IS NULL";
    if (db_update_has_where(stream))
      sql += std::string(" AND (") + stream->update_where + ")";
    return sql;
  });
}
