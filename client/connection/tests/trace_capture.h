// Tracing into a private folder for one test; off again at the end.
#ifndef VLM_CONNECTION_TESTS_TRACE_CAPTURE_H
#define VLM_CONNECTION_TESTS_TRACE_CAPTURE_H

#include "test_connection.h"
#include "vlm_trace.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

class TraceCapture : public ::testing::Test
{
protected:
  EnvSetting location{"VLMTRACELOC", nullptr};
  EnvSetting mode{"VLMTRACEMODE", nullptr};
  TempFolder folder;

  void SetUp() override
  {
    ASSERT_EQ(VL_trace_on((folder.path.string() + "/").c_str(), "CV"), 0);
  }
  // Switches tracing off and gives what it wrote.
  std::string trace_off()
  {
    EXPECT_EQ(VL_trace_off(), 0);
    std::ifstream in(folder.path.string() + "/vl_trace.001");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

#endif
