// Number and angle texts of the legacy projection file, independent of the
// process locale.
#include "prjfile/prj_writer.h"

#include <charconv>
#include <cmath>

namespace kp
{
namespace
{

std::string padded(const std::string &text, size_t width)
{
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

std::string fixed(double value, int decimals)
{
  char digits[400];
  const auto end =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals).ptr;
  return std::string(digits, end);
}

} // namespace

std::string prj_number_text(double value)
{
  char text[KP_DTOA_SIZE];
  return kp_dtoa(value, text, 16);
}

std::string prj_angle_text(double v)
{
  // Whole numbers are kept in doubles, so that any finite angle is safe.
  const double a = std::fabs(v);
  const double s = a * 3600.0;
  double degrees = std::trunc(a);
  const double r = s - 3600.0 * degrees;
  double minutes = std::trunc(r / 60.0);
  double seconds = r - 60.0 * minutes;
  if (!(seconds < 59.9999995)) {
    seconds = 0.0;
    minutes += 1.0;
    if (minutes == 60.0) {
      minutes = 0.0;
      degrees += 1.0;
    }
  }

  std::string second_text = padded(fixed(seconds, 6), 9);
  while (second_text.back() == '0')
    second_text.pop_back();
  if (second_text.back() == '.')
    second_text.push_back('0');
  const std::string degree_text =
      degrees == 0.0 && v < 0.0 ? "  -0" : padded(fixed(v < 0.0 ? -degrees : degrees, 0), 4);
  return degree_text + ' ' + padded(fixed(minutes, 0), 2) + ' ' + second_text;
}

} // namespace kp
