// Names as the layer shows them: PostgreSQL keeps unquoted identifiers in
// lower case, Oracle in upper case, and a quoted Oracle name is kept with
// the case of its letters swapped (sql::catalogue_case).
#pragma once

#include <string>
#include <string_view>

namespace vlmoci
{

// The Oracle name of a catalogue name: its letters with their case swapped
// ("states" is STATES, "LOWER" the quoted name "lower").
std::string oracle_name(std::string_view postgres_name);

// The PostgreSQL name of an Oracle login or object name as written: a
// quoted name ("Name") without the quotes and with its case swapped, an
// unquoted one folded to lower case (Oracle folds it to upper case).
std::string postgres_name(std::string_view oracle_name);

// The password a login checks: Oracle folds an unquoted password to upper
// case; a quoted one ("Secret") keeps its case without the quotes.
std::string oracle_password(std::string_view password);

} // namespace vlmoci
