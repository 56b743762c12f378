// Qualified names inside the client: the builder under rules already
// known, and the form of a table name a worker of major release 3 or
// below takes.
#ifndef VLM_SCHEMA_QUALIFIED_NAMES_H
#define VLM_SCHEMA_QUALIFIED_NAMES_H

#include "vlm_connection.h"
#include "vlm_error.h"

#include <string>

namespace qualified_names
{

// The qualified table name (column NULL or empty) or column name from the
// parts, trimmed, by the connection's rules: 0, or -1 while the rules are
// not known.
VL_ERROR_CODE build(const VL_CONNECTION &connection, const char *database, const char *owner,
                    const char *table, const char *column, std::string &name);

// The name without its database part, which such a worker does not take;
// the whole name when the client has no rules for its DBMS.
std::string reduced_for_oldest_protocol(VL_CONNECTION *connection, const char *table);

} // namespace qualified_names

#endif
