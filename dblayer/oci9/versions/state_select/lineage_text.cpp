#include "versions/state_select/lineage_text.h"

#include <cstdio>
#include <cstdlib>

#include "core/instance.h"

DbDecimal::DbDecimal(int32_t value)
{
  std::snprintf(text, sizeof text, "%d", value);
}

int32_t db_text_line(SQLstring *sql, DbTextLine pieces)
{
  for (const char *piece : pieces) {
    if (int32_t status = db_SQLstring_concat(sql, piece); status != 0)
      return status;
  }
  return db_SQLstring_eol(sql);
}

int32_t db_lineage_text(std::initializer_list<DbTextLine> lines, char **out)
{
  *out = nullptr;
  SQLstring text = db_SQLstring_growable();
  for (DbTextLine line : lines) {
    if (int32_t status = db_text_line(&text, line); status != 0) {
      std::free(text.text);
      return status;
    }
  }
  *out = text.text;
  return 0;
}

int32_t db_sl_condition_write(DB_INSTANCE *instance, SlCondition which,
                              const SlConditionValues &values, DbTextLine pieces)
{
  SQLstring *condition = &instance->sql_strings.texts[which];
  if (condition->text) {
    condition->text[0] = '\0';
    condition->length = 0;
  }
  const int32_t status = db_text_line(condition, pieces);
  if (status == 0)
    instance->sl_values[which] = values;
  return status;
}
