// A test fixture with a fresh folder for trace files; tracing is switched
// off and the folder removed after each test.
#pragma once

#include "vlm_trace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class TraceFolderTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_EQ(VLS_trace_init_data_mutex(), 0);
    char pattern[] = "/tmp/vlm_trace_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override
  {
    if (VLS_trace_mode() != 0)
      VL_trace_off();
    std::filesystem::remove_all(dir);
  }
  std::string dir;
};
