// Names from a request that go into statements: plain identifiers (a
// letter, then letters, digits, "_", "$" or "#"; at most 30 characters),
// and table names of one or two such parts joined by ".".
#ifndef LOCATION_SSA_TABLE_IDENTIFIERS_H
#define LOCATION_SSA_TABLE_IDENTIFIERS_H

namespace ssa
{

bool is_identifier(const char *name);
bool is_table_name(const char *name);

} // namespace ssa

#endif
