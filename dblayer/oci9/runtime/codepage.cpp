// A connection's code pages: the client's from its log-in designation, the
// conversion between it and the native one, and lead bytes.
#include "vlm_codepage.h"

#include "runtime/codepage_convert.h"
#include "runtime/codepage_names.h"
#include "runtime/codepage_tables.h"
#include "vlm_env.h"
#include "vlm_ustring.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <new>
#include <string>
#include <strings.h>

namespace
{

constexpr VL_ERROR_CODE kNoConversion = -1006;     // "No code page conversion"
constexpr VL_ERROR_CODE kNoCodepageFolder = -1007; // "Cannot find code page directory"

constexpr int32_t kWordsPerRow = 7; // built-in name, then the names of DBMS kinds 1 to 6

// The character-set name of a designation: what follows its last ".".
std::string charset_name(const char *designation)
{
  const std::string text = designation == nullptr ? "" : designation;
  const size_t dot = text.rfind('.');
  return dot == std::string::npos ? text : text.substr(dot + 1);
}

// Looks the character set up in codepage.txt: the built-in name of the
// first row whose word for the DBMS kind matches without regard to case,
// or "" when none does. False when the file cannot be read.
bool find_client_name(const std::string &folder, const std::string &charset, int32_t dbms_kind,
                      std::string &client_name)
{
  std::ifstream file(folder + "/codepage.txt");
  if (!file) {
    std::perror("OPEN");
    return false;
  }
  client_name.clear();
  std::string row[kWordsPerRow];
  for (;;) {
    for (std::string &word : row) {
      if (!(file >> word)) {
        return true;
      }
    }
    if (dbms_kind >= 1 && dbms_kind < kWordsPerRow &&
        strcasecmp(row[dbms_kind].c_str(), charset.c_str()) == 0) {
      client_name = row[0];
      return true;
    }
  }
}

bool same_codepage(int32_t a, int32_t b)
{
  auto latin1 = [](int32_t n) { return n == CODEPAGE_88591 || n == CODEPAGE_1252; };
  return a == b || (latin1(a) && latin1(b));
}

bool conversion_needed(int32_t native, int32_t client)
{
  if (client == 0 || same_codepage(native, client)) {
    return false;
  }
  switch (client) {
  case CODEPAGE_ZH:
  case CODEPAGE_KO:
    return false;
  case CODEPAGE_BIG5:
    return native == CODEPAGE_TW_EUC;
  case CODEPAGE_TW_EUC:
    return native == CODEPAGE_BIG5;
  case CODEPAGE_SJIS:
    return native == CODEPAGE_JPN_EUC;
  case CODEPAGE_JPN_EUC:
    return native == CODEPAGE_SJIS;
  default:
    return true;
  }
}

// The converters between the native and the client code page; false when
// none can serve the pair. Only the Chinese and the Japanese pairs convert
// between multibyte code pages; tables serve two single-byte ones.
bool choose_converters(CODEPAGE &cp)
{
  const int32_t client = cp.client.number;
  switch (cp.native.number) {
  case CODEPAGE_BIG5:
    cp.to_client = db_cpg_big5hkscs_to_euctw;
    cp.to_native = db_cpg_euctw_to_big5hkscs;
    return client == CODEPAGE_TW_EUC && db_cpg_iconv_available();
  case CODEPAGE_TW_EUC:
    cp.to_client = db_cpg_euctw_to_big5hkscs;
    cp.to_native = db_cpg_big5hkscs_to_euctw;
    return client == CODEPAGE_BIG5 && db_cpg_iconv_available();
  case CODEPAGE_SJIS:
    cp.to_client = db_cpg_sjis_to_eucjp;
    cp.to_native = db_cpg_eucjp_to_sjis;
    return client == CODEPAGE_JPN_EUC;
  case CODEPAGE_JPN_EUC:
    cp.to_client = db_cpg_eucjp_to_sjis;
    cp.to_native = db_cpg_sjis_to_eucjp;
    return client == CODEPAGE_SJIS;
  default:
    cp.to_client = db_cpg_convert_table;
    cp.to_native = db_cpg_convert_table;
    return cp.native.width == 1 && cp.client.width == 1;
  }
}

void stop_converting(CODEPAGE &cp)
{
  cp.convert = 0;
  cp.to_client = nullptr;
  cp.to_native = nullptr;
}

VL_ERROR_CODE set_up_client(const char *designation, int32_t dbms_kind, CODEPAGE &cp,
                            bool both_directions)
{
  stop_converting(cp);
  db_codepage_describe(&cp.client, 0);
  const char *home = VLS_getenv("VLMHOME");
  if (home == nullptr || *home == '\0') {
    return kNoCodepageFolder;
  }
  const std::string folder = std::string(home) + "/locale/codepage";
  std::string client_name;
  if (!find_client_name(folder, charset_name(designation), dbms_kind, client_name)) {
    return kNoCodepageFolder;
  }
  db_codepage_describe(&cp.client, db_codepage_number(client_name.c_str()));
  std::strncpy(cp.client.name, client_name.c_str(), sizeof cp.client.name - 1);

  if (!conversion_needed(cp.native.number, cp.client.number)) {
    return VL_SUCCESS;
  }
  if (!choose_converters(cp)) {
    stop_converting(cp);
    return kNoConversion;
  }
  if (cp.native.width == 1) {
    const bool built =
        db_codepage_build_table(folder, cp.native.name, cp.client.name, cp.native_to_client) &&
        (!both_directions ||
         db_codepage_build_table(folder, cp.client.name, cp.native.name, cp.client_to_native));
    if (!built) {
      stop_converting(cp);
      return kNoConversion;
    }
  }
  cp.convert = 1;
  return VL_SUCCESS;
}

VL_ERROR_CODE run_converter(CODEPAGE_CONVERTER convert, const int32_t *table, char *text,
                            int32_t size)
{
  if (convert == nullptr || text == nullptr) {
    return VL_SUCCESS;
  }
  return convert(text, size, table);
}

} // namespace

VL_ERROR_CODE CODEPAGE_svrcpginit(const char *designation, CODEPAGE_INFO native, int32_t dbms_kind,
                                  CODEPAGE *codepage)
{
  if (codepage == nullptr) {
    return -65; // null argument
  }
  std::memset(codepage, 0, sizeof *codepage);
  codepage->native = native;
  try {
    return set_up_client(designation, dbms_kind, *codepage, true);
  } catch (const std::bad_alloc &) {
    stop_converting(*codepage);
    return kNoConversion;
  }
}

VL_ERROR_CODE CODEPAGE_hubcpginit(const char *designation, int32_t dbms_kind, CODEPAGE *codepage)
{
  if (codepage == nullptr) {
    return -65; // null argument
  }
  try {
    return set_up_client(designation, dbms_kind, *codepage, false);
  } catch (const std::bad_alloc &) {
    stop_converting(*codepage);
    return kNoConversion;
  }
}

VL_ERROR_CODE CODEPAGE_tocpg(char *text, int32_t size, const CODEPAGE *codepage)
{
  if (codepage == nullptr) {
    return VL_SUCCESS;
  }
  return run_converter(codepage->to_client, codepage->native_to_client, text, size);
}

VL_ERROR_CODE CODEPAGE_tonative(char *text, int32_t size, const CODEPAGE *codepage)
{
  if (codepage == nullptr) {
    return VL_SUCCESS;
  }
  return run_converter(codepage->to_native, codepage->client_to_native, text, size);
}

int32_t CODEPAGE_isleadbyte(const CODEPAGE_INFO *codepage, unsigned char byte, unsigned char next)
{
  if (codepage == nullptr || byte < 0x80) {
    return 0;
  }
  switch (codepage->width) {
  case 2:
    return codepage->number == CODEPAGE_SJIS && byte >= 0xA0 && byte <= 0xDF ? 0 : 1;
  case 4:
    return byte == 0x8E && (next == 0xA2 || next == 0xAE) ? 2 : 1;
  default:
    return 0;
  }
}

VL_ERROR_CODE CODEPAGE_toWCHAR(uint16_t *wide, char *text, int32_t size, const CODEPAGE *codepage)
{
  if (wide == nullptr || text == nullptr) {
    return -65; // null argument
  }
  VL_ERROR_CODE status = VL_SUCCESS;
  if (codepage != nullptr && codepage->convert) {
    status = CODEPAGE_tonative(text, size, codepage);
  }
  VLS_wa_strcpy(wide, text);
  return status;
}

VL_ERROR_CODE CODEPAGE_fromWCHAR(char *text, const uint16_t *wide, const CODEPAGE *codepage)
{
  if (wide == nullptr || text == nullptr) {
    return -65; // null argument
  }
  VLS_aw_strcpy(text, wide);
  if (codepage == nullptr || !codepage->convert) {
    return VL_SUCCESS;
  }
  return CODEPAGE_tocpg(text, static_cast<int32_t>(std::strlen(text)) + 1, codepage);
}
