// The geocoding example against a listener on the test cluster whose home
// is the build's (the geocoding plug-in, the matching library and its
// sample rules): every address is matched where it lies, the one of no
// street of the table is not, and the reverse geocoded point is named.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "example_program.h"
#include "hub_fixture.h"
#include "vlm_build_paths.h"

namespace
{

namespace fs = std::filesystem;
using example_test::count;
using example_test::Outcome;
using example_test::PrivateFile;

const std::string streets_file =
    std::string(vlm_build::source_dir) + "/examples/geocode/streets.txt";

// A listener served from the build's home, as scripts/run starts it.
hub_test::Hub &geocode_hub()
{
  static hub_test::Hub &hub = []() -> hub_test::Hub & {
    static hub_test::Hub made("", {std::string("VLMHOME=") + vlm_build::home_dir});
    const std::string home = vlm_build::home_dir;
    fs::create_directory_symlink(home + "/lib", made.home.file("lib"));
    fs::copy_file(home + "/etc/ssa_allow.list", made.home.file("etc/ssa_allow.list"));
    return made;
  }();
  return hub;
}

// The rule table of the administrator's schema, as scripts/run makes it.
void make_rule_table()
{
  EXPECT_EQ(worker_test::worker_database->superuser(
                "CREATE TABLE IF NOT EXISTS vlm.gcdrules (style VARCHAR(32), type VARCHAR(32), "
                "data BYTEA); ALTER TABLE vlm.gcdrules OWNER TO vlm; GRANT SELECT ON "
                "vlm.gcdrules TO PUBLIC; GRANT SELECT, INSERT, UPDATE, DELETE ON vlm.gcdrules TO " +
                std::string(DB_TEST_USER)),
            "");
}

Outcome geocode(const std::string &streets)
{
  make_rule_table();
  const PrivateFile password(worker_test::login_password() + "\n", 0600);
  hub_test::Hub &hub = geocode_hub();
  EXPECT_GT(hub.pid, 0) << hub.start_errors();
  return example_test::run_program(
      vlm_build::geocode_example,
      {hub.service, DB_TEST_USER, password.path, vlm_build::home_dir, streets});
}

TEST(Geocode, AddressesAreMatchedOnTheirStreetsAndAPointIsNamed)
{
  const Outcome run = geocode(streets_file);
  EXPECT_EQ(run.status, 0) << run.out;
  // Each point interpolated along its side's house numbers: 123 on the
  // left (odd) of 101-199 from (0, 0) to (100, 0), 250 on the right of
  // 200-298 of the next segment, 50 on the right of 2-98 of OAK AVE; the
  // point above OAK AVE, 40 along its left range of 1-99.
  for (const char *line : {
           "  load the streets           ok: 5 street segments from ",
           "  123 N MAIN ST              ok: score 100 at (22.4, 0.0), left side of segment 1\n",
           "  250 N MAIN ST              ok: score 100 at (151.0, 0.0), right side of segment 2\n",
           "  50 OAK AVE                 ok: score 100 at (50.0, 100.0), right side of segment 3\n",
           "  7 NOWHERE LN               ok: no match\n",
           "  reverse geocode a point    ok: (40, 106) is 41 OAK AVE\n",
           "Every step passed.\n",
       })
    EXPECT_EQ(count(run.out, line), 1u) << line << "\n" << run.out;
}

TEST(Geocode, ALineOfAnotherFormStopsTheLoadAndIsNamed)
{
  struct Case {
    const char *line;
  } cases[] = {
      {"1;99;2;98;;OAK;AVENUE;;LINESTRING (0 100, 100 100)\n"}, // a type longer than its column
      {"1;99;2;X;;OAK;AVE;;LINESTRING (0 100, 100 100)\n"},     // a house number that is none
      {"1;99;2;98;;OAK;AVE;LINESTRING (0 100, 100 100)\n"},     // a field short
  };
  for (const Case &c : cases) {
    const PrivateFile streets(std::string("# streets\n") + c.line, 0600, "streets");
    const Outcome run = geocode(streets.path);
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find("  load the streets           FAILED: -79 "), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("      at line 2 of " + streets.path), std::string::npos) << run.out;
  }
}

} // namespace
