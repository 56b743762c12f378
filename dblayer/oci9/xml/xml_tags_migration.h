// The move of the XML index tags table from its older two-table layout
// (tags in VLM.vlm_xml_tags, their use by indexes in the tags table) to the
// current one.
#pragma once

#include <stdint.h>

#include <initializer_list>
#include <string>

#include "vlm_dbinstance.h"

// create_format is the current CREATE TABLE of the tags table with its
// five arguments (%s table, %d description size, %s key index clause, %s
// indexes table, %s table clause); null clauses take the built-in ones.
// 0, or the Oracle number of the failing step (logged as debug lines).
int32_t db_migrate_xml_tags(DB_INSTANCE *instance, const char *create_format,
                            const char *index_clause, const char *table_clause);

// The format with its "%s" and "%d" markers replaced by the arguments in
// order ("%%" gives "%"); markers beyond the arguments stay empty.
std::string db_fill_sql_format(const char *format, std::initializer_list<std::string> arguments);
