#include "vlm_list.h"
#include "vlm_release.h"

#include "dump_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

TEST(ReleaseDump, VersionAndDescription)
{
  VL_RELEASE release{9, 1, 3, "", 91003, 0};
  strcpy(release.desc, "Velmor 9.1");
  EXPECT_EQ(printed([&](FILE *s) { VL_list_release(s, &release, "\t"); }),
            "\tRelease_Ver:  9.1.3\t91003\n"
            "\tDescription:  \"Velmor 9.1\"\n");
  // A description that fills its field is cut at the field's end.
  memset(release.desc, 'x', sizeof release.desc);
  EXPECT_EQ(printed([&](FILE *s) { VL_list_release(s, &release, ""); }),
            "Release_Ver:  9.1.3\t91003\nDescription:  \"" + std::string(96, 'x') + "\"\n");
  EXPECT_EQ(printed([](FILE *s) { VL_list_release(s, nullptr, ""); }), "");
}

} // namespace
