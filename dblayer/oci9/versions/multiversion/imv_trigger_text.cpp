// The INSTEAD OF triggers of a multiversioned table's view: an insert
// adds a row in the current state; a delete or update of a version an
// earlier state wrote records its deletion (and, for an update, adds the
// new version), while one of the current state is changed in place.
#include "core/names/object_names.h"
#include "versions/multiversion/imv_names.h"
#include "versions/multiversion/imv_text.h"
#include "versions/multiversion/imv_text_builder.h"

namespace
{

struct Trigger {
  const VL_REGINFO *registration;
  const ImvNames &n;
  char **columns;
  int16_t column_count;
  ImvTextBuilder &text;

  bool feature_layer() const
  {
    return !n.spatial_column.empty();
  }
  bool row_locks() const
  {
    return (registration->flags & VL_REG_ROW_LOCKS) != 0;
  }

  void head(int32_t kind, const char *event)
  {
    char name[32] = {};
    db_make_imv_trigger_name(registration->reg_id, kind, name);
    text.line({"CREATE OR REPLACE TRIGGER ", n.owner, ".", name, " "});
    text.line({event, n.view, " "});
    text.line({"FOR EACH ROW "});
    text.line({"DECLARE "});
    text.line(
        {"current_state ", "vlm.version_util.state_id_t := ", "vlm.version_util.current_state; "});
  }

  void declarations()
  {
    if (feature_layer()) {
      const std::string &sc = n.spatial_column;
      text.line({"spatial_id ", n.business, ".", sc, "%TYPE; "});
      text.line({"shapes_found BOOLEAN; "});
      text.line({"CURSOR shape_ref_cursor IS "});
      text.line({"SELECT ", sc, " "});
      text.line({"FROM ", n.business, " "});
      text.line({"WHERE ", sc, " = :old.", sc, " "});
      text.line({"UNION ALL "});
      text.line({"SELECT ", sc, " "});
      text.line({"FROM ", n.adds, " "});
      text.line({"WHERE ", sc, " = :old.", sc, "; "});
    }
    if (row_locks()) {
      text.line({"lock_owner ", n.locks, ".user_name%TYPE; "});
      text.line({"lock_found BOOLEAN; "});
      text.line({"CURSOR lock_check_cursor IS "});
      text.line({"SELECT user_name "});
      text.line({"FROM ", n.locks, " "});
      text.line({"WHERE row_id = :old.", n.row_id, " AND "});
      text.line({"user_name <> USER; "});
    }
  }

  void writable()
  {
    text.line({"vlm.version_util.", "current_version_writable; "});
  }

  void lock_check()
  {
    if (!row_locks())
      return;
    text.line({"OPEN lock_check_cursor; "});
    text.line({"FETCH lock_check_cursor INTO lock_owner; "});
    text.line({"lock_found := lock_check_cursor%FOUND; "});
    text.line({"CLOSE lock_check_cursor; "});
    text.line({"IF lock_found THEN "});
    text.line({"raise_application_error (vlm.vlm_util.VL_LOCK_CONFLICT,"});
    text.line({"'Row ' || TO_CHAR (:old.", n.row_id, ") || "});
    text.line({"' locked by ' || lock_owner); "});
    text.line({"END IF; "});
  }

  void spatial_guard()
  {
    text.line({"raise_application_error (vlm.vlm_util.VL_INVALID_SPATIAL_COLUMN,"});
    text.line({"'Attempted insert of non-NULL value into ' || "});
    text.line({"'spatial column'); "});
    text.line({"END IF; "});
  }

  void delete_earlier_version()
  {
    text.line({"INSERT INTO ", n.deletes, " "});
    text.line({"(", "DELETED_AT", ","});
    text.line({"VLM_DELETES_ROW_ID", ","});
    text.line({"VLM_STATE_ID", ")", " "});
    text.line({"VALUES (current_state, "});
    text.line({":old.", n.row_id, ","});
    text.line({":old.vlm_state_id); "});
  }

  void shape_cleanup()
  {
    if (!feature_layer())
      return;
    const std::string &sc = n.spatial_column;
    text.line({"IF :old.", sc, " IS NOT NULL THEN "});
    text.line({"OPEN shape_ref_cursor; "});
    text.line({"FETCH shape_ref_cursor INTO spatial_id; "});
    text.line({"shapes_found := shape_ref_cursor%FOUND; "});
    text.line({"CLOSE shape_ref_cursor; "});
    text.line({"IF NOT shapes_found THEN "});
    text.line({"DELETE FROM ", n.features, " "});
    text.line({"WHERE  fid = :old.", sc, "; "});
    text.line({"DELETE FROM ", n.spatial_index, " "});
    text.line({"WHERE  sp_fid = :old.", sc, "; "});
    text.line({"END IF; "});
    text.line({"END IF; "});
  }

  void insert_adds_row(bool new_row)
  {
    text.line({"INSERT INTO ", n.adds, " "});
    text.append("VALUES (");
    text.append(db_imv_trigger_value_list(registration, columns, column_count, new_row));
    text.line({"); "});
  }

  void closing()
  {
    text.line({"vlm.version_util.flag_mvtable_modified (", std::to_string(registration->reg_id),
               ",current_state); "});
    text.line({"END;"});
  }

  void insert_trigger()
  {
    head(IMV_TRIGGER_INSERT, "INSTEAD OF INSERT ON ");
    text.line({"BEGIN /* Velmor plsql */ "});
    if (feature_layer()) {
      text.line({"IF :new.", n.spatial_column, " IS NOT NULL THEN "});
      spatial_guard();
    }
    writable();
    insert_adds_row(true);
    closing();
  }

  void delete_trigger()
  {
    head(IMV_TRIGGER_DELETE, "INSTEAD OF DELETE ON ");
    declarations();
    text.line({"BEGIN /* Velmor plsql */ "});
    writable();
    lock_check();
    text.line({"IF :old.vlm_state_id != current_state THEN "});
    delete_earlier_version();
    text.line({"ELSE "});
    text.line({"DELETE FROM ", n.adds, " "});
    text.line(
        {"WHERE ", n.row_id, " = :old.", n.row_id, " AND vlm_state_id = :old.vlm_state_id; "});
    shape_cleanup();
    text.line({"END IF; "});
    closing();
  }

  void update_trigger()
  {
    head(IMV_TRIGGER_UPDATE, "INSTEAD OF UPDATE ON ");
    declarations();
    text.line({"BEGIN /* Velmor plsql */ "});
    if (feature_layer()) {
      const std::string &sc = n.spatial_column;
      text.line({"IF :new.", sc, " IS NOT NULL AND "});
      text.line({":new.", sc, " <> :old.", sc, " THEN "});
      spatial_guard();
    }
    writable();
    lock_check();
    text.line({"IF :old.vlm_state_id != current_state THEN "});
    insert_adds_row(false);
    delete_earlier_version();
    // A table of the row id and the state id alone has nothing to change
    // in a version of the current state.
    const std::string set = db_imv_trigger_set_list(registration, columns, column_count);
    if (!set.empty() || feature_layer())
      text.line({"ELSE "});
    if (!set.empty()) {
      text.line({"UPDATE ", n.adds, " "});
      text.append("SET ");
      text.append(set);
      text.line({" "});
      text.line(
          {"WHERE ", n.row_id, " = :old.", n.row_id, " AND vlm_state_id = :old.vlm_state_id; "});
    }
    shape_cleanup();
    text.line({"END IF; "});
    closing();
  }
};

} // namespace

int32_t db_make_imv_trigger_create_statement(DB_INSTANCE *instance, const VL_REGINFO *registration,
                                             const VL_LAYERINFO *layer, char **columns,
                                             int16_t column_count, int32_t kind, int32_t size,
                                             char **out)
{
  if (kind < IMV_TRIGGER_INSERT || kind > IMV_TRIGGER_UPDATE)
    return -66;
  ImvNames names;
  if (int32_t status = db_imv_names(instance, registration, layer, columns, column_count, &names);
      status != 0) {
    return status;
  }
  ImvTextBuilder text(size, out);
  Trigger trigger{registration, names, columns, column_count, text};
  if (kind == IMV_TRIGGER_INSERT)
    trigger.insert_trigger();
  else if (kind == IMV_TRIGGER_DELETE)
    trigger.delete_trigger();
  else
    trigger.update_trigger();
  text.hand_over();
  return text.status();
}
