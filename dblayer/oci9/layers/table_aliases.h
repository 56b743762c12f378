// The aliases of a query's tables. A table of a query may carry its alias
// after a blank ("[owner.]table alias"); the layer query keeps the bare
// names in the stream's copy of the query and the aliases beside them, and
// each statement that names an aliased table writes the alias behind it
// and qualifies its columns with the alias.
#pragma once

#include <stdint.h>

#include <string>

struct DB_STREAM;

// Splits a query table into its name and its alias ("" without one):
// false unless the name is a table name of one to three parts and the
// alias a plain identifier of at most 31 characters, one blank or more
// between them and nothing behind.
bool db_split_query_table(const char *entry, std::string &name, std::string &alias);

// Cuts the alias off each table of the stream's copy of its query and
// keeps it in the stream's layer query: 0, -42 for a table that does not
// split, -12.
int32_t db_take_query_table_aliases(DB_STREAM *stream);

// The alias of the query's table t; "" for none.
std::string db_query_table_alias(const DB_STREAM *stream, int32_t t);

// The alias the query gives the stream's layer's table; "" for none.
std::string db_layer_table_alias(const DB_STREAM *stream);

// How a plain statement names the layer's table and qualifies its
// columns: the query's alias for it, else owner.table.
std::string db_layer_table_qualifier(const DB_STREAM *stream);

// The layer's table as a FROM item: owner.table and the query's alias.
std::string db_layer_table_from_item(const DB_STREAM *stream);

// A column qualified by the alias of one of the query's tables, written
// with that table's owner and name; any other column as given.
std::string db_unaliased_column(const DB_STREAM *stream, const char *column);
