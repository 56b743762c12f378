// Names as the layer shows them: PostgreSQL keeps unquoted identifiers in
// lower case, Oracle in upper case.
#pragma once

#include <string>
#include <string_view>

namespace vlmoci {

// An entirely lower-case name in upper case; any other name unchanged.
std::string oracle_name(std::string_view postgres_name);

// The PostgreSQL name of an Oracle login or object name: a quoted name
// ("Name") keeps its case without the quotes, an unquoted one is folded to
// lower case (Oracle folds it to upper case; PostgreSQL's unquoted form of
// that is lower case).
std::string postgres_name(std::string_view oracle_name);

// The password a login checks: Oracle folds an unquoted password to upper
// case; a quoted one ("Secret") keeps its case without the quotes.
std::string oracle_password(std::string_view password);

}  // namespace vlmoci
