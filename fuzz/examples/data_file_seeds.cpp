// Seeds of fuzz_examples_data_file: the data files of the examples with the
// layouts their readers give (the areas' three fields, the streets' nine),
// and lines either side of the limits: a field at its longest and one
// longer, a line end of two characters, a comment, a line too long for the
// buffer, a NUL byte, a missing and an extra field, house numbers out of
// range.
#include "common/seed_corpus.h"

#include <string>

namespace
{

vlm_fuzz::Bytes bytes(const std::string &text)
{
  return {text.begin(), text.end()};
}

// A line longer than the readers' buffer of 1024 bytes.
const std::string too_long(1030, 'x');

} // namespace

VLM_FUZZ_SEEDS(fuzz_examples_data_file)
{
  const vlm_fuzz::Bytes areas = {2, 32}, streets = {8, 40};
  seeds.add("areas", areas,
            bytes("# NAME;KIND;shape\n"
                  "Meadow;park;POLYGON ((100 100, 300 100, 300 300, 100 300, 100 100))\n"
                  "Mill Pond;water;POLYGON ((400 100, 550 100, 550 250, 400 250, 400 100))\n"));
  const std::string longest_name(32, 'N');
  seeds.add(
      "areas-limits", areas,
      bytes(longest_name + ";park;POINT (1 1)\r\n" + longest_name + "N;park;POINT (1 1)\n\n"));
  seeds.add("areas-fields", areas, bytes("Meadow;park\nMeadow;park;POINT (1 1);extra\n;;\n"));
  seeds.add("areas-long-line", areas,
            bytes("Meadow;park;" + too_long + "\nMill;water;POINT (2 2)\n"));
  const std::string nul_line("Mill;wa\0ter;POINT (2 2)\nOrchard;farm;POINT (3 3)", 48);
  seeds.add("areas-nul", areas, bytes(nul_line));
  seeds.add("streets", streets,
            bytes("# FL;TL;FR;TR;PREDIR;STNAME;STTYPE;SUFDIR;shape\n"
                  "101;199;100;198;N;MAIN;ST;;LINESTRING (0 0, 100 0)\n"
                  "1;99;2;98;;OAK;AVE;;LINESTRING (0 100, 100 100)"));
  seeds.add("streets-numbers", streets,
            bytes("999999;1000000;-1;+7;N;MAIN;ST;;LINESTRING (0 0, 1 0)\n"
                  "12a;;0x10; 5;N;MAIN;ST;;LINESTRING (0 0, 1 0)\n"));
}
