#include "client/oracle_date_format.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace vlmoci
{
namespace
{

constexpr std::array<const char *, 12> kMonths = {
    "JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
    "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
constexpr std::array<const char *, 7> kDays = {"SUNDAY",   "MONDAY", "TUESDAY", "WEDNESDAY",
                                               "THURSDAY", "FRIDAY", "SATURDAY"};
constexpr std::array<const char *, 12> kRomanMonths = {"I",   "II", "III", "IV", "V",  "VI",
                                                       "VII", "VIII", "IX", "X",  "XI", "XII"};

// Elements, longest first where one begins another.
constexpr std::array<const char *, 42> kElements = {
    "SYYYY", "YYYY", "YYY",  "YY",   "Y",    "RRRR", "RR", "CC",    "MONTH", "MON",
    "MM",    "MI",   "RM",   "DDD",  "DD",   "DAY",  "DY", "D",     "J",     "WW",
    "W",     "IW",   "Q",    "HH24", "HH12", "HH",   "SSSSS", "SS", "A.M.",  "P.M.",
    "AM",    "PM",   "B.C.", "A.D.", "BC",   "AD",   "FM",    "FF", "X",     "TZH",
    "TZM",   "TZR"};

bool starts_with_element(std::string_view text, std::string_view element)
{
  if (text.size() < element.size())
    return false;
  for (std::size_t i = 0; i < element.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(text[i])) != element[i])
      return false;
  }
  return true;
}

bool leap(int32_t year)
{
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int32_t day_of_year(const DateTime &d)
{
  static constexpr int32_t before[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  return before[d.month - 1] + d.day + (d.month > 2 && leap(d.year) ? 1 : 0);
}

// The Julian day number (proleptic Gregorian calendar).
int64_t julian_day(int32_t year, int32_t month, int32_t day)
{
  const int64_t a = (14 - month) / 12;
  const int64_t y = static_cast<int64_t>(year) + 4800 - a;
  const int64_t m = month + 12 * a - 3;
  return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

// 0 for Sunday.
int32_t weekday(const DateTime &d)
{
  return static_cast<int32_t>((julian_day(d.year, d.month, d.day) + 1) % 7);
}

// The ISO week: weeks start on Monday, week 1 holds the year's first Thursday.
int32_t iso_week(const DateTime &d)
{
  const int32_t monday_based = (weekday(d) + 6) % 7; // 0 for Monday
  const int32_t week = (day_of_year(d) - monday_based + 9) / 7;
  if (week < 1) {
    DateTime last{d.year - 1, 12, 31};
    return iso_week(last);
  }
  if (week == 53) {
    const int32_t days = leap(d.year) ? 366 : 365;
    if (day_of_year(d) - monday_based + 3 > days) // Thursday of this week is next year
      return 1;
  }
  return week;
}

// A name in the case of the element as written: "MONTH", "Month", "month".
std::string named(std::string_view written, const char *upper_name)
{
  std::string name = upper_name;
  const bool first_upper = std::isupper(static_cast<unsigned char>(written[0])) != 0;
  bool second_upper = false; // of the next letter ("A.M.", "Month")
  for (std::size_t k = 1; k < written.size(); ++k) {
    if (std::isalpha(static_cast<unsigned char>(written[k]))) {
      second_upper = std::isupper(static_cast<unsigned char>(written[k])) != 0;
      break;
    }
  }
  for (std::size_t i = 0; i < name.size(); ++i) {
    const bool keep = first_upper && (i == 0 || second_upper);
    if (!keep)
      name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
  }
  return name;
}

std::string number(int64_t value, int width, bool fill)
{
  char text[32];
  if (fill)
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
  else
    std::snprintf(text, sizeof text, "%0*lld", width, static_cast<long long>(value));
  return text;
}

} // namespace

std::string oracle_date_text(const DateTime &date, std::string_view format)
{
  std::string out;
  bool fill = false;
  const int32_t year = date.year < 0 ? -date.year : date.year;
  std::size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    if (c == '"') {
      std::size_t close = format.find('"', i + 1);
      if (close == std::string_view::npos)
        close = format.size();
      out.append(format.substr(i + 1, close - i - 1));
      i = close + 1;
      continue;
    }
    const char *element = nullptr;
    for (const char *e : kElements) {
      if (starts_with_element(format.substr(i), e)) {
        element = e;
        break;
      }
    }
    if (!element) {
      out += c;
      ++i;
      continue;
    }
    const std::string_view written = format.substr(i, std::string_view(element).size());
    i += written.size();
    const std::string_view e = element;
    if (e == "FM") {
      fill = !fill;
    } else if (e == "FF") {
      std::size_t digits = static_cast<std::size_t>(std::clamp(date.fraction_digits, 0, 9));
      if (i < format.size() && format[i] >= '1' && format[i] <= '9')
        digits = static_cast<std::size_t>(format[i++] - '0');
      out += number(date.nanos, 9, false).substr(0, digits);
    } else if (e == "X") {
      out += '.';
    } else if (e == "TZH") {
      out += date.zone_minutes < 0 ? '-' : '+';
      out += number(std::abs(date.zone_minutes) / 60, 2, false);
    } else if (e == "TZM") {
      out += number(std::abs(date.zone_minutes) % 60, 2, false);
    } else if (e == "TZR") { // the zone as its offset
      out += date.zone_minutes < 0 ? '-' : '+';
      out += number(std::abs(date.zone_minutes) / 60, 2, false) + ":" +
             number(std::abs(date.zone_minutes) % 60, 2, false);
    } else if (e == "SYYYY") {
      out += date.year < 0 ? "-" : (fill ? "" : " ");
      out += number(year, 4, fill);
    } else if (e == "YYYY" || e == "RRRR") {
      out += number(year, 4, fill);
    } else if (e == "YYY") {
      out += number(year % 1000, 3, fill);
    } else if (e == "YY" || e == "RR") {
      out += number(year % 100, 2, fill);
    } else if (e == "Y") {
      out += number(year % 10, 1, fill);
    } else if (e == "CC") {
      out += number(year / 100 + (year % 100 != 0 ? 1 : 0), 2, fill);
    } else if (e == "MONTH" || e == "DAY") {
      std::string name = named(written, e == "MONTH" ? kMonths[date.month - 1]
                                                     : kDays[weekday(date)]);
      if (!fill)
        name.resize(9, ' ');
      out += name;
    } else if (e == "MON" || e == "DY") {
      std::string name = named(written, e == "MON" ? kMonths[date.month - 1]
                                                   : kDays[weekday(date)]);
      out += name.substr(0, 3);
    } else if (e == "RM") {
      out += named(written, kRomanMonths[date.month - 1]);
    } else if (e == "MM") {
      out += number(date.month, 2, fill);
    } else if (e == "DDD") {
      out += number(day_of_year(date), 3, fill);
    } else if (e == "DD") {
      out += number(date.day, 2, fill);
    } else if (e == "D") {
      out += number(weekday(date) + 1, 1, fill);
    } else if (e == "J") {
      out += number(julian_day(date.year, date.month, date.day), 7, fill);
    } else if (e == "WW") {
      out += number((day_of_year(date) - 1) / 7 + 1, 2, fill);
    } else if (e == "W") {
      out += number((date.day - 1) / 7 + 1, 1, fill);
    } else if (e == "IW") {
      out += number(iso_week(date), 2, fill);
    } else if (e == "Q") {
      out += number((date.month - 1) / 3 + 1, 1, fill);
    } else if (e == "HH24") {
      out += number(date.hour, 2, fill);
    } else if (e == "HH" || e == "HH12") {
      out += number(date.hour % 12 == 0 ? 12 : date.hour % 12, 2, fill);
    } else if (e == "MI") {
      out += number(date.minute, 2, fill);
    } else if (e == "SSSSS") {
      out += number(date.hour * 3600 + date.minute * 60 + date.second, 5, fill);
    } else if (e == "SS") {
      out += number(date.second, 2, fill);
    } else if (e == "AM" || e == "PM" || e == "A.M." || e == "P.M.") {
      const bool dotted = e.size() == 4;
      const char *meridian = date.hour < 12 ? (dotted ? "A.M." : "AM") : (dotted ? "P.M." : "PM");
      out += named(written, meridian);
    } else {
      const bool dotted = e.size() == 4;
      const char *era = date.year < 0 ? (dotted ? "B.C." : "BC") : (dotted ? "A.D." : "AD");
      out += named(written, era);
    }
  }
  return out;
}

} // namespace vlmoci
