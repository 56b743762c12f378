// Running prepared statements on PostgreSQL with Oracle's semantics:
// a failed statement undoes only itself (a savepoint sent in the same
// round trip), DDL commits before and after, array DML keeps the rows
// before a failing one. A query runs as a server-side cursor (holdable
// unless it locks rows, so that fetches go on across commits as Oracle's
// do) and each fetch reads only the rows it asks for.
#pragma once

#include "client/handles.h"

namespace vlmoci {

// The connection of a service context with an open session; null with
// ORA-01012 set on `error` when there is none.
Connection* connection_of(OCISvcCtx* service, OCIError* error);

// Translates and keeps the text; binds, defines and results of an earlier
// text are dropped.
OraError prepare_statement(OCIStmt& statement, std::string_view oracle_sql);

// Gives the statement's server-side prepared statement back to its connection.
void release_server_statement(OCIStmt& statement);

// Gives the statement's open cursor back to its connection; a transaction
// that has only read ends with its last cursor.
void close_cursor(OCIStmt& statement);

// OCIStmtExecute: the result code, with the error set on `error`.
sword execute_statement(Connection& connection, OCIStmt& statement, OCIError& error, ub4 iterations,
                        ub4 mode);

// OCIStmtFetch of the next `rows` rows into the defines. A non-null value
// of a dynamic define answers OCI_NEED_DATA; after the caller names a
// buffer for its next piece, the next call hands it over and goes on.
sword fetch_rows(OCIStmt& statement, OCIError& error, ub4 rows);

// The dynamic define whose value waits for a buffer, or null.
OCIDefine* pending_piece_define(OCIStmt& statement);

// The data-at-execute bind whose next piece the execute waits for, or null.
OCIBind* pending_piece_bind(const OCIStmt& statement);

// Forgets the pieces a data-at-execute bind collected.
void clear_pieces(OCIBind& bind);

// Column `position` (from 1) of the select list after an execute, or null.
OCIParam* select_list_item(Connection* connection, OCIStmt& statement, ub4 position);
ub4 select_list_count(const OCIStmt& statement);

// The statement's bind of a placeholder name (":name", "name", ":1"),
// made on first use; null with `error` set when the text has no such name.
OCIBind* bind_by_name(OCIStmt& statement, std::string_view placeholder, OraError& error);
OCIBind* bind_by_position(OCIStmt& statement, ub4 position, OraError& error);

}  // namespace vlmoci
