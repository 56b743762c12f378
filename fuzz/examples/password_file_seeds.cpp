// Seeds of fuzz_examples_password_file: password files as scripts/run
// writes them and as people edit them (a line end of two characters,
// further lines), the lengths either side of the longest password and a
// NUL byte in the line.
#include "common/seed_corpus.h"

#include <string>

VLM_FUZZ_SEEDS(fuzz_examples_password_file)
{
  seeds.add("run-password", "K3X9Q2M7B8T1Z5R4W6Y0P2LA\n");
  seeds.add("crlf", "SECRET\r\n");
  seeds.add("two-lines", "SECRET\nOTHER\n");
  seeds.add("no-line-end", "SECRET");
  seeds.add("longest", std::string(31, 'A') + "\n");
  seeds.add("too-long", std::string(32, 'A') + "\n");
  seeds.add("empty-first-line", "\nSECRET\n");
  seeds.add("nul-in-line", std::string("SEC\0RET\n", 8));
}
