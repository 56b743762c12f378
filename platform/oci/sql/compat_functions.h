// Oracle functions that the compatibility schema holds under their own
// names, for SQL statements and PL/SQL expressions alike.
#pragma once

#include <cstddef>
#include <string>

#include "sql/token.h"

namespace vlmoci::sql
{

// The function to call for the word `t` called with `arguments`
// arguments ("oracompat.bitand"), or "" when PostgreSQL's own or another
// rewrite serves it.
std::string compat_function(const Token &t, std::size_t arguments);

} // namespace vlmoci::sql
