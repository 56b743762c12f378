#include "client/oracle_interval.h"

#include <cstdlib>

namespace vlmoci
{
namespace
{

constexpr int64_t kMicrosPerDay = 86400LL * 1000000;
constexpr int kFullPrecision = 0xFFFF;
// PostgreSQL's interval field bits (datetime.h): MONTH, YEAR, DAY, HOUR,
// MINUTE, SECOND.
constexpr int kMonth = 1 << 1, kYear = 1 << 2, kDay = 1 << 3, kHour = 1 << 10,
              kMinute = 1 << 11, kSecond = 1 << 12;
constexpr int kEveryField = 0x7FFF;

bool digit(char c)
{
  return c >= '0' && c <= '9';
}

// The number in "(n)" after `at`, else `otherwise`.
int32_t parenthesised(std::string_view text, std::size_t at, int32_t otherwise)
{
  while (at < text.size() && text[at] == ' ')
    ++at;
  if (at >= text.size() || text[at] != '(')
    return otherwise;
  return static_cast<int32_t>(std::strtol(std::string(text.substr(at + 1)).c_str(), nullptr, 10));
}

std::string padded(int64_t n, int32_t digits)
{
  std::string s = std::to_string(n);
  if (static_cast<int32_t>(s.size()) < digits)
    s.insert(0, static_cast<std::size_t>(digits) - s.size(), '0');
  return s;
}

} // namespace

bool parse_interval_text(std::string_view text, IntervalValue &value)
{
  value = IntervalValue{};
  std::size_t i = 0;
  auto skip_blanks = [&] {
    while (i < text.size() && text[i] == ' ')
      ++i;
  };
  for (skip_blanks(); i < text.size(); skip_blanks()) {
    const bool negative = text[i] == '-';
    if (text[i] == '-' || text[i] == '+')
      ++i;
    const std::size_t digits = i;
    int64_t n = 0;
    while (i < text.size() && digit(text[i]) && i - digits < 12)
      n = n * 10 + (text[i++] - '0');
    if (i == digits)
      return false;
    if (i < text.size() && text[i] == ':') { // hh:mm:ss[.ffffff]
      int64_t minutes = 0, seconds = 0, fraction = 0, scale = 1000000;
      auto field = [&](int64_t &out) {
        if (i >= text.size() || text[i] != ':')
          return false;
        const std::size_t from = ++i;
        while (i < text.size() && digit(text[i]) && i - from < 2)
          out = out * 10 + (text[i++] - '0');
        return i > from;
      };
      if (!field(minutes) || !field(seconds))
        return false;
      if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && digit(text[i])) {
          if (scale > 1) {
            scale /= 10;
            fraction += (text[i] - '0') * scale;
          }
          ++i;
        }
      }
      const int64_t micros = ((n * 60 + minutes) * 60 + seconds) * 1000000 + fraction;
      value.micros += negative ? -micros : micros;
      continue;
    }
    skip_blanks();
    const std::size_t unit = i;
    while (i < text.size() && text[i] >= 'a' && text[i] <= 'z')
      ++i;
    const std::string_view name = text.substr(unit, i - unit);
    const int64_t signed_n = negative ? -n : n;
    if (name == "day" || name == "days")
      value.micros += signed_n * kMicrosPerDay;
    else if (name == "mon" || name == "mons")
      value.months += signed_n;
    else if (name == "year" || name == "years")
      value.months += signed_n * 12;
    else
      return false;
  }
  return true;
}

bool interval_layout(int type_modifier, IntervalLayout &layout)
{
  if (type_modifier < 0)
    return false;
  const int fields = (type_modifier >> 16) & kEveryField;
  const int precision = type_modifier & 0xFFFF;
  layout = IntervalLayout{};
  if (fields == kEveryField) {
    layout.leading = 9;
    layout.year_to_month = precision == 0;
    layout.fraction = layout.year_to_month ? 0 : 9;
    return true;
  }
  if (fields == (kDay | kHour | kMinute | kSecond) && precision == 6) { // a difference
    layout.leading = 9;
    return true;
  }
  layout.year_to_month = (fields & (kYear | kMonth)) != 0 &&
                         (fields & (kDay | kHour | kMinute | kSecond)) == 0;
  if (layout.year_to_month || !(fields & kSecond))
    layout.fraction = 0;
  else
    layout.fraction = precision == kFullPrecision ? 6 : precision;
  return true;
}

bool interval_declaration(std::string_view declaration, IntervalLayout &layout)
{
  constexpr std::string_view kInterval = "INTERVAL ";
  if (declaration.substr(0, kInterval.size()) != kInterval)
    return false;
  const std::string_view rest = declaration.substr(kInterval.size());
  layout = IntervalLayout{};
  if (rest.substr(0, 4) == "YEAR") {
    layout.year_to_month = true;
    layout.fraction = 0;
    layout.leading = parenthesised(rest, 4, 2);
    return true;
  }
  if (rest.substr(0, 3) != "DAY")
    return false;
  layout.leading = parenthesised(rest, 3, 2);
  const std::size_t second = rest.find("SECOND");
  if (second == std::string_view::npos)
    return false;
  layout.fraction = parenthesised(rest, second + 6, 6);
  return true;
}

std::string oracle_interval_text(const IntervalValue &value, const IntervalLayout &layout)
{
  if (layout.year_to_month) {
    const int64_t months = value.months;
    const uint64_t magnitude = months < 0 ? 0ULL - static_cast<uint64_t>(months)
                                          : static_cast<uint64_t>(months);
    return std::string(months < 0 ? "-" : "+") +
           padded(static_cast<int64_t>(magnitude / 12), layout.leading) + "-" +
           padded(static_cast<int64_t>(magnitude % 12), 2);
  }
  const int64_t micros = value.micros + value.months * 30 * kMicrosPerDay;
  uint64_t magnitude =
      micros < 0 ? 0ULL - static_cast<uint64_t>(micros) : static_cast<uint64_t>(micros);
  const int32_t fraction = layout.fraction < 0 ? 0 : layout.fraction > 9 ? 9 : layout.fraction;
  if (fraction < 6) { // round to the fraction's digits
    uint64_t unit = 1;
    for (int32_t k = fraction; k < 6; ++k)
      unit *= 10;
    magnitude = (magnitude + unit / 2) / unit * unit;
  }
  const uint64_t day = static_cast<uint64_t>(kMicrosPerDay);
  const uint64_t days = magnitude / day;
  uint64_t rest = magnitude % day;
  const uint64_t micro = rest % 1000000;
  rest /= 1000000;
  std::string text = std::string(micros < 0 ? "-" : "+") +
                     padded(static_cast<int64_t>(days), layout.leading) + " " +
                     padded(static_cast<int64_t>(rest / 3600), 2) + ":" +
                     padded(static_cast<int64_t>(rest / 60 % 60), 2) + ":" +
                     padded(static_cast<int64_t>(rest % 60), 2);
  if (fraction > 0)
    text += "." + (padded(static_cast<int64_t>(micro), 6) + "000").substr(0, static_cast<std::size_t>(fraction));
  return text;
}

} // namespace vlmoci
