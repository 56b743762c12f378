#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/describe/describe.h"
#include "core/instance.h"
#include "core/stream/stream.h"
#include "runtime/registrations/registration_callback.h"
#include "tables/describe/describe_cache.h"
#include "versions/state_select/state_select_pieces.h"
#include "vlm_dblayers.h"
#include "vlm_dbms.h"
#include "vlm_dbnames.h"

namespace
{

constexpr const char *kStateId = "VLM_STATE_ID";
constexpr const char *kAnnotationColumn = "VL_ANNO_CAD_DATA";

bool alias_is(const char *alias, char lower)
{
  return alias[0] == lower || alias[0] == lower - 'a' + 'A';
}

// The column under the alias; the masked column (same name, any case) and
// the annotation column as constants under their names.
int32_t append_column(DB_INSTANCE *instance, const char *column, const char *alias,
                      const char *masked, SQLstring *sql)
{
  if (strcasecmp(column, kStateId) == 0 && alias_is(alias, 'b'))
    return db_state_select_append(sql, {"0 ", column});
  if (masked && (strcasecmp(column, masked) == 0 || strcasecmp(column, kAnnotationColumn) == 0))
    return db_state_select_append(sql, {"1 ", column});
  if (db_is_select_identifier(instance, column))
    return db_state_select_append(sql, {alias, ".", column});
  return db_SQLstring_concat(sql, column);
}

// The entry's form of a described column's name, or null when the entry
// does not select it.
const char *entry_column(const StateFilterTable &entry, const char *name)
{
  for (int16_t i = 0; i < entry.column_count; ++i)
    if (entry.columns[i] && strcasecmp(entry.columns[i], name) == 0)
      return entry.columns[i];
  return nullptr;
}

// The shape pseudo-columns AREA and LEN, which a state read leaves out: the
// view's tables do not hold them.
bool left_out(DB_INSTANCE *instance, const VL_COLUMN_DEF &column)
{
  constexpr int16_t kPseudoKind = 3;
  return column.row_id_type == kPseudoKind &&
         (db_column_is_shape_attribute(instance, column.column_name, "AREA") ||
          db_column_is_shape_attribute(instance, column.column_name, "LEN"));
}

struct ListForm {
  const SelectDescription *description; // null: the entry's columns alone
  const char *extra;                    // the layer's spatial column, or null
  const char *masked;                   // written as a constant, or null
  bool masked_form;                     // the masked list of the difference views
  bool closing_blank;
};

class ColumnList
{
public:
  ColumnList(DB_INSTANCE *instance, const StateFilterTable &entry, const char *alias,
             const ListForm &form, SQLstring *sql)
      : instance_(instance), entry_(entry), alias_(alias), form_(form), sql_(sql)
  {
  }

  int32_t write()
  {
    if (form_.description)
      described_columns();
    else
      entry_columns();
    registered_columns();
    if (form_.description)
      added_columns();
    if (status_ == 0 && form_.closing_blank && !blank_written_)
      status_ = db_SQLstring_concat(sql_, " ");
    return status_ != 0 ? status_ : db_SQLstring_eol(sql_);
  }

private:
  // One item, a comma before it unless it is the first.
  void item(std::initializer_list<const char *> texts)
  {
    if (status_ == 0 && any_)
      status_ = db_SQLstring_concat(sql_, ",");
    if (status_ == 0)
      status_ = db_state_select_append(sql_, texts);
    any_ = true;
  }
  void column(const char *name)
  {
    if (status_ == 0 && any_)
      status_ = db_SQLstring_concat(sql_, ",");
    if (status_ == 0)
      status_ = append_column(instance_, name, alias_, form_.masked, sql_);
    any_ = true;
    names_.push_back(name);
    if (strcasecmp(name, kStateId) == 0)
      state_id_written_ = true;
  }
  // A column of the table under the alias, unless written already.
  void named(const char *name)
  {
    if (has_name(name))
      return;
    item({alias_, ".", name});
    names_.push_back(name);
  }
  bool has_name(const char *name) const
  {
    for (const char *written : names_)
      if (strcasecmp(written, name) == 0)
        return true;
    return false;
  }
  void state_id()
  {
    if (alias_is(alias_, 'b'))
      item({"0 ", kStateId});
    else if (alias_is(alias_, 'a'))
      item({alias_, ".", kStateId});
    else
      return;
    state_id_written_ = true;
  }

  void entry_columns()
  {
    for (int16_t i = 0; status_ == 0 && i < entry_.column_count; ++i)
      column(entry_.columns[i]);
  }
  // The description's base columns in its order, those the entry selects.
  void described_columns()
  {
    const SelectDescription &description = *form_.description;
    written_.assign(description.columns.size(), false);
    const auto count = std::min<size_t>(static_cast<size_t>(description.described_count),
                                        description.columns.size());
    for (size_t p = 0; status_ == 0 && p < count; ++p) {
      const VL_COLUMN_DEF &described = description.columns[p];
      if (!form_.masked_form && left_out(instance_, described))
        continue;
      const char *name = entry_column(entry_, described.column_name);
      if (!name)
        continue;
      column(name);
      written_[p] = true;
    }
  }
  bool written(int32_t position) const
  {
    return position >= 0 && static_cast<size_t>(position) < written_.size() &&
           written_[static_cast<size_t>(position)];
  }
  // Whether the LONG RAW column names one the description selects.
  bool described(const char *name) const
  {
    const SelectDescription &description = *form_.description;
    for (int32_t p = 0;
         p < description.described_count && static_cast<size_t>(p) < description.columns.size();
         ++p) {
      if (strcasecmp(description.columns[static_cast<size_t>(p)].column_name, name) == 0)
        return true;
    }
    return false;
  }
  // With the entry's check_registered_columns set: the row id as
  // union_rowid when a BLOB column kept as LONG RAW is read, then the state
  // id, then a blank.
  void registered_columns()
  {
    if (status_ != 0 || !entry_.check_registered_columns)
      return;
    VL_COLUMNINFO *columns = nullptr;
    int16_t count = 0;
    status_ = db_get_reg_cols_list(instance_, entry_.table_name, &columns, &count);
    bool long_raw = false;
    for (int16_t i = 0; status_ == 0 && i < count; ++i)
      if ((columns[i].column_flags & DB_COLUMN_LONG_RAW) &&
          (!form_.description || described(columns[i].column_name))) {
        long_raw = true;
      }
    db_free_reg_cols_list(instance_, columns, count);
    if (status_ != 0)
      return;
    if (long_raw) {
      status_ = db_state_select_append(sql_, {",", alias_, ".", "rowid union_rowid"});
      union_rowid_written_ = true;
    }
    if (status_ == 0 && alias_is(alias_, 'b'))
      status_ = db_state_select_append(sql_, {",", "0 ", kStateId});
    else if (status_ == 0 && alias_is(alias_, 'a'))
      status_ = db_state_select_append(sql_, {",", alias_, ".", kStateId});
    state_id_written_ = state_id_written_ || alias_is(alias_, 'a') || alias_is(alias_, 'b');
    if (status_ == 0)
      status_ = db_SQLstring_concat(sql_, " ");
    blank_written_ = true;
  }
  // The columns the description holds beyond the user's: the extra column,
  // the row-id and annotation columns, the union row id its LONG RAW reads
  // need and the state id. The registration's row-id column comes along
  // whenever the entry reads it: the statement around the view joins and
  // finds rows by it.
  void added_columns()
  {
    const SelectDescription &description = *form_.description;
    const auto name = [&](int32_t position) {
      return description.columns[static_cast<size_t>(position)].column_name;
    };
    const auto present = [&](uint32_t flag, int32_t position) {
      return (description.flags & flag) && position >= 0 &&
             static_cast<size_t>(position) < description.columns.size() && !written(position);
    };
    if (!form_.masked_form && form_.extra && !written(description.shape_position))
      named(form_.extra);
    if (entry_column(entry_, entry_.rowid_column))
      named(entry_column(entry_, entry_.rowid_column));
    if (form_.masked_form || description.hidden_count > 0) {
      if (present(DB_DESC_ROW_ID, description.row_id_position))
        named(name(description.row_id_position));
      if (present(DB_DESC_CAD, description.cad_position)) {
        if (form_.masked_form)
          item({"1 ", name(description.cad_position)});
        else
          named(name(description.cad_position));
      }
      if (!form_.masked_form && present(DB_DESC_ANNO_TEXT, description.text_position))
        named(name(description.text_position));
    }
    // The reads of LONG RAW columns find a version's row by union_rowid
    // and its state id.
    const bool long_raw_reads = !description.blob_positions.empty();
    if (long_raw_reads && !union_rowid_written_)
      item({alias_, ".", "rowid union_rowid"});
    if ((long_raw_reads || (description.flags & DB_DESC_STATE_ID)) && !state_id_written_)
      state_id();
    if (status_ == 0)
      status_ = db_SQLstring_concat(sql_, " ");
    blank_written_ = true;
  }

  DB_INSTANCE *instance_;
  const StateFilterTable &entry_;
  const char *alias_;
  const ListForm &form_;
  SQLstring *sql_;
  int32_t status_ = 0;
  bool any_ = false;
  bool state_id_written_ = false;
  bool union_rowid_written_ = false;
  bool blank_written_ = false;
  std::vector<bool> written_;
  std::vector<const char *> names_; // of the columns written under the alias
};

} // namespace

bool db_layer_shapes_in_sdo_column(const VL_LAYERINFO *layer)
{
  constexpr int32_t kStorageKind = 0x7f000000;
  constexpr int32_t kSdoColumn = 0x08000000;
  return layer && (layer->eflags & kStorageKind) == kSdoColumn;
}

bool db_stream_shapes_in_sdo_column(const DB_STREAM *stream)
{
  return stream && db_layer_shapes_in_sdo_column(stream->layer);
}

int32_t db_state_select_table_layer(DB_INSTANCE *instance, const char *table_name,
                                    const char *default_owner, VL_LAYERINFO **layer)
{
  *layer = nullptr;
  VL_REGINFO registration{};
  if (int32_t status = db_registration_get_by_name(instance, table_name, &registration);
      status != 0) {
    return status;
  }
  if (!(registration.flags & VL_REG_LAYER))
    return 0;
  return DB_layer_get_info_by_table_name(instance, nullptr, table_name, nullptr, default_owner,
                                         layer);
}

int32_t db_state_select_find_sdo_column(DB_INSTANCE *instance, const char *table_name,
                                        int32_t *found, char *column)
{
  *found = 0;
  VL_LAYERINFO *layer = nullptr;
  if (int32_t status = db_state_select_table_layer(instance, table_name, instance->user_name, &layer);
      status != 0) {
    return status;
  }
  if (db_layer_shapes_in_sdo_column(layer)) {
    *found = 1;
    std::snprintf(column, DB_COLUMN_NAME_SIZE, "%s", layer->spatial_column);
  }
  return 0;
}

bool db_is_select_identifier(DB_INSTANCE *instance, const char *text)
{
  return strcasecmp(text, "null") != 0 && DB_check_identifier(instance, text) == 0;
}

int32_t db_state_select_column_list(DB_INSTANCE *instance, const SelectDescription *description,
                                    const StateFilterTable &entry, const char *alias,
                                    const char *extra, SQLstring *sql)
{
  const ListForm form{description, extra, nullptr, false, false};
  return ColumnList(instance, entry, alias, form, sql).write();
}

int32_t db_state_select_closed_column_list(DB_INSTANCE *instance,
                                           const SelectDescription *description,
                                           const StateFilterTable &entry, const char *alias,
                                           SQLstring *sql)
{
  const ListForm form{description, nullptr, nullptr, false, true};
  return ColumnList(instance, entry, alias, form, sql).write();
}

int32_t db_state_select_column_list_masked(DB_INSTANCE *instance,
                                           const SelectDescription *description,
                                           const StateFilterTable &entry, const char *alias,
                                           int32_t mask, const char *masked_column, SQLstring *sql)
{
  const ListForm form{description, nullptr, mask ? masked_column : nullptr, true, true};
  return ColumnList(instance, entry, alias, form, sql).write();
}
