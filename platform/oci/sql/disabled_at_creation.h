// Constraints declared DISABLE where they are made (CREATE TABLE, ALTER
// TABLE ... ADD): each is taken out of the statement and made after it by
// oracompat.add_disabled_constraint, which switches it off at once.
#pragma once

#include <string>
#include <vector>

#include "sql/token.h"

namespace vlmoci::sql
{

// Takes the constraints marked DISABLE out of `element`: a constraint
// element of a table, or, with `column` given, the part of a column
// definition after its type (in-line constraints then name that column).
// For each, `calls` receives the statement that adds it switched off to
// `table` (PostgreSQL text); an in-line NOT NULL DISABLE only goes (the
// column takes NULLs). Unnamed ones get a system-style name from `seed`
// (the statement's text) and their place. Returns whether any went.
bool take_disabled_constraints(Tokens &element, const Token *column, const std::string &table,
                               const std::string &seed, std::vector<Tokens> &calls);

} // namespace vlmoci::sql
