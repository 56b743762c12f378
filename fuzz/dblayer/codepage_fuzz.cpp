// Feeds arbitrary bytes to the readers of code pages: the code-page list
// (codepage.txt) with a client's character-set designation, the files of
// two code pages that a conversion table is built from, and LANG. Byte 0
// picks the reader; for the first two the rest holds two parts split at
// the first zero byte (designation and list, or the two code page files).
// Text is then converted with what was set up. Files go into a private
// home folder of the process.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/scratch_folder.h"
#include "runtime/codepage_convert.h"
#include "runtime/codepage_names.h"
#include "runtime/codepage_tables.h"
#include "vlm_codepage.h"

namespace
{

// <home>/locale/codepage in the scratch folder, the code pages' home; the
// temporary index goes into the scratch folder too.
const std::string &folder()
{
  static const std::string codepages = [] {
    const std::string &home = vlm_fuzz::scratch_folder();
    setenv("VLMHOME", home.c_str(), 1);
    setenv("TMPDIR", home.c_str(), 1);
    vlm_fuzz::scratch_path("locale/codepage/"); // makes the folders
    return home + "/locale/codepage";
  }();
  return codepages;
}

void write_file(const char *name, const std::string &text)
{
  folder();
  if (vlm_fuzz::write_scratch_file(std::string("locale/codepage/") + name, text.data(), text.size())
          .empty())
    std::abort();
}

// A text of every byte from 32 on, converted in a buffer of its exact size.
void convert(const CODEPAGE &codepage)
{
  if (codepage.convert == 0)
    return;
  std::string text;
  for (int c = 32; c < 256; ++c)
    text += static_cast<char>(c);
  std::string buffer = text;
  CODEPAGE_tocpg(buffer.data(), static_cast<int32_t>(buffer.size() + 1), &codepage);
  CODEPAGE_tonative(buffer.data(), static_cast<int32_t>(buffer.size() + 1), &codepage);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 1 || size > 65536)
    return 0;
  const std::string rest(reinterpret_cast<const char *>(data + 1), size - 1);
  const size_t zero = rest.find('\0');
  const std::string first = rest.substr(0, zero);
  const std::string second = zero == std::string::npos ? "" : rest.substr(zero + 1);
  switch (data[0] % 3) {
  case 0: {
    write_file("codepage.txt", second);
    CODEPAGE_INFO native{};
    db_codepage_describe(&native, 1 + data[0] / 3 % 48);
    CODEPAGE codepage{};
    CODEPAGE_svrcpginit(first.c_str(), native, 1 + data[0] / 3 / 48 % 6, &codepage);
    convert(codepage);
    break;
  }
  case 1: {
    write_file("from.txt", first);
    write_file("to.txt", second);
    CODEPAGE codepage{};
    codepage.convert = 1;
    if (db_codepage_build_table(folder().c_str(), "from", "to", codepage.native_to_client)) {
      std::memcpy(codepage.client_to_native, codepage.native_to_client,
                  sizeof codepage.client_to_native);
      codepage.to_client = db_cpg_convert_table;
      codepage.to_native = db_cpg_convert_table;
      convert(codepage);
    }
    break;
  }
  default: {
    folder();
    setenv("LANG", rest.c_str(), 1);
    CODEPAGE_INFO native{};
    CODEPAGE_get(&native, 0);
    db_codepage_number(rest.c_str());
    unsetenv("LANG");
    break;
  }
  }
  return 0;
}
