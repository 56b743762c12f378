// The text of stored code as written, kept for USER_SOURCE and ALL_SOURCE.
#pragma once

#include <string>
#include <string_view>

#include "sql/token.h"

namespace vlmoci::plsql
{

// For CREATE [OR REPLACE] PACKAGE [BODY], PROCEDURE, FUNCTION, TRIGGER or TYPE:
// the statement that keeps the text `text` (which the tokens were read
// from) from the object's kind on, once the object is made (a trailing
// line holding only "/" left out); else empty.
std::string keep_source_statement(const sql::Tokens &tokens, std::string_view text);

} // namespace vlmoci::plsql
