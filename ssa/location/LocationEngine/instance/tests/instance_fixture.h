// An engine started for the test and an instance of the test's thread.
#ifndef LE_INSTANCE_TESTS_INSTANCE_FIXTURE_H
#define LE_INSTANCE_TESTS_INSTANCE_FIXTURE_H

#include "le_instance.h"

#include <gtest/gtest.h>

class EngineInstance : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_EQ(LE_init(), 0);
    ASSERT_EQ(LE_instance_init(&instance), 0);
  }
  void TearDown() override
  {
    EXPECT_EQ(LE_instance_done(instance), 0);
    EXPECT_EQ(LE_done(), 0);
  }
  // The last error's message.
  std::string last_error()
  {
    char text[2 * LE_ERROR_INFO_SIZE];
    LE_instance_get_last_error(instance, text, sizeof text);
    return text;
  }

  LE_INSTANCE *instance = nullptr;
};

#endif
