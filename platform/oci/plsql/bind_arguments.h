// Binds a block hands whole to routines as arguments ("p(:a, x => :b)"),
// so that the call layer can send them as the parameters' types: Oracle
// converts a character bind to a NUMBER parameter and lets it receive a
// VARCHAR2 OUT parameter, where PostgreSQL resolves a call by its
// arguments' types.
#pragma once

#include <string>
#include <vector>

#include "sql/token.h"
#include "sql/translate.h"

namespace vlmoci::plsql
{

// Every use of each bind that is only ever a whole argument of a call
// (binds used anywhere else are left out).
std::vector<sql::BindArgument> bind_arguments(const sql::Tokens &tokens);

} // namespace vlmoci::plsql
