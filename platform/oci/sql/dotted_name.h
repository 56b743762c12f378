// A dotted name (schema.name, or name alone) read from tokens.
#pragma once

#include <cstddef>
#include <string>

#include "sql/token.h"

namespace vlmoci::sql
{

// The dotted name whose first part is the first code token after `from`,
// as PostgreSQL text; empty when no name stands there.
std::string dotted_name_after(const Tokens &tokens, std::size_t from);

} // namespace vlmoci::sql
