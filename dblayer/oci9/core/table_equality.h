// Comparison of three-part table names that the name parsers split.
#pragma once

#include <stdint.h>

// 1 when owner, table and database name the same table, else 0. Owner and
// table compare exactly (the parsers upper-case them); the databases match
// when both are null or both are given and equal.
int32_t db_are_tables_equal(const char *owner1, const char *table1, const char *database1,
                            const char *owner2, const char *table2, const char *database2);
