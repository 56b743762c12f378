// Seeds of fuzz_kpproj_grid_files: NTv2 grids and NADCON pairs as the
// grid-shift tests write them (host and reversed byte order, padded and
// unpadded records, several units), and legacy projection files.
#include "common/scratch_folder.h"
#include "common/seed_corpus.h"

#include "gridshift/tests/gridshift_fixtures.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace
{

// What the fixture writes, through a file of the scratch folder.
vlm_fuzz::Bytes bytes_of(const fixtures::Bytes &written)
{
  const std::string path = vlm_fuzz::scratch_path("grid");
  written.write(path);
  std::ifstream in(path, std::ios::binary);
  vlm_fuzz::Bytes bytes{std::istreambuf_iterator<char>(in), {}};
  std::remove(path.c_str());
  return bytes;
}

fixtures::Ntv2Subgrid parent()
{
  return {"PARENT",    "NONE",       40 * 3600.0,
          42 * 3600.0, 100 * 3600.0, 103 * 3600.0,
          1800.0,      1800.0,       [](int i, int j) { return std::pair{0.5f * i, 0.25f * j}; }};
}

fixtures::Ntv2Subgrid child()
{
  return {
      "CHILD",       "PARENT",       40.5 * 3600.0,
      41.5 * 3600.0, 100.5 * 3600.0, 101.5 * 3600.0,
      900.0,         900.0,          [](int i, int j) { return std::pair{0.1f * i, -0.1f * j}; }};
}

} // namespace

VLM_FUZZ_SEEDS(fuzz_kpproj_grid_files)
{
  for (bool padded : {true, false})
    for (bool reversed : {false, true}) {
      const std::string name =
          std::string("ntv2-") + (padded ? "padded" : "unpadded") + (reversed ? "-reversed" : "");
      seeds.add(name, {0}, bytes_of(fixtures::ntv2_file({parent(), child()}, padded, reversed)));
    }
  fixtures::Ntv2Subgrid minutes{
      "MIN",     "NONE",     40 * 60.0,
      41 * 60.0, 100 * 60.0, 101 * 60.0,
      30.0,      30.0,       [](int, int) { return std::pair{0.25f, 0.5f}; }};
  seeds.add("ntv2-minutes", {0}, bytes_of(fixtures::ntv2_file({minutes}, true, false, "MINUTES")));

  const fixtures::NadconGrid grid{25, 4, -100.0f, 1.0f, 30.0f, 1.0f};
  for (bool reversed : {false, true}) {
    const vlm_fuzz::Bytes los = bytes_of(fixtures::nadcon_file(
        grid, [](int c, int r) { return 10.0f + c + 2.0f * r; }, reversed));
    const vlm_fuzz::Bytes las = bytes_of(fixtures::nadcon_file(
        grid, [](int c, int r) { return -5.0f + 0.5f * c + r; }, reversed));
    vlm_fuzz::Bytes pair{1, static_cast<uint8_t>(los.size() & 0xff),
                         static_cast<uint8_t>(los.size() >> 8)};
    pair.insert(pair.end(), los.begin(), los.end());
    pair.insert(pair.end(), las.begin(), las.end());
    seeds.add(reversed ? "nadcon-reversed" : "nadcon", std::move(pair));
  }

  const char *const prj_files[] = {
      "PROJECTION UTM\nZONE 18\nDATUM WGS84\nUNITS FEET\nZUNITS METERS\n",
      ("PROJECTION LAMBERT\nDATUM NAD83\nUNITS FEET\nPARAMETERS\n33 0 0\n45 0 0\n-96 0 0\n"
       "23 0 0\n0\n0\n"),
      "PROJECTION STATEPLANE\nFIPSZONE 3301\nDATUM NAD27\nUNITS FEET\n",
  };
  int i = 0;
  for (const char *text : prj_files)
    seeds.add("prj-" + std::to_string(i++), {2},
              vlm_fuzz::Bytes(text, text + std::char_traits<char>::length(text)));
}
