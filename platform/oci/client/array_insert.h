// Array executions of an INSERT of one VALUES row as INSERTs of many VALUES
// rows: the same parameter values and types as one execution per row, but a
// few statements instead of one per row.
#pragma once

#include <vector>

#include "client/handles.h"
#include "client/value_in.h"

namespace vlmoci
{

// Whether an execution of `rows` rows may go in as INSERTs of many rows: an
// INSERT of one VALUES row without RETURNING whose binds hold plain values
// (no pieces, callbacks or LOB locators).
bool inserts_many_rows(const sql::Translation &t, const std::vector<OCIBind *> &inputs, ub4 rows);

struct ManyRowsOutcome {
  enum class Kind {
    Inserted, // `rows` rows inserted
    Undone,   // a statement failed and was undone: run the rows one by one
    Failed,   // `error` is final: the connection is lost, or the commit failed
  };
  Kind kind = Kind::Inserted;
  OraError error;
  bool lost = false;
  ub4 rows = 0;
};

// One round trip: [BEGIN | SAVEPOINT] PREPARE of the row counts the
// statement has not prepared on this connection, EXECUTE of each chunk of
// `values` (one row of parameters each), [RELEASE] [COMMIT].
ManyRowsOutcome insert_many_rows(Connection &c, OCIStmt &s, const sql::Translation &t,
                                 const std::vector<std::vector<ParameterValue>> &values,
                                 const std::vector<Oid> &types, bool commit);

// Gives the statement's INSERTs of many rows back to their connections.
void release_rows_statements(OCIStmt &s);

} // namespace vlmoci
