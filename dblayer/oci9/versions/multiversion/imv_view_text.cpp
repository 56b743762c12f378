// The view of a multiversioned table in the connection's current state:
// base rows no state of the current lineage deleted, and the adds rows of
// the lineage not deleted within it.
//
// The lineage is one uncorrelated subquery over the lineage tables, the
// current state read once in it, rather than a package call per row. The
// base rows' deletes test it as "NOT ... NOT IN", which the database
// evaluates by hashing the lineage once whatever its statistics say (a
// plain IN becomes a join that a stale row estimate turns into a scan of
// the lineage per deletes row); on the adds side IN keeps the join small,
// so the deletes are reached by their key. A base row without deletes is
// told by the missing join key, so that the outer join runs as an anti-join.
#include "core/instance.h"
#include "versions/multiversion/imv_names.h"
#include "versions/multiversion/imv_text.h"
#include "versions/multiversion/imv_text_builder.h"
#include "versions/state_select/state_select_pieces.h"

namespace
{

void select_list(DB_INSTANCE *instance, char **columns, int16_t column_count, const char *alias,
                 ImvTextBuilder *text)
{
  StateFilterTable entry{};
  entry.columns = columns;
  entry.column_count = column_count;
  text->append("SELECT ");
  if (text->status() == 0)
    text->fail(db_state_select_column_list(instance, nullptr, entry, alias, nullptr, text->sql()));
  // The list ends its line; written as one line, a blank ends it.
  if (!text->sql()->multi_line)
    text->append(" ");
}

} // namespace

int32_t db_make_imv_view_create_statement(DB_INSTANCE *instance, const VL_REGINFO *registration,
                                          char **columns, int16_t column_count, int32_t size,
                                          char **out)
{
  ImvNames n;
  if (int32_t status = db_imv_names(instance, registration, nullptr, columns, column_count, &n);
      status != 0) {
    return status;
  }
  const std::string lineage =
      "(SELECT l.lineage_id FROM VLM.state_lineages l,VLM.states s "
      "WHERE s.state_id = (SELECT vlm.version_util.current_state () FROM DUAL) AND "
      "l.lineage_name = s.lineage_name AND l.lineage_id <= s.state_id)";
  ImvTextBuilder text(size, out);
  text.line({"CREATE OR REPLACE VIEW ", n.view, " AS "});
  select_list(instance, columns, column_count, "b", &text);
  text.line({"FROM ", n.business, " b,"});
  text.line({"(SELECT ", "VLM_DELETES_ROW_ID", ",VLM_STATE_ID", " "});
  text.line({"FROM ", n.deletes, " "});
  text.line({"WHERE ", "VLM_STATE_ID", " = 0 AND "});
  text.line({"NOT ", "DELETED_AT", " NOT IN ", lineage, ") d "});
  text.line({"WHERE b.", n.row_id, " = d.", "VLM_DELETES_ROW_ID", "(+) AND "});
  text.line({"d.", "VLM_DELETES_ROW_ID", " IS NULL "});
  text.line({"UNION ALL "});
  select_list(instance, columns, column_count, "a", &text);
  text.line({"FROM ", n.adds, " a,"});
  text.line({"(SELECT ", "VLM_DELETES_ROW_ID", ",VLM_STATE_ID", " "});
  text.line({"FROM ", n.deletes, " "});
  text.line({"WHERE ", "DELETED_AT", " IN ", lineage, ") d "});
  text.line({"WHERE a.", n.row_id, " = d.", "VLM_DELETES_ROW_ID", "(+) AND "});
  text.line({"a.", "VLM_STATE_ID", " = d.", "VLM_STATE_ID", "(+) AND "});
  text.line({"a.", "VLM_STATE_ID", " IN ", lineage, " AND "});
  text.line({"d.", "VLM_STATE_ID", " IS NULL "});
  if (text.status() == 0)
    text.hand_over();
  return text.status();
}
