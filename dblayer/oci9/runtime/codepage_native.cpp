// The machine's code page, read from LANG.
#include "runtime/codepage_names.h"
#include "vlm_codepage.h"
#include "vlm_env.h"

#include <cctype>
#include <new>
#include <string>
#include <string_view>
#include <strings.h>

namespace
{

constexpr size_t kLowerCopyLength = 43;

bool starts_with_nocase(std::string_view value, std::string_view prefix)
{
  return value.size() >= prefix.size() &&
         strncasecmp(value.data(), prefix.data(), prefix.size()) == 0;
}

bool equals_nocase(std::string_view value, std::string_view other)
{
  return value.size() == other.size() && starts_with_nocase(value, other);
}

// True when the blank-separated list holds a prefix of value.
bool starts_with_any(std::string_view value, std::string_view prefixes)
{
  while (!prefixes.empty()) {
    const size_t blank = prefixes.find(' ');
    if (value.starts_with(prefixes.substr(0, blank))) {
      return true;
    }
    prefixes = blank == std::string_view::npos ? std::string_view() : prefixes.substr(blank + 1);
  }
  return false;
}

// True when value names ISO 8859 part `part`, with or without the hyphen;
// with `whole`, a digit after the part does not count.
bool names_iso8859(std::string_view value, std::string_view part, bool whole)
{
  for (std::string_view stem : {"iso8859-", "iso8859"}) {
    const std::string name = std::string(stem).append(part);
    for (size_t at = value.find(name); at != std::string_view::npos;
         at = value.find(name, at + 1)) {
      const size_t after = at + name.size();
      if (!whole || after == value.size() ||
          !std::isdigit(static_cast<unsigned char>(value[after]))) {
        return true;
      }
    }
  }
  return false;
}

// The rules that test a lower-cased copy of the value by language prefix
// and ISO 8859 part, tried in this order.
struct LanguageRule {
  std::string_view prefixes; // blank-separated; empty for none
  std::string_view iso_part; // empty for none
  bool whole_part;
  int32_t number;
};

constexpr LanguageRule kLanguageRules[] = {
    {"", "15", false, 18},
    {"de german es spanish fi fr c-french it nl dutch no pt portuguese sv swedish da danish is "
     "iceland",
     "", false, 7},
    {"", "1", true, 7},
    {"cs czech sk slovak hu pl polish sn slovenian ro sh serbocroatian", "2", false, 8},
    {"", "3", false, 9},
    {"ru", "5", false, 11},
    {"ar arabic", "6", false, 12},
    {"el greek", "7", false, 13},
    {"tr turkish", "", false, 9},
    {"", "9", false, 15},
    {"iw hebrew", "8", false, 14},
    {"lt lithuanian", "", false, 17},
    {"", "4", false, 10},
    {"", "13", false, 17},
    {"", "10", false, 16},
};

int32_t codepage_of_chinese(std::string_view value)
{
  if (starts_with_nocase(value, "zh_CN") || equals_nocase(value, "zh_HK_dechanzi") ||
      equals_nocase(value, "zh")) {
    return CODEPAGE_ZH;
  }
  if (!starts_with_nocase(value, "zh_TW") && !starts_with_nocase(value, "zh_HK")) {
    return 0;
  }
  if (equals_nocase(value, "zh_TW.big5") || equals_nocase(value, "zh_HK.big5")) {
    return CODEPAGE_BIG5;
  }
  if (starts_with_nocase(value, "zh_TW.dechanyu") || starts_with_nocase(value, "zh_HK.dechanyu")) {
    return CODEPAGE_DECHANYU;
  }
  return CODEPAGE_TW_EUC;
}

int32_t codepage_of_lang(std::string_view value)
{
  std::string lower(value.substr(0, kLowerCopyLength));
  for (char &c : lower) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (value.empty() || lower == "c" || lower.starts_with("en") || lower.starts_with("american")) {
    return CODEPAGE_88591;
  }
  if (const int32_t chinese = codepage_of_chinese(value)) {
    return chinese;
  }
  if (value == "chinese-t.big5") {
    return CODEPAGE_BIG5;
  }
  if (value == "japanese" || value == "Ja_JP" || equals_nocase(value, "ja_JP.SJIS")) {
    return CODEPAGE_SJIS;
  }
  if (value.starts_with("ja")) {
    return CODEPAGE_JPN_EUC;
  }
  if (value.starts_with("ko")) {
    return CODEPAGE_KO;
  }
  if (value.starts_with("th")) {
    return CODEPAGE_TH;
  }
  for (const LanguageRule &rule : kLanguageRules) {
    if ((!rule.prefixes.empty() && starts_with_any(lower, rule.prefixes)) ||
        (!rule.iso_part.empty() && names_iso8859(lower, rule.iso_part, rule.whole_part))) {
      return rule.number;
    }
  }
  return CODEPAGE_88591;
}

} // namespace

void CODEPAGE_get(CODEPAGE_INFO *native, int32_t)
try {
  if (native == nullptr) {
    return;
  }
  const char *lang = VLS_getenv("LANG");
  const std::string value = lang == nullptr ? "" : lang;
  db_codepage_describe(native, codepage_of_lang(value));
} catch (const std::bad_alloc &) {
  db_codepage_describe(native, CODEPAGE_88591);
}
