// Case mapping of narrow text that leaves multibyte characters whole.
#include "vlm_codepage.h"

#include <cctype>

namespace
{

using ByteMapping = int (*)(int);

int to_upper(int c)
{
  return std::islower(c) ? std::toupper(c) : c;
}

int to_lower(int c)
{
  return std::isupper(c) ? std::tolower(c) : c;
}

char *map_text(char *text, const CODEPAGE_INFO *codepage, ByteMapping mapping)
{
  if (text == nullptr) {
    return text;
  }
  const bool single_byte = codepage == nullptr || codepage->width == 1;
  auto *p = reinterpret_cast<unsigned char *>(text);
  while (*p != '\0') {
    const int32_t lead = single_byte ? 0 : CODEPAGE_isleadbyte(codepage, p[0], p[1]);
    if (lead == 0) {
      *p = static_cast<unsigned char>(mapping(*p));
      ++p;
      continue;
    }
    // Skip the whole character, but never past the end of the text.
    for (int32_t left = lead == 2 ? 4 : 2; left > 0 && *p != '\0'; --left) {
      ++p;
    }
  }
  return text;
}

char *map_client_text(char *text, int32_t size, const CODEPAGE *codepage, ByteMapping mapping)
{
  if (text == nullptr || codepage == nullptr) {
    return map_text(text, nullptr, mapping);
  }
  if (!codepage->convert) {
    return map_text(text, &codepage->native, mapping);
  }
  CODEPAGE_tonative(text, size, codepage);
  map_text(text, &codepage->native, mapping);
  CODEPAGE_tocpg(text, size, codepage);
  return text;
}

} // namespace

char *VLS_ToUpper(char *text, const CODEPAGE_INFO *codepage)
{
  return map_text(text, codepage, to_upper);
}

char *VLS_ToLower(char *text, const CODEPAGE_INFO *codepage)
{
  return map_text(text, codepage, to_lower);
}

char *VLS_CpgToUpper(char *text, int32_t size, const CODEPAGE *codepage)
{
  return map_client_text(text, size, codepage, to_upper);
}

char *VLS_CpgToLower(char *text, int32_t size, const CODEPAGE *codepage)
{
  return map_client_text(text, size, codepage, to_lower);
}
