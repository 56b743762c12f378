#include "trace/traced_call.h"
#include "trace_folder.h"
#include "vlm_env.h"
#include "vlm_trace.h"
#include "vlm_trace_values.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace trace_switch_test
{

namespace
{

// A traced entry point in the shape every public function has.
VL_ERROR_CODE traced_sample(int32_t value)
{
  return vls::traced_call(
      "VL_sample", [&] { VLS_apitrace_long("value", &value, VLS_TRACE_INPUT_VALUE); },
      [&] { return value; }, vls::no_arguments);
}

// An entry point with an output cell, filled by the implementation.
VL_ERROR_CODE traced_doubler(int32_t value, int32_t *doubled)
{
  return vls::traced_call(
      "VL_doubler",
      [&] {
        VLS_apitrace_long("value", &value, VLS_TRACE_INPUT_VALUE);
        VLS_apitrace_long("doubled", doubled, VLS_TRACE_INPUT_ADDRESS);
      },
      [&] {
        *doubled = 2 * value;
        return 0;
      },
      [&] { VLS_apitrace_long("*doubled", doubled, VLS_TRACE_OUTPUT_VALUE); });
}

std::string file_text(const std::string &path)
{
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class TraceSwitch : public TraceFolderTest
{
protected:
  static std::string current_file()
  {
    char name[VLS_TRACE_FILE_NAME_SIZE];
    char *cell = name;
    EXPECT_EQ(VLS_traceinfo_get_filename(&cell), 0);
    return name;
  }
};

TEST_F(TraceSwitch, LocationsNameNumberedOwnerOnlyFiles)
{
  const mode_t old_mask = umask(0);
  ASSERT_EQ(VL_trace_on((dir + "/").c_str(), nullptr), 0);
  umask(old_mask);
  EXPECT_EQ(current_file(), dir + "/vl_trace.001");
  struct stat info;
  ASSERT_EQ(stat((dir + "/vl_trace.001").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(VL_trace_on((dir + "/").c_str(), nullptr), -215);
  ASSERT_EQ(VL_trace_off(), 0);
  EXPECT_EQ(VL_trace_off(), -216);
  EXPECT_EQ(current_file(), "");

  ASSERT_EQ(VL_trace_on((dir + "/").c_str(), nullptr), 0);
  EXPECT_EQ(current_file(), dir + "/vl_trace.002");
  ASSERT_EQ(VL_trace_off(), 0);

  ASSERT_EQ(VL_trace_on((dir + "/mytrace").c_str(), nullptr), 0);
  EXPECT_EQ(current_file(), dir + "/mytrace.001");
  ASSERT_EQ(VL_trace_off(), 0);

  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(dir.c_str()), 0);
  const VL_ERROR_CODE relative = VL_trace_on("trace", nullptr);
  const std::string relative_name = current_file();
  VL_trace_off();
  ASSERT_EQ(chdir(cwd), 0);
  EXPECT_EQ(relative, 0);
  EXPECT_EQ(relative_name, "./trace.001");

  testing::internal::CaptureStderr();
  EXPECT_EQ(VL_trace_on("/nonexistent/x", nullptr), -1);
  EXPECT_EQ(VL_trace_on(nullptr, nullptr), -1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "/nonexistent not found.\nUnable to create trace file name, error = -1\n"
                 "Unable to create trace file name, error = -65\n");
  EXPECT_EQ(VLS_trace_mode(), 0u);
}

TEST_F(TraceSwitch, ModeLettersAndVariables)
{
  const struct {
    const char *letters;
    uint32_t mode;
  } cases[] = {{nullptr, 0x3A}, {"", 0x3A}, {"b", 0x21}, {"mh", 0x2C}, {"A", 0x60}, {"xv", 0x22}};
  for (const auto &c : cases) {
    ASSERT_EQ(VL_trace_on((dir + "/").c_str(), c.letters), 0);
    EXPECT_EQ(VLS_trace_mode(), c.mode) << (c.letters ? c.letters : "(null)");
    VL_trace_off();
  }
  VLS_unsetenv("VLMTRACELOC");
  EXPECT_EQ(VLS_trace_on_by_variable(), 0);
  EXPECT_EQ(VLS_trace_mode(), 0u);
  VLS_setenv("VLMTRACELOC", "");
  EXPECT_EQ(VLS_trace_on_by_variable(), -182);
  VLS_setenv("VLMTRACELOC", (dir + "/t").c_str());
  VLS_setenv("VLMTRACEMODE", "b");
  EXPECT_EQ(VLS_trace_on_by_variable(), 0);
  EXPECT_EQ(VLS_trace_mode(), 0x21u);
  EXPECT_EQ(current_file(), dir + "/t.001");
  VL_trace_off();
  VLS_unsetenv("VLMTRACELOC");
  VLS_unsetenv("VLMTRACEMODE");
}

TEST_F(TraceSwitch, TracedCallWritesGoldenLines)
{
  ASSERT_EQ(VL_trace_on((dir + "/g").c_str(), "CV"), 0);
  int32_t doubled = 0;
  EXPECT_EQ(traced_doubler(21, &doubled), 0);
  EXPECT_EQ(doubled, 42);
  ASSERT_EQ(VL_trace_off(), 0);
  std::ostringstream address;
  address << std::hex << std::showbase << reinterpret_cast<uintptr_t>(&doubled);
  EXPECT_EQ(file_text(dir + "/g.001"), "\n~~Function: VL_doubler\n"
                                       "Input Value:            LONG value 21\n"
                                       "Input Address:          LONG doubled " +
                                           address.str() +
                                           "\n"
                                           "Output Value:           LONG *doubled 42\n"
                                           "Return:                 0 \n");

  ASSERT_EQ(VL_trace_on((dir + "/h").c_str(), "H"), 0);
  traced_sample(1);
  ASSERT_EQ(VL_trace_off(), 0);
  const std::string timed = file_text(dir + "/h.001");
  EXPECT_EQ(timed.rfind("\n~~Function: VL_sample\n\n~~Time in Sec:", 0), 0u) << timed;
  EXPECT_NE(timed.find("\n["), std::string::npos) << timed;
  EXPECT_EQ(timed.find("Return:"), std::string::npos);
  EXPECT_EQ(timed.find("value"), std::string::npos);
}

TEST_F(TraceSwitch, CallsRunWhetherOrNotTheyAreTraced)
{
  int runs = 0;
  const auto run = [&] { ++runs; };
  const auto outputs = [] { VLS_apitrace_return(-1); };
  // Off: the implementation runs and nothing is written.
  EXPECT_FALSE(vls::traced_void_call("VL_free_sample", vls::no_arguments, run, outputs));
  EXPECT_EQ(traced_sample(5), 5);
  EXPECT_EQ(runs, 1);

  // A call without status writes no return line of its own.
  ASSERT_EQ(VL_trace_on((dir + "/v").c_str(), "CV"), 0);
  EXPECT_TRUE(vls::traced_void_call("VL_free_sample", vls::no_arguments, run, vls::no_arguments));
  ASSERT_EQ(VL_trace_off(), 0);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(file_text(dir + "/v.001"), "\n~~Function: VL_free_sample\n");

  // Calls only ("b"): no arguments, outputs or return line.
  ASSERT_EQ(VL_trace_on((dir + "/b").c_str(), "b"), 0);
  int32_t doubled = 0;
  EXPECT_EQ(traced_doubler(2, &doubled), 0);
  ASSERT_EQ(VL_trace_off(), 0);
  EXPECT_EQ(doubled, 4);
  EXPECT_EQ(file_text(dir + "/b.001"), "\n~~Function: VL_doubler\n");
}

TEST_F(TraceSwitch, SwitchingOffWhileEightThreadsCall)
{
  ASSERT_EQ(VL_trace_on((dir + "/r").c_str(), "CVF"), 0);
  std::atomic<bool> stop = false;
  std::vector<std::thread> callers;
  for (int t = 0; t < 8; ++t)
    callers.emplace_back([&] {
      while (!stop)
        EXPECT_EQ(traced_sample(3), 3);
    });
  for (int i = 0; i < 20; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(VL_trace_off(), 0);
    EXPECT_EQ(VL_trace_on((dir + "/r").c_str(), "CVF"), 0);
  }
  stop = true;
  for (std::thread &caller : callers)
    caller.join();
  EXPECT_EQ(VL_trace_off(), 0);
  // Each switch-on starts a new file, and a call may begin in one file and
  // return in the next; what matters is that no line is torn or mixed.
  int written = 0;
  for (const auto &entry : std::filesystem::directory_iterator(dir)) {
    std::istringstream text(file_text(entry.path()));
    for (std::string line; std::getline(text, line);) {
      ++written;
      EXPECT_TRUE(line.empty() || line == "~~Function: VL_sample" ||
                  line == "Input Value:            LONG value 3" ||
                  line == "Return:                 3 ")
          << entry.path() << ": " << line;
    }
  }
  EXPECT_GT(written, 0);
}

// A program that switches the trace on before anything else made the
// switch's mutex: a fresh process runs the switch.
TEST(TraceSwitchAlone, SwitchesOnAndOffInAFreshProcess)
{
  char pattern[] = "/tmp/vlm_trace_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string location = std::string(pattern) + "/";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(VL_trace_on(location.c_str(), "CV") == 0 && VL_trace_off() == 0 ? 0 : 1),
              ::testing::ExitedWithCode(0), "");
  std::filesystem::remove_all(pattern);
}

TEST(BuildIdentification, WritesOneWhatLine)
{
  testing::internal::CaptureStdout();
  ovra_qfeid();
  const std::string text = testing::internal::GetCapturedStdout();
  EXPECT_EQ(text.rfind("@(#)", 0), 0u);
  EXPECT_EQ(text.find('\n'), text.size() - 1);
  EXPECT_LT(text.size(), 61u);
}

} // namespace

} // namespace trace_switch_test
