#include "export/records/scsu.h"

#include <array>

namespace vlmx_scsu
{
namespace
{

constexpr unsigned char SQ0 = 0x01, SDX = 0x0B, SQU = 0x0E, SCU = 0x0F, SC0 = 0x10, SD0 = 0x18;
constexpr unsigned char UC0 = 0xE0, UD0 = 0xE8, UQU = 0xF0, UDX = 0xF1;

constexpr std::array<uint32_t, 8> kStaticWindows = {0x0000, 0x0080, 0x0100, 0x0300,
                                                    0x2000, 0x2080, 0x2100, 0x3000};
constexpr std::array<uint32_t, 8> kDynamicWindows = {0x0080, 0x00C0, 0x0400, 0x0600,
                                                     0x0900, 0x3040, 0x30A0, 0xFF00};

// Characters that stand for themselves in single-byte mode.
bool passes(uint16_t unit)
{
  return unit == 0 || unit == 0x09 || unit == 0x0A || unit == 0x0D || (unit >= 0x20 && unit < 0x80);
}

// The offset a window-definition byte names; 0 for a reserved one.
uint32_t window_offset(unsigned char x)
{
  static constexpr uint32_t kSpecial[] = {0x00C0, 0x0250, 0x0370, 0x0530, 0x3040, 0x30A0, 0xFF60};
  if (x >= 0x01 && x <= 0x67)
    return x * 0x80u;
  if (x >= 0x68 && x <= 0xA7)
    return x * 0x80u + 0xAC00u;
  if (x >= 0xF9)
    return kSpecial[x - 0xF9];
  return 0;
}

void put(std::vector<uint16_t> *units, uint32_t code_point)
{
  if (code_point < 0x10000) {
    units->push_back(static_cast<uint16_t>(code_point));
    return;
  }
  code_point -= 0x10000;
  units->push_back(static_cast<uint16_t>(0xD800 + (code_point >> 10)));
  units->push_back(static_cast<uint16_t>(0xDC00 + (code_point & 0x3FF)));
}

} // namespace

std::vector<unsigned char> encode(const uint16_t *units, int32_t count)
{
  std::vector<unsigned char> bytes;
  for (int32_t i = 0; i < count; ++i) {
    uint16_t unit = units[i];
    if (passes(unit)) {
      bytes.push_back(static_cast<unsigned char>(unit));
    } else if (unit < 0x20) {
      bytes.push_back(SQ0);
      bytes.push_back(static_cast<unsigned char>(unit));
    } else if (unit < 0x100) {
      bytes.push_back(static_cast<unsigned char>(unit)); // window 0 at U+0080
    } else {
      bytes.push_back(SQU);
      bytes.push_back(static_cast<unsigned char>(unit >> 8));
      bytes.push_back(static_cast<unsigned char>(unit));
    }
  }
  return bytes;
}

bool decode(const unsigned char *bytes, int32_t count, std::vector<uint16_t> *units)
{
  std::array<uint32_t, 8> windows = kDynamicWindows;
  int active = 0;
  bool unicode_mode = false;
  units->clear();
  int32_t i = 0;
  auto next = [&](unsigned char *byte) {
    if (i >= count)
      return false;
    *byte = bytes[i++];
    return true;
  };
  while (i < count) {
    unsigned char b = bytes[i++];
    unsigned char x = 0, y = 0;
    if (unicode_mode) {
      if (b >= UC0 && b <= UC0 + 7) {
        active = b - UC0;
        unicode_mode = false;
      } else if (b >= UD0 && b <= UD0 + 7) {
        if (!next(&x) || window_offset(x) == 0)
          return false;
        active = b - UD0;
        windows[active] = window_offset(x);
        unicode_mode = false;
      } else if (b == UQU) {
        if (!next(&x) || !next(&y))
          return false;
        units->push_back(static_cast<uint16_t>(x << 8 | y));
      } else if (b == UDX) {
        if (!next(&x) || !next(&y))
          return false;
        active = x >> 5;
        windows[active] = 0x10000u + ((x & 0x1Fu) << 15 | static_cast<uint32_t>(y) << 7);
        unicode_mode = false;
      } else if (b == 0xF2) {
        return false;
      } else {
        if (!next(&y))
          return false;
        units->push_back(static_cast<uint16_t>(b << 8 | y));
      }
      continue;
    }
    if (passes(b)) {
      units->push_back(b);
    } else if (b >= 0x80) {
      put(units, windows[active] + (b - 0x80u));
    } else if (b >= SQ0 && b <= SQ0 + 7) {
      if (!next(&x))
        return false;
      int window = b - SQ0;
      put(units, x < 0x80 ? kStaticWindows[window] + x : windows[window] + (x - 0x80u));
    } else if (b == SDX) {
      if (!next(&x) || !next(&y))
        return false;
      active = x >> 5;
      windows[active] = 0x10000u + ((x & 0x1Fu) << 15 | static_cast<uint32_t>(y) << 7);
    } else if (b == SQU) {
      if (!next(&x) || !next(&y))
        return false;
      units->push_back(static_cast<uint16_t>(x << 8 | y));
    } else if (b == SCU) {
      unicode_mode = true;
    } else if (b >= SC0 && b <= SC0 + 7) {
      active = b - SC0;
    } else if (b >= SD0 && b <= SD0 + 7) {
      if (!next(&x) || window_offset(x) == 0)
        return false;
      active = b - SD0;
      windows[active] = window_offset(x);
    } else {
      return false; // the reserved tag 0x0C
    }
  }
  return true;
}

} // namespace vlmx_scsu
