// LOB locators: a LOB value named by its table, column and row id, so that
// each read or write is one bounded statement on that row. A locator that
// a query without FOR UPDATE selected holds the value as read and cannot
// write.
#pragma once

#include <libpq-fe.h>

#include <memory>
#include <string>
#include <string_view>

#include "client/connection.h"
#include "client/handles.h"

struct OCILobLocator {
  vlmoci::HandleHeader header{OCI_DTYPE_LOB};
  bool initialized = false;
  bool binary = true;  // BLOB: offsets and amounts in bytes; else characters

  // Where the value lives: a row that the transaction has locked ...
  bool on_row = false;
  Oid table = 0;
  int column = 0;
  std::string row_id;
  std::string qualified_table;  // quoted names, read once from the catalogue
  std::string quoted_column;
  // ... or the value itself (bytes, or UTF-8 characters): a view into the
  // query result that holds it, kept alive by the locator, or its own copy
  // where the result holds another form (escaped bytea text).
  std::shared_ptr<const PGresult> source;
  std::string_view source_value;
  std::string own_value;
  std::string_view value() const { return source ? source_value : std::string_view(own_value); }

  // A read in pieces: the next offset and the offset after the last unit.
  bool reading = false;
  ub4 read_next = 0;
  ub4 read_end = 0;
  // A write in pieces: the offset of the next piece, and the bytes of a
  // character the last piece ended inside.
  bool writing = false;
  ub4 write_next = 0;
  std::string partial;
};

namespace vlmoci {

// Makes the locator name column `field` of row `row` of a query result:
// its row when the result carries the row id of the column's table (a
// query with FOR UPDATE), else the value itself, read in place from the
// result, which the locator keeps.
void point_locator(OCILobLocator& locator, const std::shared_ptr<PGresult>& result, int row,
                   int field);

// A locator bound as a value: an empty one (OCI_ATTR_LOBEMPTY) inserts an
// empty LOB, one that holds a value inserts that value.
OraError bound_locator_value(const HostBuffer& buffer, ub4 row, bool& binary, std::string& value);

// Length in bytes (BLOB) or characters.
OraError lob_length(Connection& c, OCILobLocator& l, ub4& length);

// `amount` units from `offset` (from 1); fewer at the end of the value.
// Bytes, or UTF-8 characters.
OraError lob_read(Connection& c, OCILobLocator& l, ub4 offset, ub4 amount, std::string& out);

// Writes `data` at `offset`; a gap after the end is filled with zero bytes
// (BLOB) or spaces. Characters come as UTF-8.
OraError lob_write(Connection& c, OCILobLocator& l, ub4 offset, const std::string& data);

OraError lob_append(Connection& c, OCILobLocator& l, const std::string& data);

// Cuts the value to `length` units; a longer length is an error.
OraError lob_trim(Connection& c, OCILobLocator& l, ub4 length);

}  // namespace vlmoci
