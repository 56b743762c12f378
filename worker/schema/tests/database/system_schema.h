// The system tables and server packages as the set-up makes them, for the
// suites that write definitions through the packages.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "runtime/shared/tests/database/shared_fixture.h"
#include "vlm_build_paths.h"

namespace vlmdb::test
{

// Tables that other suites of this program made in shapes of their own may
// fail the set-up's later steps: each suite checks what it needs. The
// registry table some suites make in a shape of their own is dropped first,
// so that the set-up makes its own and goes on to the tables after it; so
// are the state and version tables, which other programs run in the same
// database leave in older or reduced layouts that the set-up would keep.
inline void run_system_setup()
{
  const std::string &password = admin_password(); // makes VLM first
  superuser("DROP TABLE IF EXISTS vlm.table_registry, vlm.mvtables_modified, "
            "vlm.state_lineages, vlm.states, vlm.versions CASCADE");
  const std::string setup = std::string("VLMHOME=") + vlm_build::home_dir + " " +
                            vlm_build::vlmsetup + " >/dev/null 2>&1";
  FILE *pipe = popen(setup.c_str(), "w");
  ASSERT_NE(pipe, nullptr);
  std::fprintf(pipe, "%s\n", password.c_str());
  pclose(pipe);
  recreate_shared_tables();
}

} // namespace vlmdb::test
