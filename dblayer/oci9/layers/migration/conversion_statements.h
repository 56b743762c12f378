// Statements the binary conversions share: one-shot DDL and DML that
// record their failure, and the rows-counted commits.
#pragma once

#include <stdint.h>

#include <string>

#include "vlm_dbinstance.h"

namespace conversion
{

// Runs the statement once; 0, or -51 with the Oracle error recorded and
// its number in *ora when given.
int32_t run(DB_INSTANCE *instance, const std::string &sql, int32_t *ora = nullptr);
// 0, or -51 with the commit's error recorded.
int32_t commit(DB_INSTANCE *instance);

// Commits once `interval` rows have been added since the last commit
// (never for an interval below 1).
class IntervalCommit
{
public:
  IntervalCommit(DB_INSTANCE *instance, int32_t interval) : instance_(instance), interval_(interval)
  {
  }
  int32_t add(int64_t rows)
  {
    pending_ += rows;
    if (interval_ < 1 || pending_ < interval_)
      return 0;
    pending_ = 0;
    return commit(instance_);
  }

private:
  DB_INSTANCE *instance_;
  int32_t interval_;
  int64_t pending_ = 0;
};

// "OWNER.NAME", or NAME without an owner.
std::string qualified(const char *owner, const std::string &name);

} // namespace conversion
