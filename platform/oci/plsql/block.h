// PL/SQL anonymous blocks as PL/pgSQL function bodies.
//
// A block becomes the body of a function whose parameters are the block's
// binds, in order of first use, named b1..bn and all INOUT (Oracle lets a
// block read and write every bind). The call layer creates the function
// once per connection and calls it with the bound values; the function's
// result row gives the binds back.
//
// Rewrites: declarations (Oracle types, CURSOR c IS, c%ROWTYPE, REF CURSOR
// and index-by table types, PRAGMA AUTONOMOUS_TRANSACTION); procedure
// calls as CALL; "vlm.package.member" as the package schema's member
// (constants are functions); raise_application_error, SQLCODE and SQLERRM
// through oracompat; cursor attributes, SQL%ROWCOUNT, SQL%FOUND and
// SQL%NOTFOUND (kept in vlm_rowcount after each SQL statement); cursor FOR
// loops over a subquery; EXECUTE IMMEDIATE; FORALL as a FOR loop (its
// SQL%ROWCOUNT the sum of every iteration's); SELECT and FETCH ... BULK
// COLLECT INTO collections; c%ROWCOUNT and c%FOUND in a cursor FOR loop;
// SQLCODE and SQLERRM of a handler reading where the error came from
// (ORA-06502 for a value a variable cannot hold); a NUMBER(p,s) or %TYPE
// variable handed to a bind without its scale's trailing zeros;
// collection elements x(i) as array elements x[i] and x.COUNT, x.FIRST,
// x.LAST, x.EXISTS(i), x.DELETE; index-by tables declared in the block
// as sparse jsonb maps (oracompat.index_*: integer or string keys walked
// in order, NO_DATA_FOUND for a missing key, DELETE of a key or a range,
// x(k).field assigned through a variable of the element type); the SQL passes of the translator on each
// SQL statement; an integer literal divided is numeric, as Oracle divides;
// TO_CHAR, TO_DATE, TO_NUMBER, SUBSTR, INSTR, TRUNC, ROUND and the DATE
// functions are oracompat's, as in SQL, and string functions give NULL for
// an empty result; "pkg.member" naming nothing of the block is called;
// Oracle's exception names and user-defined exceptions (an SQLSTATE of
// their own, or that of the Oracle error PRAGMA EXCEPTION_INIT names);
// FOR ... IN REVERSE with PL/pgSQL's order of bounds; c%ROWCOUNT counted
// per fetch; SQLCODE and SQLERRM outside handlers as success; nested
// tables and VARRAYs as arrays with Oracle's constructors, EXTEND, TRIM,
// LIMIT and checked subscripts, NEXT and PRIOR of collections; cursor
// parameters' defaults filled in; record fields' defaults; a record
// inserted whole; DBMS_OUTPUT.GET_LINE(S) into their OUT arguments;
// EXECUTE IMMEDIATE's USING IN/OUT modes; a value handed to a bind, or a
// NUMBER(p,s) to a character variable, without trailing zeros. Record types declared in a block and subprograms defined in
// declarations are made before the block (Block::types).
// COMMIT and ROLLBACK mark how the transaction ends
// (oracompat.end_transaction): PostgreSQL functions cannot end it, so the
// call layer commits or rolls back when the block returns.
#pragma once

#include <string>
#include <vector>

#include "sql/token.h"

namespace vlmoci::plsql
{

// What a body belongs to: an anonymous block takes binds, a trigger reads
// :new and :old as NEW and OLD, a stored subprogram has neither.
enum class BodyKind { Anonymous, Subprogram, Trigger };

// A variable of a package body: kept per session in the package's state
// table, read through its getter and written through its setter.
struct PackageVariable {
  std::string name;   // upper case
  std::string getter; // "pkg.name"
  std::string setter; // "pkg.vlm_set_name"
};

struct BlockContext {
  BodyKind kind = BodyKind::Anonymous;
  std::vector<std::string> parameters; // subprogram parameters, upper case
  std::string new_row = "NEW";         // trigger row names (REFERENCING)
  std::string old_row = "OLD";
  bool row_trigger = false; // FOR EACH ROW
  std::vector<PackageVariable> package_variables;
  // Where subprograms defined in the declarations are made: routine
  // nested_schema.nested_prefix<name> (catalogue names; no schema: the
  // current one); pg_temp and a prefix named after the block's text when
  // the prefix is empty.
  std::string nested_schema;
  std::string nested_prefix;
  bool definer_rights = false; // nested routines run with the owner's rights
  // The schema nested routines resolve unqualified names in; empty: their
  // owner's.
  std::string names_schema;
};

struct Block {
  std::string body;               // DECLARE ... BEGIN ... END
  std::vector<std::string> binds; // bind name of parameter b<k> at k-1
  bool autonomous = false;
  // Statements making the composite types of the block's record types
  // (session types named after the block's text), run before the function
  // is made.
  std::string types;
};

// The block's translation; returns 0 or an Oracle error (6550 for PL/SQL
// this layer does not support).
int translate_block(const sql::Tokens &tokens, Block &out, const BlockContext &context = {});

// Whether `name` is opened, fetched from or closed in [from, to): then it
// is a cursor variable, declared as refcursor whatever its REF CURSOR type
// is called (PL/pgSQL takes cursor statements on refcursor alone).
bool used_as_cursor(const sql::Tokens &tokens, std::size_t from, std::size_t to,
                    const std::string &name);

// The PostgreSQL type of an Oracle PL/SQL type written in [from, to): a
// built-in type, "x%TYPE", or a package type "vlm.package.type"; an empty
// string when it is none of these.
std::string postgres_type(const sql::Tokens &tokens, std::size_t from, std::size_t to);

} // namespace vlmoci::plsql
