#include "trace_folder.h"
#include "vlm_trace.h"
#include "vlm_trace_reader.h"
#include "vlm_trace_values.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace trace_reader_test
{

namespace
{

class TraceReader : public TraceFolderTest
{
protected:
  std::string write_file(const std::string &text)
  {
    const std::string path = dir + "/hand.001";
    std::ofstream(path) << text;
    return path;
  }
  static std::vector<VLS_TRACE_CALL> read_all(const std::string &path)
  {
    int32_t count = -1;
    EXPECT_EQ(VLS_tracefile_read(path.c_str(), nullptr, &count), 0);
    std::vector<VLS_TRACE_CALL> calls(count > 0 ? count : 0);
    VLS_TRACE_LIST list{};
    list.capacity = count;
    list.calls = calls.data();
    list.fill = 1;
    VLS_TRACE_LIST *cell = &list;
    int32_t filled = -1;
    EXPECT_EQ(VLS_tracefile_read(path.c_str(), &cell, &filled), 0);
    EXPECT_EQ(filled, count);
    return calls;
  }
  static std::string clock(const char *seconds_text, bool minutes)
  {
    const time_t whole = static_cast<time_t>(std::strtod(seconds_text, nullptr));
    struct tm t {
    };
    localtime_r(&whole, &t);
    char text[64];
    if (minutes)
      snprintf(text, sizeof text, "%d:%d%s", t.tm_min, t.tm_sec, std::strchr(seconds_text, '.'));
    else
      snprintf(text, sizeof text, "%d:%d:%d%s", t.tm_hour, t.tm_min, t.tm_sec,
               std::strchr(seconds_text, '.'));
    return text;
  }
  static std::string narrow(const wchar_t *text)
  {
    std::string out;
    for (; *text != L'\0'; ++text)
      out += static_cast<char>(*text);
    return out;
  }
};

// A traced entry point with one argument, as every public function has.
void traced_call(const char *function, int32_t argument)
{
  bool locked = VLS_trace_lock() == 0;
  VLS_apitrace_call(function);
  VLS_apitrace_long("argument", &argument, VLS_TRACE_INPUT_VALUE);
  fflush(VLS_Trace.file);
  if (locked)
    VLS_trace_unlock();
  locked = VLS_trace_lock() == 0;
  VLS_apitrace_return(0);
  VLS_apitrace_time();
  fflush(VLS_Trace.file);
  if (locked)
    VLS_trace_unlock();
}

TEST_F(TraceReader, DefaultModeTraceGivesTimedCalls)
{
  ASSERT_EQ(VL_trace_on((dir + "/").c_str(), nullptr), 0);
  traced_call("VL_first", 1);
  traced_call("VL_second", 2);
  const std::string path = VLS_Trace.file_name;
  const std::vector<VLS_TRACE_CALL> calls = read_all(path);
  ASSERT_EQ(calls.size(), 2u);
  std::ifstream in(path);
  std::vector<std::string> seconds;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("~~Time in Sec:", 0) == 0)
      seconds.push_back(line.substr(14));
  ASSERT_EQ(seconds.size(), 4u);
  EXPECT_EQ(narrow(calls[0].function_name), "VL_first");
  EXPECT_EQ(narrow(calls[1].function_name), "VL_second");
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(narrow(calls[i].start_time), clock(seconds[2 * i].c_str(), false));
    EXPECT_EQ(narrow(calls[i].end_time), clock(seconds[2 * i + 1].c_str(), false));
    EXPECT_EQ(calls[i].elapsed,
              static_cast<float>(std::stod(seconds[2 * i + 1]) - std::stod(seconds[2 * i])));
  }
}

TEST_F(TraceReader, RemarksUntimedCallsAndATrailingFunctionLine)
{
  const std::string path = write_file("\n~~Function: VL_a\n"
                                      "Input Value:            LONG n 1\n"
                                      "Return:                 0 \n"
                                      "\n~~remark: phase one\n"
                                      "~~Function: not examined\n"
                                      "~~Function: VL_b\n"
                                      "\n~~Time in Sec:1700000000.250\n"
                                      "\n[1:2:3.250]\n"
                                      "~~Time in Sec:1700000001.000\n"
                                      "~~Time in Sec:1700000001.750\n"
                                      "~~REMARK:   second\n"
                                      "ignored\n"
                                      "~~Function: VL_c\n");
  const std::vector<VLS_TRACE_CALL> calls = read_all(path);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(narrow(calls[0].function_name), "VL_a");
  EXPECT_EQ(narrow(calls[0].start_time), "");
  EXPECT_EQ(narrow(calls[0].end_time), "");
  EXPECT_EQ(calls[0].elapsed, 0.0f);
  EXPECT_EQ(narrow(calls[0].remark), "phase");
  EXPECT_EQ(narrow(calls[1].function_name), "VL_b");
  EXPECT_EQ(narrow(calls[1].start_time), clock("1700000000.250", false));
  EXPECT_EQ(narrow(calls[1].end_time), clock("1700000001.750", false));
  EXPECT_FLOAT_EQ(calls[1].elapsed, 1.5f);
  EXPECT_EQ(narrow(calls[1].remark), "second");

  ASSERT_EQ(VL_trace_on((dir + "/").c_str(), "cvm"), 0);
  EXPECT_EQ(narrow(read_all(path)[1].start_time), clock("1700000000.250", true));
}

TEST_F(TraceReader, LongTextsAreCutToTheirFields)
{
  const std::string name(100, 'n');
  const std::string path =
      write_file("~~Function: " + name + "\n\n~~Time in Sec:12345678901234567890\n");
  const std::vector<VLS_TRACE_CALL> calls = read_all(path);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(narrow(calls[0].function_name), name.substr(0, 63));
}

TEST_F(TraceReader, TimesNoClockCanShowGiveZeroClockTexts)
{
  for (const char *seconds : {"nan", "inf", "-inf", "1e300", "-1e300", "1e19"}) {
    SCOPED_TRACE(seconds);
    const std::string path = write_file(std::string("~~Function: VL_a\n\n~~Time in Sec:") +
                                        seconds + "\n~~Time in Sec:1.500\n");
    const std::vector<VLS_TRACE_CALL> calls = read_all(path);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(narrow(calls[0].start_time), "0:0:0");
    EXPECT_EQ(narrow(calls[0].end_time), clock("1.500", false));
  }
}

TEST_F(TraceReader, FillingStopsAtTheListCapacityAndStillCountsEveryCall)
{
  // The file gained a call between the counting and the filling read.
  const std::string path = write_file("~~Function: VL_a\n\n~~Function: VL_b\n\n"
                                      "~~Function: VL_c\n\n");
  const VLS_TRACE_CALL untouched{{L'x', L'\0'}, {}, {}, {}, 0.0f};
  std::vector<VLS_TRACE_CALL> calls(3, untouched);
  VLS_TRACE_LIST list{};
  list.capacity = 2;
  list.calls = calls.data();
  list.fill = 1;
  VLS_TRACE_LIST *cell = &list;
  int32_t count = -1;
  ASSERT_EQ(VLS_tracefile_read(path.c_str(), &cell, &count), 0);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(narrow(calls[0].function_name), "VL_a");
  EXPECT_EQ(narrow(calls[1].function_name), "VL_b");
  EXPECT_EQ(narrow(calls[2].function_name), "x");
}

TEST_F(TraceReader, BadArguments)
{
  int32_t count = 5;
  EXPECT_EQ(VLS_tracefile_read(nullptr, nullptr, &count), -66);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(VLS_tracefile_read("", nullptr, &count), -66);
  EXPECT_EQ(VLS_tracefile_read((dir + "/missing").c_str(), nullptr, &count), -79);
  const std::string empty = write_file("");
  EXPECT_EQ(VLS_tracefile_read(empty.c_str(), nullptr, &count), 0);
  EXPECT_EQ(count, 0);
}

} // namespace

} // namespace trace_reader_test
