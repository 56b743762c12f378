// Decimal text of numbers that reads back in any locale.
//
// Conversions never consult the process locale: text is produced with
// std::to_chars (which formats exactly as printf does in the "C" locale) and
// read with strtod_l on a private "C" locale, so threads need no locale
// switching.
#include "core/c_locale.h"
#include "kpproj.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include <locale.h>

namespace
{

// printf-style conversion of value with the given format and precision,
// right-aligned in a field of the given width.
std::string format(double value, std::chars_format style, int precision, int width)
{
  char text[400];
  const auto result = std::to_chars(text, text + sizeof text, value, style, precision);
  std::string out(text, result.ptr);
  if (static_cast<int>(out.size()) < width)
    out.insert(0, static_cast<size_t>(width) - out.size(), ' ');
  return out;
}

void strip_trailing_zeros(std::string &text)
{
  while (!text.empty() && text.back() == '0')
    text.pop_back();
  if (!text.empty() && text.back() == '.')
    text.push_back('0');
}

std::string decimal_text(double value, int digits)
{
  if (std::isnan(value))
    return "nan";
  if (std::isinf(value))
    return value < 0 ? "-inf" : "inf";

  const int p = digits == 16 ? digits - 1 : digits;
  const std::string scientific = format(value, std::chars_format::scientific, p, p + 8);
  const size_t e = scientific.rfind('e');
  const size_t sign = e + 1;
  const int exponent = std::atoi(scientific.c_str() + sign);

  int n = digits;
  if (digits == 16 && exponent <= 11 && sign >= 4) {
    const std::string pair = scientific.substr(sign - 4, 2);
    if (pair == "00" || pair == "99")
      n = 15;
  }

  std::string out;
  const int f = n - exponent - 1;
  if (exponent < 0) {
    out = format(value, std::chars_format::fixed, f, f + 3);
    strip_trailing_zeros(out);
    if (out.size() > 24 || exponent < -9)
      out = format(value, std::chars_format::general, n - 1, n + 7);
  } else if (f < 0) {
    out = format(value, std::chars_format::scientific, 6, n + 7);
  } else {
    out = format(value, std::chars_format::fixed, f, n + 2);
    if (out.find('.') != std::string::npos)
      strip_trailing_zeros(out);
  }
  const size_t start = out.find_first_not_of(" \t\r\n\b");
  return start == std::string::npos ? std::string() : out.substr(start);
}

} // namespace

namespace kp
{

double strtod_c(const char *text, char **end)
{
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  if (c_locale == static_cast<locale_t>(0))
    return std::strtod(text, end);
  return strtod_l(text, end, c_locale);
}

} // namespace kp

extern "C" char *kp_dtoa(double value, char *buffer, int digits)
{
  if (digits < 1)
    digits = 1;
  if (digits > 17)
    digits = 17;
  const std::string text = decimal_text(value, digits);
  const size_t length = text.size() < KP_DTOA_SIZE ? text.size() : KP_DTOA_SIZE - 1;
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return buffer;
}

extern "C" double kp_atod(const char *text)
{
  return text == nullptr ? 0.0 : kp::strtod_c(text, nullptr);
}
