// PL/SQL LOB variables hold values, not locators. A variable filled by
// "SELECT column INTO v FROM table ... FOR UPDATE" gets a companion
// variable naming that row ("table", "column" and the row id, one a line):
// a DBMS_LOB call that writes v then writes v's value back to the row,
// and any other assignment of v lets go of the row.
#pragma once

#include <set>
#include <string>

#include "sql/token.h"

namespace vlmoci::plsql
{

// The companion of a LOB variable (upper case name).
std::string lob_row_variable(const std::string &variable);

// Whether [from, to) is the type CLOB, NCLOB or BLOB.
bool is_lob_type(const sql::Tokens &tokens, std::size_t from, std::size_t to);

// For "SELECT items INTO vars FROM table [alias] ... FOR UPDATE ..." (as
// written) whose INTO list names variables of `lob_variables` (upper case)
// for plain columns: adds the row id to the items and each companion to
// the INTO list, and returns the statements that make each companion name
// its table, column and row. Empty, the statement unchanged, otherwise.
std::string locate_lob_rows(sql::Tokens &statement, const std::set<std::string> &lob_variables);

// The variable of `lob_variables` that the DBMS_LOB call in [from, end)
// writes through its first argument (APPEND, COPY, ERASE, TRIM, WRITE,
// WRITEAPPEND); empty for other statements.
std::string written_lob(const sql::Tokens &tokens, std::size_t from, std::size_t end,
                        const std::set<std::string> &lob_variables);

// The statement that writes variable's value to the row its companion names.
std::string lob_write_back(const std::string &variable);

// Statements letting go of the rows of the variables of `lob_variables`
// that the statement in [from, end) may assign other than by a DBMS_LOB
// write: "v := ...", an INTO list, an argument of a call, CREATETEMPORARY
// and FREETEMPORARY.
std::string lob_row_resets(const sql::Tokens &tokens, std::size_t from, std::size_t end,
                           const std::set<std::string> &lob_variables);

} // namespace vlmoci::plsql
