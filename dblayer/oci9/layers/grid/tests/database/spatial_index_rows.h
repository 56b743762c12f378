// The rows of the test layer's spatial index table S7, read in the
// instance's transaction.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/db_sda.h"
#include "layers/grid/grid_cells.h"

// The rows ordered by feature id and cell.
inline std::vector<DB_SPIX_ROW> spatial_index_rows(DB_INSTANCE *instance)
{
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = 7;
  std::vector<DB_SPIX_ROW> rows;
  int64_t v[7] = {};
  EXPECT_EQ(db_sda_prepare_stmt(&sda, "SELECT sp_fid, gx, gy, eminx, eminy, emaxx, emaxy FROM "
                                      "S7 ORDER BY sp_fid, gx, gy"),
            0);
  for (int32_t k = 0; k < 7; ++k)
    db_sda_define_by_pos(&sda, k + 1, &v[k], sizeof v[k], SQLT_INT, nullptr, nullptr, nullptr);
  for (int32_t r = db_sda_execute_and_fetch(&sda, 1); r == 0; r = db_sda_fetch(&sda, 1))
    rows.push_back({v[0], v[1], v[2], v[3], v[4], v[5], v[6]});
  db_sda_free(&sda);
  return rows;
}
