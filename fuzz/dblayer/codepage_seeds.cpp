// Seeds of fuzz_vlmdbora_codepage: code-page lists and code page files as
// installations ship them, designations and LANG values clients use.
#include "common/seed_corpus.h"

#include <string>

namespace
{

const char kList[] = "88591 WE8ISO8859P1 ISO_1 x x x x\n"
                     "1252 WE8MSWIN1252 CP1252 x x x x\n"
                     "850 WE8PC850 CP850 x x x x\n"
                     "sjis JA16SJIS SJIS x x x x\n"
                     "jpn_euc JA16EUC EUCJIS x x x x\n"
                     "big5 ZHT16BIG5 BIG5 x x x x\n"
                     "tw_euc ZHT32EUC EUCTW x x x x\n"
                     "utf8 AL32UTF8 UTF8 x x x x\n";

vlm_fuzz::Bytes two_parts(uint8_t reader, const std::string &first, const std::string &second)
{
  vlm_fuzz::Bytes bytes{reader};
  bytes.insert(bytes.end(), first.begin(), first.end());
  bytes.push_back(0);
  bytes.insert(bytes.end(), second.begin(), second.end());
  return bytes;
}

} // namespace

VLM_FUZZ_SEEDS(fuzz_vlmdbora_codepage)
{
  // Byte 0: reader (0 list, 1 tables, 2 LANG), then the native code page
  // (byte / 3, from 1) for the list.
  seeds.add("designation-latin1", two_parts(0 + 3 * 6, "AMERICAN_AMERICA.WE8PC850", kList));
  seeds.add("designation-sjis", two_parts(0 + 3 * 4, "JAPANESE_JAPAN.JA16EUC", kList));
  seeds.add("designation-big5", two_parts(0 + 3 * 1, "TRADITIONAL CHINESE_TAIWAN.ZHT32EUC", kList));
  seeds.add("designation-plain", two_parts(0 + 3 * 6, "WE8MSWIN1252", kList));
  seeds.add("tables",
            two_parts(1, "A1 00A1\nC0 00C0\nE9 00E9\n", "80 00c7\n82 00e9\nAD 00A1\nB7 00C0\n"));
  seeds.add("tables-full", two_parts(1, "80 20AC\n82 201A\n83 0192\n84 201E\n9F 0178\nFF 00FF\n",
                                     "A4 20AC\nBE 0178\nFF 00FF\n"));
  int i = 0;
  for (const char *lang : {"en_US.ISO8859-1", "ja_JP.SJIS", "zh_TW.eucTW", "de_DE.UTF-8", "C"})
    seeds.add("lang-" + std::to_string(i++), {2},
              vlm_fuzz::Bytes(lang, lang + std::char_traits<char>::length(lang)));
}
