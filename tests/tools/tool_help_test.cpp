// --help on the programs a new user runs: each says what it takes and what
// it answers, on standard output, and exits 0 without doing anything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vlm_build_paths.h"
#include "vlm_command_run.h"

namespace
{

VlmCommandRun run_help(const std::string &program, const char *option)
{
  // Standard input is empty and standard error is thrown away, so a program
  // that took --help for anything else would fail or wait for nothing.
  const std::string line = "'" + program + "' " + option + " </dev/null 2>/dev/null";
  return vlm_run_command(line);
}

TEST(ToolHelp, EachProgramSaysWhatItTakesAndAnswers)
{
  struct Case {
    const char *program;
    const char *usage;
    std::vector<const char *> told;
  } cases[] = {
      {vlm_build::orasql, "usage: orasql [USER[@ALIAS]]\n",
       {"standard input", "\"/\"", "N rows", "COMMIT", "PGDATABASE", "Exit status"}},
      {vlm_build::vlmoci_setup, "usage: vlmoci-setup [--sql-dir DIR] [--no-packages] [--user NAME]",
       {"--user NAME", "standard input", "upper case", "--no-packages", "Exit status"}},
      {vlm_build::vlmsetup, "usage: vlmsetup < PASSWORD_FILE\n",
       {"VLM", "$VLMHOME/lib", "dbtune.vlm", "being created", "Exit status"}},
      {vlm_build::vlmhub, "usage: vlmhub HOME SERVICE\n",
       {"bin/vlmworker", "/tmp/s.SERVICE.hub", "VLMHUB_ADDRESS", "SIGTERM", "Exit status"}},
  };
  for (const Case &c : cases) {
    for (const char *option : {"--help", "-h"}) {
      SCOPED_TRACE(std::string(c.program) + " " + option);
      const VlmCommandRun run = run_help(c.program, option);
      EXPECT_EQ(run.status, 0) << run.out;
      EXPECT_EQ(run.out.rfind(c.usage, 0), 0u) << run.out;
      for (const char *text : c.told)
        EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << run.out;
    }
  }
}

} // namespace
