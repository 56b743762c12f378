// Keyword rows as a fetch hands them over, for tests of the readers that
// take them.
#pragma once

#include <string>
#include <vector>

#include "dbtune/dbtune_rows.h"

namespace vlmdb::test
{

struct Row {
  std::string keyword, parameter, value;
};

// The rows as a fetch hands them over.
class Rows
{
public:
  explicit Rows(std::vector<Row> rows) : rows_(std::move(rows))
  {
    for (Row &row : rows_) {
      keywords_.push_back(row.keyword.data());
      parameters_.push_back(row.parameter.data());
      values_.push_back(row.value.data());
    }
    list_ = {keywords_.data(), parameters_.data(), values_.data(),
             static_cast<int32_t>(rows_.size())};
  }
  const DB_DBTUNE_ROW_LIST *get() const
  {
    return &list_;
  }

private:
  std::vector<Row> rows_;
  std::vector<char *> keywords_, parameters_, values_;
  DB_DBTUNE_ROW_LIST list_{};
};

} // namespace vlmdb::test
