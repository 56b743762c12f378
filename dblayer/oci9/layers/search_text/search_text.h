// What the clauses of a search statement share: the names they write and
// the facts about the layer's table, read once from the stream.
#pragma once

#include <stdint.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/sql_string.h"

struct DB_STREAM;

struct SearchNames {
  std::string column;          // the spatial column: the feature table's alias
  std::string feature_table;   // owner.F<id>
  std::string index_table;     // owner.S<id>
  std::string layer_table;     // owner.table
  std::string layer_alias;     // the query's alias for it; "" for none
  std::string layer_qualifier; // the alias, else owner.table
  std::string layer_name;      // the alias, else the table's name
  std::string layer_from;      // owner.table and the alias, as a FROM item
  int32_t index_id = 0;        // the id in the index names: a view layer's base layer
  bool versioned = false;      // the layer's table is read through a version state
  std::string version_alias;   // that read's alias, else the query's alias, else the table name
};

SearchNames db_search_names(const DB_STREAM *stream);

// "S<n>_IX1", "F<n>_UK1" and "A<n>_IX1".
std::string db_search_index_name(const char *format, int32_t id);

// The caller's by-clause as a search statement ends with it (a versioned
// read's with the table names made the aliases of its views); "" for none.
std::string db_search_by_clause(const DB_STREAM *stream);

// True when a search statement over an unversioned table joins that table
// beside the index rows (plans 3 and 6, which read no attribute): to order
// the candidates by the caller's by-clause, or to keep a view layer's rows.
bool db_search_joins_layer_table(const DB_STREAM *stream);

// True when a filter's search method asks for the candidates in cell
// order (method 1, the envelope by grid).
bool db_search_in_grid_order(const DB_STREAM *stream);

// A by-clause for a statement that reads the feature table (aliased by the
// spatial column) without the layer's table: the spatial column, bare or
// qualified with the table (and owner), becomes "<column>.fid", matched
// without regard to case; literals and quoted names stay as they are.
std::string db_by_clause_with_feature_id(const std::string &by, const std::string &owner,
                                         const std::string &table, const std::string &column);

// True for the kinds whose shapes have a grid index.
bool db_is_grid_kind(int32_t kind);
// True for the kinds whose shapes are Oracle Spatial objects.
bool db_is_sdo_kind(int32_t kind);

// Appends pieces to a search text; after a failed append the rest are
// skipped and the failure stays.
class SearchSql
{
public:
  explicit SearchSql(SQLstring *sql) : sql_(sql) {}
  SearchSql &add(std::initializer_list<std::string_view> pieces);
  // The pieces and a line end.
  SearchSql &line(std::initializer_list<std::string_view> pieces);
  int32_t status() const
  {
    return status_;
  }

private:
  SQLstring *sql_;
  int32_t status_ = 0;
};
