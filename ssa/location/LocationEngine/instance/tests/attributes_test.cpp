// Instance attributes, plain and owned lists.
#include "instance_fixture.h"

#include <cstdlib>
#include <cstring>

namespace
{

using Attributes = EngineInstance;

TEST_F(Attributes, PlainValuesBelongToTheCaller)
{
  void *value = &value;
  EXPECT_EQ(LE_get_instance_attr(instance, &LE_ENV_CONNECTION, &value), -1);
  EXPECT_EQ(value, nullptr);
  int first = 1;
  int second = 2;
  ASSERT_EQ(LE_set_instance_attr(instance, &LE_ENV_CONNECTION, &first), 0);
  ASSERT_EQ(LE_set_instance_attr(instance, &LE_ENV_CONNECTION, &second), 0);
  ASSERT_EQ(LE_get_instance_attr(instance, &LE_ENV_CONNECTION, &value), 0);
  EXPECT_EQ(value, &second);
  EXPECT_EQ(LE_get_instance_attr(instance, &LE_ENV_CANCEL_TRACKER, &value), -1);
  EXPECT_EQ(LE_get_instance_attr(instance, &LE_ENV_CONNECTION, nullptr), -65);
}

TEST_F(Attributes, ListsAreOwnedAndReplaced)
{
  List *first = StrListNew(1);
  StrListAdd(first, "one");
  ASSERT_EQ(LE_set_instance_attr_list(instance, &LE_ENV_SSA_STREAM_INFO, first), 0);
  int plain = 0;
  EXPECT_EQ(LE_set_instance_attr(instance, &LE_ENV_SSA_STREAM_INFO, &plain), -1);
  int32_t code = 0;
  char info[LE_ERROR_INFO_SIZE];
  LE_instance_get_error(instance, -1, &code, info);
  EXPECT_EQ(code, -1);
  List *second = StrListNew(1);
  ASSERT_EQ(LE_set_instance_attr_list(instance, &LE_ENV_SSA_STREAM_INFO, second), 0); // frees first
  void *value = nullptr;
  ASSERT_EQ(LE_get_instance_attr(instance, &LE_ENV_SSA_STREAM_INFO, &value), 0);
  EXPECT_EQ(value, second);
  // A list in place of a plain value is owned too: nothing leaks at the end.
  ASSERT_EQ(LE_set_instance_attr(instance, &LE_ENV_CONNECTION, &plain), 0);
  ASSERT_EQ(LE_set_instance_attr_list(instance, &LE_ENV_CONNECTION, StrListNew(0)), 0);
}

} // namespace
