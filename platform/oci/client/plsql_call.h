// Running PL/SQL blocks. Each distinct block (its translation and the
// types of its binds) becomes a temporary PL/pgSQL function of the
// connection, made on first use and then only called; its result row
// gives the binds back. A block runs in the caller's transaction and a
// failure undoes only the block; an autonomous block runs on the
// connection's second session and commits there.
#pragma once

#include <string>

#include "client/handles.h"

namespace vlmoci {

// iterations above 1 run the block once per row of its binds.
sword execute_block(Connection& connection, OCIStmt& statement, OCIError& error, bool commit,
                    ub4 iterations = 1);

// The connection's key of the statement that runs a block's function for
// many rows at once (the one-row call is kept under the function's name).
std::string block_rows_call(const std::string& function);

}  // namespace vlmoci
