// DDL that drops or changes a table or view while views select from it:
// those views are set aside just before the statement and made again after
// it by the compatibility schema (compat/86_dependent_views.sql); a view
// that no longer compiles stays invalid until later DDL lets it compile.
#pragma once

#include <cstddef>
#include <string>

#include "sql/token.h"

namespace vlmoci::sql
{

// The relation named after tokens[keyword] ("TABLE t", "VIEW s.v",
// "RENAME t") as PostgreSQL reads it; empty when no name stands there.
std::string relation_named_after(const Tokens &tokens, std::size_t keyword);

// The table of "ALTER TABLE t MODIFY | DROP [COLUMN] | RENAME ..." (the
// forms that change or drop columns, or rename the table), else empty.
std::string table_with_changed_columns(const Tokens &tokens, std::size_t table_word);

// Puts "CALL oracompat.set_aside_dependent_views('relation');" before the
// statement; nothing when `relation` is empty.
void set_aside_dependent_views_first(Tokens &tokens, const std::string &relation);

// CREATE OR REPLACE VIEW as "CALL oracompat.replace_view('relation',
// $$statement$$)": an invalid view of that name goes first, and a view whose
// columns the new query does not keep is made anew (PostgreSQL replaces a
// view only when its columns stay).
void replace_view_through_call(Tokens &tokens, const std::string &relation);

// "ALTER VIEW name COMPILE" as the call that makes an invalid view again
// (ORA-04063 when it does not compile); other ALTER VIEW forms stay as
// written. Returns an Oracle error or 0.
int compile_view(Tokens &tokens, std::size_t view_word);

} // namespace vlmoci::sql
