// The UPDATE of a stream in its four forms: by where clause, by where
// clause joined with the feature table, one row by its row-id column, and
// rows by their ROWIDs.
#include <cstdlib>
#include <new>
#include <string>

#include "core/names/object_names.h"
#include "core/stream/stream.h"
#include "rows/updates/update_statement.h"
#include "rows/updates/update_texts.h"
#include "vlm_row.h"

namespace
{

// Layer flags of shapes that are more than single points.
constexpr int32_t kNotPointsOnly = 0x6c001d;

const char *const kPointConstructor = "MDSYS.SDO_GEOMETRY(:gtype1,:srid1,:point,NULL,NULL)";
const char *const kShapeConstructor =
    "MDSYS.SDO_GEOMETRY(:gtype1,:srid1,NULL,:elem_info1,:ordinates1)";

// The SET list, item by item.
class SetList
{
public:
  SetList(DB_STREAM *stream, const std::string &table)
      : stream_(stream), text_("UPDATE " + table + " SET ")
  {
  }

  // "name = :a<k + 1>".
  void bind(int32_t k)
  {
    named(name(k), k + 1);
  }

  // The shape column of an SDO layer: its constructor, or NULL.
  void geometry(int32_t k, bool null_value)
  {
    text_ += first_ ? " " : ",";
    first_ = false;
    text_ += name(k);
    text_ += " = ";
    if (null_value) {
      text_ += "NULL";
      return;
    }
    const bool points = !stream_->layer || (stream_->layer->eflags & kNotPointsOnly) == 0;
    stream_->sdo.point_form = points ? 1 : 0;
    text_ += points ? kPointConstructor : kShapeConstructor;
  }

  // The annotation companions of the layer after the columns.
  void companions()
  {
    const DB_ANNO_COMPANIONS &c = stream_->companions;
    if (!c.on)
      return;
    const int32_t n = stream_->row_values.column_count;
    if (c.cad_index >= 0)
      companion("VL_ANNO_CAD_DATA", n + 1);
    if (c.text_index >= 0)
      companion("VL_ANNO_TEXT", n + 2);
  }

  std::string &text()
  {
    return text_;
  }

private:
  const char *name(int32_t k) const
  {
    return stream_->row_values.columns[k].column_name;
  }

  void named(const char *column, int32_t number)
  {
    if (!first_)
      text_ += ", ";
    first_ = false;
    text_ += column;
    text_ += " = :a" + std::to_string(number);
  }

  void companion(const char *column, int32_t number)
  {
    text_ += " ,";
    text_ += column;
    text_ += " = :a" + std::to_string(number);
  }

  DB_STREAM *stream_;
  std::string text_;
  bool first_ = true;
};

int32_t type_of(const DB_STREAM *stream, int32_t k)
{
  return stream->row_values.columns[k].vlm_type;
}

bool has_lob_columns(const DB_STREAM *stream)
{
  return stream->blobs.lob_count > 0;
}

// The CAD data of an annotation layer is written into the rows the UPDATE
// returns.
void return_companion_rows(const DB_STREAM *stream, std::string &sql)
{
  if (stream->companions.on)
    sql += " RETURNING ROWID INTO :row_id";
}

} // namespace

int32_t S_gen_update_where_stmt(DB_STREAM *stream, char **text)
{
  return db_update_build_text(stream, text, [&] {
    SetList set(stream, db_update_target_name(stream));
    for (int32_t k = 0; k < stream->row_values.column_count; ++k) {
      if (type_of(stream, k) == VL_SHAPE_TYPE && stream->sdo.on)
        set.geometry(k, stream->row_values.indicators[k] == -1);
      else
        set.bind(k);
    }
    set.companions();
    std::string &sql = set.text();
    if (db_update_has_where(stream))
      sql += std::string(" WHERE (") + stream->update_where + ")";
    return_companion_rows(stream, sql);
    return sql;
  });
}

int32_t S_gen_update_join_stmt(DB_STREAM *stream, char **text)
{
  return db_update_build_text(stream, text, [&] {
    const std::string t = db_update_layer_table_name(stream);
    const std::string f = db_update_feature_table_name(stream);
    const std::string s = stream->spatial_column;
    SetList set(stream, t);
    for (int32_t k = 0; k < stream->row_values.column_count; ++k) {
      if (type_of(stream, k) == VL_SHAPE_TYPE && stream->sdo.on)
        set.geometry(k, false);
      else
        set.bind(k);
    }
    set.companions();
    std::string &sql = set.text();
    sql += " WHERE ROWID IN (SELECT " + t + ".ROWID FROM " + t + ", " + f + " " + s + " WHERE " +
           t + "." + s + " = " + s + ".FID";
    if (db_update_has_where(stream))
      sql += std::string(" AND (") + stream->update_where + ")";
    sql += ")";
    if (has_lob_columns(stream))
      sql += " RETURNING ROWID INTO :row_id";
    return sql;
  });
}

int32_t S_gen_update_row_stmt(DB_STREAM *stream, int32_t include_shape, const int32_t *xml_flags,
                              int32_t state, const char *row_id_column, char **text)
{
  *text = nullptr;
  if (!row_id_column || !db_is_plain_identifier(row_id_column, DB_COLUMN_NAME_SIZE))
    return -66;
  return db_update_build_text(stream, text, [&] {
    SetList set(stream, db_update_target_name(stream));
    const int32_t n = stream->row_values.column_count;
    for (int32_t k = 0; k < n - 1; ++k) {
      const int32_t type = type_of(stream, k);
      if (type == VL_SHAPE_TYPE) {
        if (include_shape && stream->sdo.on)
          set.geometry(k, false);
        else if (include_shape)
          set.bind(k);
      } else if (type != VL_XML_TYPE || db_update_writes_xml(stream, xml_flags, k)) {
        set.bind(k);
      }
    }
    set.companions();
    std::string &sql = set.text();
    sql += std::string(" WHERE ") + row_id_column + " = :a" + std::to_string(n);
    if (state)
      sql += " AND VLM_STATE_ID = :a" + std::to_string(n + 1);
    return_companion_rows(stream, sql);
    return sql;
  });
}

int32_t S_gen_update_by_rowid_stmt(DB_STREAM *stream, int32_t rowid_count, int32_t include_shape,
                                   const int32_t *xml_flags, char **text)
{
  if (rowid_count < 1) {
    *text = nullptr;
    return -66;
  }
  return db_update_build_text(stream, text, [&] {
    const DB_STREAM_UPDATE &update = stream->update;
    std::string table = db_update_layer_table_name(stream);
    if (update.xml_count > 0)
      table = std::string(update.xml_columns[0].owner) + "." + update.xml_columns[0].table;
    SetList set(stream, table);
    for (int32_t k = 0; k < stream->row_values.column_count; ++k) {
      const int32_t type = type_of(stream, k);
      if (type == VL_SHAPE_TYPE) {
        if (stream->sdo.on)
          set.geometry(k, false);
        else if (include_shape)
          set.bind(k);
      } else if (type != VL_XML_TYPE || db_update_writes_xml(stream, xml_flags, k)) {
        set.bind(k);
      }
    }
    set.companions();
    std::string &sql = set.text();
    if (rowid_count == 1) {
      sql += " WHERE ROWID = :row1";
    } else {
      sql += " WHERE ROWID in (:row1";
      for (int32_t r = 2; r <= rowid_count; ++r)
        sql += ", :row" + std::to_string(r);
      sql += ")";
    }
    if (has_lob_columns(stream) || stream->companions.on)
      sql += " RETURNING ROWID INTO :row_id";
    return sql;
  });
}
