// scripts/install-deps while another install holds the package manager's
// lock: it waits, bounded by VLM_APT_LOCK_WAIT and with one message, and
// fails at once for anything else. apt-get, dpkg-query and sudo are fakes
// first on PATH: every package counts as missing, and apt-get answers as
// the case says and notes its calls.
#include <gtest/gtest.h>

#include "vlm_build_paths.h"
#include "vlm_command_run.h"
#include "vlm_temp_folder.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace
{

struct Outcome {
  int status = -1;
  std::string out; // standard output and error together
  double seconds = 0;
};

void write_program(const std::string &path, const std::string &text)
{
  std::ofstream(path) << "#!/bin/bash\n" << text;
  ASSERT_EQ(chmod(path.c_str(), 0700), 0);
}

std::string read_file(const std::string &path)
{
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class InstallDeps : public ::testing::Test
{
protected:
  void SetUp() override
  {
    write_program(fakes.file("dpkg-query"), "exit 1\n");
    write_program(fakes.file("sudo"), "exec \"$@\"\n");
    // Locked for the first FAKE_LOCKED calls, then FAKE_FAILURE or success.
    write_program(fakes.file("apt-get"),
                  "echo \"$*\" >> \"$FAKES/calls\"\n"
                  "if [ \"$(wc -l < \"$FAKES/calls\")\" -le \"$FAKE_LOCKED\" ]; then\n"
                  "  echo 'E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by "
                  "process 4242 (apt-get)' >&2\n"
                  "  echo 'E: Unable to acquire the dpkg frontend lock' >&2\n"
                  "  exit 100\n"
                  "fi\n"
                  "if [ -n \"$FAKE_FAILURE\" ]; then echo \"$FAKE_FAILURE\" >&2; exit 100; fi\n");
  }

  Outcome install(int locked_calls, int wait_seconds, const std::string &failure = "")
  {
    const std::string line = "FAKES='" + fakes.path() + "' PATH='" + fakes.path() +
                             "':\"$PATH\" FAKE_LOCKED=" + std::to_string(locked_calls) +
                             " FAKE_FAILURE='" + failure +
                             "' VLM_APT_LOCK_WAIT=" + std::to_string(wait_seconds) + " bash '" +
                             vlm_build::source_dir + "/scripts/install-deps' 2>&1";
    const auto started = std::chrono::steady_clock::now();
    const VlmCommandRun ran = vlm_run_command(line);
    Outcome run{ran.status, ran.out};
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return run;
  }

  std::string calls() const
  {
    return read_file(fakes.file("calls"));
  }

  VlmTempFolder fakes{"install-deps"};
};

size_t count(const std::string &text, const std::string &part)
{
  size_t found = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++found;
  return found;
}

constexpr const char *kWaiting = "another install holds the package manager's lock; waiting up to";

TEST_F(InstallDeps, WaitsForALockThatIsReleased)
{
  const Outcome run = install(2, 60);
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(count(run.out, kWaiting), 1u) << run.out;
  EXPECT_EQ(run.out.find("E: "), std::string::npos) << run.out;
  const std::string made = calls();
  EXPECT_EQ(count(made, "update"), 3u) << made;
  EXPECT_EQ(count(made, "install -y"), 1u) << made;
}

TEST_F(InstallDeps, GivesUpWhenTheWaitRunsOut)
{
  const Outcome run = install(1000, 3);
  EXPECT_EQ(run.status, 100) << run.out;
  EXPECT_EQ(count(run.out, kWaiting), 1u) << run.out;
  EXPECT_NE(run.out.find("E: Could not get lock"), std::string::npos) << run.out;
  // The script counts whole seconds from its start, so three of them may
  // end a little after two.
  EXPECT_GE(run.seconds, 2.0);
  EXPECT_LT(run.seconds, 30.0);
  EXPECT_EQ(calls().find("install -y"), std::string::npos);
}

TEST_F(InstallDeps, AnyOtherFailureEndsAtOnce)
{
  const Outcome run = install(0, 60, "E: Unable to locate package nonesuch");
  EXPECT_EQ(run.status, 100) << run.out;
  EXPECT_EQ(run.out.find(kWaiting), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("E: Unable to locate package nonesuch"), std::string::npos) << run.out;
  EXPECT_EQ(count(calls(), "update"), 1u);
  EXPECT_LT(run.seconds, 30.0);
}

} // namespace
