// Stored PL/SQL as PostgreSQL objects.
//
// A package NAME (of any owner) is the schema NAME: its constants are
// functions NAME.c() marked with the comment 'package constant', its
// record types composite types, its index-by tables array domains, its
// REF CURSOR types refcursor domains, and the procedures and functions of
// its body routines of that schema. A standalone procedure or function is
// a routine of the owner's schema. A trigger is a trigger function of the
// trigger's name (in the table's schema) plus the trigger.
//
// Handled: CREATE [OR REPLACE] PACKAGE, PACKAGE BODY, PROCEDURE, FUNCTION
// and TRIGGER; DROP PACKAGE [BODY] and DROP TRIGGER; ALTER PACKAGE,
// PROCEDURE or FUNCTION ... COMPILE (checks that it exists); GRANT EXECUTE
// ON a package or routine.
#pragma once

#include <string>

#include "plsql/block.h"
#include "sql/token.h"

namespace vlmoci::plsql {

// False when the statement is none of the above. Otherwise `error` is 0
// and `out` holds the PostgreSQL statements (";"-separated), or `error` is
// the Oracle error.
bool translate_stored_code(const sql::Tokens& tokens, std::string& out, int& error);

// The index of the ";" ending the PROCEDURE or FUNCTION definition at
// `from` ("END [name];" closing its body, past the subprograms it
// declares), or tokens.size().
std::size_t subprogram_end(const sql::Tokens& tokens, std::size_t from);

// The routine a nested subprogram is made as: names as in the catalogue,
// no schema for the current one.
struct NestedRoutine {
  std::string schema;
  std::string name;
};

// A subprogram defined in a declaration section, "PROCEDURE|FUNCTION name
// ... IS|AS ... END [name];" over [from, to] (`to` its ";"), made as
// `routine`. Routines it declares itself come first in `out`. Returns 0 or
// an Oracle error.
int translate_nested_subprogram(const sql::Tokens& tokens, std::size_t from, std::size_t to,
                                const NestedRoutine& routine, const BlockContext& outer, std::string& out);

}  // namespace vlmoci::plsql
