// The conditions lock scans accept: "column = value" terms joined by AND.
#include <gtest/gtest.h>

#include "runtime/locks/lock_filter.h"

namespace
{

TEST(LockFilter, OnlyPlainTermsJoinedByAndPass)
{
  const struct {
    const char *filter;
    bool plain;
  } cases[] = {
      {"layer_id = 4", true},
      {"registration_id=-7", true},
      {"OBJECT_ID = 21 AND OBJECT_TYPE = 3 AND APPLICATION_ID = 999", true},
      {"state_id = :state_id", true},
      {"  layer_id = 1  and vlm_id = 2 ", true},
      {"", true}, // a bare WHERE the query refuses itself
      {"layer_id = 4 OR 1 = 1", false},
      {"layer_id = 4; DELETE FROM vlm.layer_locks", false},
      {"layer_id = 4 --", false},
      {"layer_id = '4'", false},
      {"layer_id >= 4", false},
      {"(layer_id = 4)", false},
      {"layer_id = 4 AND", false},
      {"AND layer_id = 4", false},
      {"1 = 1", false},
      {"\"layer_id\" = 4", false},
      {"layer_id = 12345678901", false},
      {"layer_id = :other", false},
      {"layer_id = layer_id", false},
      {" ", false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(db_lock_filter_is_plain(c.filter), c.plain) << "\"" << c.filter << "\"";
}

} // namespace
