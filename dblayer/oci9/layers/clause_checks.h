// Checks of the client's names and clause before they enter the text of a
// layer query.
#pragma once

#include <stdint.h>

#include "vlm_reginfo.h"

struct DB_INSTANCE;

// True for a table name of one to three parts ([database.][owner.]table),
// each a plain identifier or a double-quoted name without quotes inside.
bool db_is_query_table_name(const char *name);
// True for a select-list column: "*", a name of one to four such parts
// whose last may be "*", either inside one call "FUNCTION(...)", or a
// whole-number constant.
bool db_is_query_column_name(const char *name);
// The user's clause without its leading blanks and tabs and a leading
// "where " (any case); "" for null or a clause of blanks only.
const char *db_user_clause_body(const char *clause);
// 0 when the user's clause is one clause: quotes closed, parentheses
// balanced and never closed before they open, and no ";", "--" or "/*"
// outside quoted text. Else -42.
int32_t db_check_user_clause(const char *clause);

// The registration of a query's table, named "OWNER.TABLE" with the
// default owner for an unqualified name. As db_registration_get_by_name.
int32_t db_registration_of_table(DB_INSTANCE *instance, const char *table,
                                 const char *default_owner, VL_REGINFO *registration);
