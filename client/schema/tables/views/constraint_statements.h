// The statements of the constraint requests, composed only from names
// that are plain identifiers, so that no name can add SQL of its own.
#ifndef VLM_SCHEMA_TABLES_VIEWS_CONSTRAINT_STATEMENTS_H
#define VLM_SCHEMA_TABLES_VIEWS_CONSTRAINT_STATEMENTS_H

#include "vlm_error.h"

#include <cstdint>
#include <string>

namespace constraint_statements
{

enum class Kind { primary_key, unique };

// Letters, digits, '_', '$' and '#', beginning with a letter or '_', of 1
// to `longest` characters.
bool identifier(const char *name, size_t longest);
// A table name: one to three identifiers joined by '.'.
bool table_identifier(const char *table);

// The non-empty names joined with ","; -66 when none is left or one is
// not an identifier of at most 31 characters.
VL_ERROR_CODE column_list(int16_t count, const char *const *columns, std::string *list);

// The statement that adds the constraint: the storage clause (one
// statement's clause, without ';') only for an Oracle worker (DBMS id 1),
// the constraint name after the column list for DBMS id 2.
std::string add_statement(Kind kind, int32_t dbms, const std::string &table,
                          const std::string &constraint, const std::string &columns,
                          const std::string &storage);
std::string drop_statement(const std::string &table, const std::string &constraint);

// Whether a storage clause may stand in a statement.
bool storage_clause_ok(const std::string &clause);

} // namespace constraint_statements

#endif
