// The select list of a versioned update described as the adds table holds
// it, typed by the table's registered columns.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/stream/stream.h"
#include "rows/state_updates/execution/update_execution.h"
#include "rows/state_updates/tests/database/update_state_fixture.h"

namespace vlmdb::test
{
namespace
{

std::vector<VL_COLUMNINFO> registered;

int32_t registered_list(void *, const char *, void **list, int16_t *count)
{
  *list = registered.data();
  *count = static_cast<int16_t>(registered.size());
  return 0;
}

void keep_list(int16_t, void *) {}

VL_COLUMNINFO column_info(const char *name, int32_t type, int32_t size)
{
  VL_COLUMNINFO info{};
  std::strcpy(info.column_name, name);
  info.vlm_type = type;
  info.size = size;
  return info;
}

TEST_F(UpdateState, RegisteredColumnsTypeTheSelectListExceptSpecialOnes)
{
  registered = {column_info("AREA", VL_INT16_TYPE, 2), column_info("NAME", VL_SHAPE_TYPE, 4)};
  c->init.registered_column_get_list = registered_list;
  c->init.registered_column_free_list = keep_list;
  const char *names[] = {"OBJECTID", "NAME", "AREA", "VLM_STATE_ID"};
  VL_COLUMN_DEF *columns = nullptr;
  int32_t *sizes = nullptr, *types = nullptr;
  ASSERT_EQ(
      db_describe_state_select_list(stream, "PARCELS", "A7", 4, names, &columns, &sizes, &types), 0)
      << c.log.text();
  c->init.registered_column_get_list = nullptr;
  EXPECT_EQ(columns[1].vlm_type, VL_STRING_TYPE); // a shape in the registry is left alone
  EXPECT_EQ(columns[1].size, 20);
  EXPECT_EQ(columns[2].vlm_type, VL_INT16_TYPE);
  EXPECT_EQ(sizes[2], 2);
  std::free(columns);
  std::free(sizes);
  std::free(types);

  const char *missing[] = {"NO_SUCH_COLUMN"};
  EXPECT_EQ(
      db_describe_state_select_list(stream, "PARCELS", "A7", 1, missing, &columns, &sizes, &types),
      -38);
  EXPECT_EQ(columns, nullptr);
}

} // namespace
} // namespace vlmdb::test
