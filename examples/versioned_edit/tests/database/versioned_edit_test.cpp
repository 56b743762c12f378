// The versioned edit example against a listener on the test cluster: every
// step passes, the refusals it shows are the ones due, and the DEFAULT
// version shows the edits only once they are posted.
#include <gtest/gtest.h>

#include <string>

#include "example_program.h"
#include "hub_fixture.h"
#include "vlm_build_paths.h"

namespace
{

using example_test::count;
using example_test::Outcome;
using example_test::PrivateFile;

const std::string areas_file =
    std::string(vlm_build::source_dir) + "/examples/versioned_edit/areas.txt";

Outcome versioned_edit(const std::string &areas)
{
  const PrivateFile password(worker_test::login_password() + "\n", 0600);
  const PrivateFile admin(worker_test::worker_database->admin_password() + "\n", 0600);
  hub_test::Hub &hub = hub_test::plain_hub();
  EXPECT_GT(hub.pid, 0);
  return example_test::run_program(vlm_build::versioned_edit,
                                   {hub.service, DB_TEST_USER, password.path, admin.path, areas});
}

TEST(VersionedEdit, EveryStepPassesAndThePostedEditsReachTheDefaultVersion)
{
  // Run twice: a second run replaces what the first left.
  for (int run_number = 1; run_number <= 2; ++run_number) {
    SCOPED_TRACE(run_number);
    const Outcome run = versioned_edit(areas_file);
    EXPECT_EQ(run.status, 0) << run.out;
    for (const char *line : {
             "  write in state 0           ok: refused as it must be: -187 ",
             "  load the areas             ok: 5 areas from ",
             "  first editor: a new name   ok: Meadow is Town Park\n",
             "  second editor: a new shape ok: Orchard moved by the harbour\n",
             "  DEFAULT before: west       ok: none\n",
             "  DEFAULT before: harbour    ok: none\n",
             "  write the closed state     ok: refused as it must be: -395 ",
             "  DEFAULT after: west        ok: Town Park\n",
             "  DEFAULT after: harbour     ok: Harbour, Old Town, Orchard\n",
             "Every step passed.\n",
         })
      EXPECT_EQ(count(run.out, line), 1u) << line << "\n" << run.out;
    EXPECT_EQ(run.out.find("FAILED"), std::string::npos) << run.out;
  }
}

TEST(VersionedEdit, ALineOfAnotherFormStopsTheLoadAndIsNamed)
{
  const PrivateFile areas("# areas\nMeadow;park;POLYGON ((1 1, 2 1, 2 2, 1 1))\nMill Pond;water\n", 0600, "areas");
  const Outcome run = versioned_edit(areas.path);
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_NE(run.out.find("  load the areas             FAILED: -79 "), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("      at line 3 of " + areas.path), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("A step failed.\n"), std::string::npos) << run.out;
}

} // namespace
