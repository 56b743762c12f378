// What the index table builder's files share: their trace label and the
// selection of tables by simple name.
#ifndef KORAGEO_BUILDER_LABEL_H
#define KORAGEO_BUILDER_LABEL_H

#include "korageo_config.h"

#include <string>

namespace korageo
{

inline const char *const kBuilderLabel = "ssa/location/Locators/KORALocator/TableACG/DataBuilder";

// The simple table name of a table variable's Value; empty when it cannot
// be split.
std::string simple_table_of(IDBEnv *environment, const char *qualified);

// A table, column or index name that may stand in DDL as it is: a letter
// or "_", then letters, digits, "_", "$" or "#".
bool is_plain_identifier(const char *name);

// True when `name` is selected by `only` (every name when `only` is empty),
// both compared as simple table names without regard to case.
bool selected_table(IDBEnv *environment, const char *name, const char *only);

} // namespace korageo

#endif
