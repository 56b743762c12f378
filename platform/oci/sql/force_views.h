// CREATE [OR REPLACE] FORCE VIEW: a view over objects that are not there
// yet is made invalid (compat/93_force_views.sql) and compiles once they
// come.
#pragma once

#include <string>
#include <vector>

#include "sql/token.h"

namespace vlmoci::sql
{

// The translated CREATE VIEW statement (or its replace_view call) as
// "CALL oracompat.create_force_view(...)": the view's relation, whether it
// replaces one, the statement, the translated query and the view's column
// names (catalogue names; none: the query's).
void force_view_through_call(Tokens &tokens, const std::string &relation, bool replaces,
                             const std::string &query, const std::vector<std::string> &columns);

} // namespace vlmoci::sql
