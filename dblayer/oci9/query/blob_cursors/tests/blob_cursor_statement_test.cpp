// The statements of blob cursors.
#include <gtest/gtest.h>

#include "query/blob_cursors/blob_cursors.h"

namespace
{

TEST(BlobCursorStatement, PlainAndVersionedTables)
{
  BlobCursor plain;
  plain.column_name = "col";
  plain.owner = "O";
  plain.table = "T";
  EXPECT_EQ(db_blob_cursor_statement(plain), "SELECT col  FROM O.T WHERE  O.T.rowid = :rowid0");
  plain.owner.clear();
  EXPECT_EQ(db_blob_cursor_statement(plain), "SELECT col  FROM T WHERE  T.rowid = :rowid0");

  BlobCursor versioned = plain;
  versioned.owner = "O";
  versioned.versioned = 1;
  versioned.rowid_column = "OBJECTID";
  versioned.adds_table = "O.A12";
  EXPECT_EQ(db_blob_cursor_statement(versioned),
            "SELECT col  FROM O.T WHERE  O.T.OBJECTID = :rowid0 UNION ALL SELECT col  FROM O.A12 "
            "WHERE  O.A12.OBJECTID = :rowid0 AND O.A12.VLM_STATE_ID = :state_id0");
}

} // namespace
