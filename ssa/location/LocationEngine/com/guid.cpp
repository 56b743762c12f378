// Identifiers: their text form both ways, and those the engine exports.
#include "le_guid.h"

#include <cstdio>
#include <cstring>

extern "C" const GUID IID_IUnknown = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
extern "C" const GUID IID_IUNKNOWN = IID_IUnknown;
extern "C" const GUID IID_ILocate = {
    0xDAF80DA7, 0x78C2, 0x11D2, {0xAA, 0xC6, 0x00, 0xC0, 0x4F, 0xA3, 0x79, 0xE3}};
extern "C" const GUID IID_IReverseLocate = {
    0xC8118747, 0xF8C3, 0x49EA, {0xAC, 0xC2, 0x73, 0x5A, 0xDE, 0xF3, 0xA7, 0x7C}};
extern "C" const GUID IID_ILocatorFactory = {
    0x477C27D1, 0x7F3C, 0x11D2, {0xAA, 0xC6, 0x00, 0xC0, 0x4F, 0xA3, 0x79, 0xE3}};
extern "C" const GUID IID_IExprEval = {
    0xB3F5BA0C, 0xBD66, 0x480F, {0xA5, 0x0A, 0x60, 0xFE, 0x61, 0x6C, 0x36, 0x2E}};
extern "C" const GUID IID_IProgressor = {
    0x3141F2F1, 0x38E2, 0x11D1, {0x88, 0x09, 0x08, 0x00, 0x09, 0xEC, 0x73, 0x2A}};
extern "C" const GUID IID_IStepProgressor = {
    0xCCDAD2C7, 0x8EBC, 0x11D1, {0x87, 0x32, 0x00, 0x00, 0xF8, 0x75, 0x17, 0x20}};
extern "C" const GUID IID_ITrackCancel = {
    0x34C20005, 0x4D3C, 0x11D0, {0x92, 0xD8, 0x00, 0x80, 0x5F, 0x7C, 0x28, 0xB0}};
extern "C" const GUID IID_IRow = {
    0x006F0570, 0x93B0, 0x11D2, {0xAA, 0xCA, 0x00, 0xC0, 0x4F, 0xA3, 0x79, 0xE3}};
extern "C" const GUID IID_IVlmRow = {
    0xB62B2368, 0x950B, 0x11D2, {0xAA, 0xCB, 0x00, 0xC0, 0x4F, 0xA3, 0x79, 0xE3}};
extern "C" const GUID LE_ENV_CONNECTION = {
    0xF66AD208, 0x93D1, 0x11D3, {0xAB, 0x31, 0x00, 0xC0, 0x4F, 0xA3, 0x79, 0xE3}};
extern "C" const GUID LE_ENV_SSA_STREAM_INFO = {
    0xF66AD20C, 0x93D1, 0x11D3, {0xAB, 0x31, 0x00, 0xC0, 0x4F, 0xA3, 0x79, 0xE3}};
extern "C" const GUID LE_ENV_PROGRESS_INDICATOR = {
    0x8E808576, 0x22AC, 0x11D4, {0xAB, 0x6C, 0x00, 0xC0, 0x4F, 0xA3, 0x79, 0xE3}};
extern "C" const GUID LE_ENV_CANCEL_TRACKER = {
    0x48FBE194, 0x326F, 0x11D4, {0xAB, 0x6F, 0x00, 0xC0, 0x4F, 0xA3, 0x79, 0xE3}};

namespace
{

// The value of a hexadecimal digit, or -1.
int hex_value(char c)
{
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// Reads `digits` hexadecimal digits at `*text` into `*value`, advancing;
// false (nothing read past the text's end) when a digit is missing.
bool read_hex(const char *&text, int digits, uint32_t &value)
{
  value = 0;
  for (int i = 0; i < digits; ++i) {
    const int digit = hex_value(*text);
    if (digit < 0)
      return false;
    value = value << 4 | static_cast<uint32_t>(digit);
    ++text;
  }
  return true;
}

bool expect(const char *&text, char c)
{
  if (*text != c)
    return false;
  ++text;
  return true;
}

} // namespace

extern "C" int32_t CO_guid_equal(const GUID *a, const GUID *b)
{
  return a != nullptr && b != nullptr && memcmp(a, b, sizeof(GUID)) == 0 ? 1 : 0;
}

extern "C" char *CO_convert_guid_to_string(char *buffer, const GUID *guid)
{
  if (buffer == nullptr || guid == nullptr)
    return buffer;
  snprintf(buffer, LE_GUID_TEXT_LENGTH + 1, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
           guid->data1, guid->data2, guid->data3, guid->data4[0], guid->data4[1], guid->data4[2],
           guid->data4[3], guid->data4[4], guid->data4[5], guid->data4[6], guid->data4[7]);
  return buffer + LE_GUID_TEXT_LENGTH;
}

extern "C" GUID *CO_convert_string_to_guid(const char *text, GUID *out)
{
  if (out == nullptr)
    return nullptr;
  memset(out, 0, sizeof *out);
  if (text == nullptr)
    return out;
  uint32_t value = 0;
  if (!expect(text, '{') || !read_hex(text, 8, value))
    return out;
  out->data1 = value;
  if (!expect(text, '-') || !read_hex(text, 4, value))
    return out;
  out->data2 = static_cast<uint16_t>(value);
  if (!expect(text, '-') || !read_hex(text, 4, value))
    return out;
  out->data3 = static_cast<uint16_t>(value);
  for (int i = 0; i < 8; ++i) {
    if ((i == 0 || i == 2) && !expect(text, '-'))
      return out;
    if (!read_hex(text, 2, value))
      return out;
    out->data4[i] = static_cast<uint8_t>(value);
  }
  return out;
}
