// Oracle statements that PL/SQL runs with EXECUTE IMMEDIATE, as texts for
// PL/pgSQL's EXECUTE.
//
// A text written out as a literal is translated with its block; a text
// built at run time goes through the server function
// oracompat.dynamic_sql (platform/oci/server), which translates it the
// same way when the statement runs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sql/translate.h"

namespace vlmoci::plsql
{

// The PostgreSQL text running `oracle_sql`: an SQL statement as
// sql::translate gives it ($k is the k-th placeholder, so USING values go
// by position, a name used twice taking two); COMMIT and ROLLBACK [WORK] as the marks that end the
// caller's transaction when its block returns, and DDL followed by the mark
// of a commit (Oracle commits around DDL); a PL/SQL block as a DO block. A
// block that takes binds or declares PRAGMA AUTONOMOUS_TRANSACTION is
// ORA-03001 (PL/pgSQL's EXECUTE cannot hand binds back or give it a
// transaction of its own); an empty text is kNullDynamicStatement. Returns
// the error (code 0 on success).
sql::TranslationError dynamic_statement(std::string_view oracle_sql, std::string &out);

// The error of a NULL or empty text.
inline constexpr int32_t kNullDynamicStatementCode = 6535;
inline constexpr char kNullDynamicStatement[] =
    "ORA-06535: statement string in EXECUTE IMMEDIATE is NULL or 0 length";

} // namespace vlmoci::plsql
