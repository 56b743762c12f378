// scripts/include-order on a small library of three folders (base, mid,
// top), each case planting one include or one line of layers.txt.
#include <gtest/gtest.h>

#include "vlm_build_paths.h"
#include "vlm_command_run.h"
#include "vlm_temp_folder.h"

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace
{

struct OrderCase {
  const char *name;
  // Files written over the clean library: path from the library, text.
  std::vector<std::pair<std::string, std::string>> files;
  int status;
  const char *message; // a line of the output; empty: none expected
};

void PrintTo(const OrderCase &c, std::ostream *out)
{
  *out << c.name;
}

const char *const kCleanLayers = "[order]\n"
                                 "base\n"
                                 "mid\n"
                                 "top\n"
                                 "[offers]\n"
                                 "# base/\n"
                                 "base/offered.h\n"
                                 "# mid/\n"
                                 "mid/api.h\n";

class IncludeOrder : public ::testing::TestWithParam<OrderCase>
{
protected:
  void write(const std::string &relative, const std::string &text)
  {
    const std::filesystem::path path = library.file(relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }

  void SetUp() override
  {
    write("layers.txt", kCleanLayers);
    write("base/offered.h", "#pragma once\n");
    write("base/inner.h", "#pragma once\n");
    write("base/inner.cpp", "#include \"base/inner.h\"\n");
    write("mid/api.h", "#pragma once\n#include \"base/offered.h\"\n");
    write("top/main.cpp", "#include \"mid/api.h\"\n#include \"base/offered.h\"\n");
  }

  VlmCommandRun check()
  {
    return vlm_run_command("python3 '" + std::string(vlm_build::source_dir) +
                           "/scripts/include-order' '" + library.path() + "' 2>&1");
  }

  VlmTempFolder library{"include-order"};
};

TEST_P(IncludeOrder, FindsWhatThePlantedLineBreaks)
{
  const OrderCase &c = GetParam();
  for (const auto &[path, text] : c.files)
    write(path, text);
  const VlmCommandRun run = check();
  EXPECT_EQ(run.status, c.status) << run.out;
  if (*c.message != '\0')
    EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
  else
    EXPECT_NE(run.out.find(", 0 failures"), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IncludeOrder,
    ::testing::Values(
        OrderCase{"Clean", {}, 0, ""},
        OrderCase{"Climbing",
             {{"base/inner.cpp", "#include \"base/inner.h\"\n#include \"mid/api.h\"\n"}},
             1,
             "base/inner.cpp:2: base/ includes mid/api.h of mid/, above it"},
        OrderCase{"ClimbingFromATest",
             {{"base/tests/inner_test.cpp", "#include \"top/main.h\"\n"}},
             1,
             "base/tests/inner_test.cpp:1: base/ includes top/main.h of top/, above it"},
        OrderCase{"NotOffered",
             {{"mid/api.cpp", "#include \"base/inner.h\"\n"}},
             1,
             "mid/api.cpp:1: base/inner.h is not among the headers base/ offers"},
        OrderCase{"NotOfferedFromATestIsAllowed",
             {{"top/tests/main_test.cpp", "#include \"base/inner.h\"\n"}},
             0,
             ""},
        OrderCase{"OfferNobodyTakes",
             {{"layers.txt", std::string(kCleanLayers) + "base/inner.h\n"}},
             1,
             "layers.txt:10: no folder above takes base/inner.h; remove the offer"},
        OrderCase{"OfferTakenOnlyByTests",
             {{"layers.txt", std::string(kCleanLayers) + "base/inner.h\n"},
              {"top/tests/main_test.cpp", "#include \"base/inner.h\"\n"}},
             1,
             "no folder above takes base/inner.h"},
        OrderCase{"OfferOfNoFile",
             {{"layers.txt", std::string(kCleanLayers) + "mid/gone.h\n"}},
             1,
             "layers.txt:10: the offer mid/gone.h names no file"},
        OrderCase{"FolderLeftOutOfTheOrder",
             {{"extra/thing.cpp", "int x;\n"}},
             1,
             "extra/: a folder the order of"},
        OrderCase{"UnknownSection", {{"layers.txt", "[exceptions]\n"}}, 1, "unknown section [exceptions]"}),
    [](const ::testing::TestParamInfo<OrderCase> &info) { return std::string(info.param.name); });

} // namespace
