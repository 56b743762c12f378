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

#include "sql/token.h"

namespace vlmoci::plsql {

// False when the statement is none of the above. Otherwise `error` is 0
// and `out` holds the PostgreSQL statements (";"-separated), or `error` is
// the Oracle error.
bool translate_stored_code(const sql::Tokens& tokens, std::string& out, int& error);

}  // namespace vlmoci::plsql
