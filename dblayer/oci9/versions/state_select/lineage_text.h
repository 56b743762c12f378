// Shared writing of the lineage texts: each text is a growable SQLstring of
// lines (one line per list of pieces; VLMPRETTYSQL ends each with a
// newline) handed to the caller as a heap block.
#pragma once

#include <stdint.h>

#include <initializer_list>

#include "core/instance/sl_conditions.h"
#include "core/sql_string.h"
#include "vlm_dbinstance.h"

using DbTextLine = std::initializer_list<const char *>;

// A number in decimal.
struct DbDecimal {
  explicit DbDecimal(int32_t value);
  const char *c_str() const
  {
    return text;
  }
  char text[12];
};

// Appends the pieces and ends the line: 0, -250, -12.
int32_t db_text_line(SQLstring *sql, DbTextLine pieces);

// The lines as a new text in *out (null after a failure): 0 or -12.
int32_t db_lineage_text(std::initializer_list<DbTextLine> lines, char **out);

// Empties the connection's condition `which`, writes the pieces as its one
// line and keeps the values they were written with: 0, -12.
int32_t db_sl_condition_write(DB_INSTANCE *instance, SlCondition which,
                              const SlConditionValues &values, DbTextLine pieces);
