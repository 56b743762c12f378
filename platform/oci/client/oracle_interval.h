// Intervals: PostgreSQL's interval text read as months and microseconds,
// and written as Oracle writes an INTERVAL into a character define
// ("+000000001 02:03:04.500000", "+01-02").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "oci.h"

namespace vlmoci
{

constexpr ub2 kSqltIntervalYearToMonth = 189;
constexpr ub2 kSqltIntervalDayToSecond = 190;

// An interval's value: months apart (YEAR TO MONTH) and the rest.
struct IntervalValue {
  int64_t months = 0;
  int64_t micros = 0; // days, hours, minutes, seconds and fraction
};

// Oracle's type of an interval: which of the two, the digits of its
// leading field and of its seconds' fraction.
struct IntervalLayout {
  bool year_to_month = false;
  int32_t leading = 2;
  int32_t fraction = 6;
};

// PostgreSQL's text form ("1 year 2 mons", "-1 days -02:03:04.5"); false
// when unreadable.
bool parse_interval_text(std::string_view text, IntervalValue &value);

// The layout a PostgreSQL interval type modifier gives. False for -1 (an
// untyped interval: DATE - DATE, fetched as days). A modifier of every
// field is what the translator gives the results of NUMTODSINTERVAL and
// TO_DSINTERVAL (fraction 6: DAY(9) TO SECOND(9)) and of NUMTOYMINTERVAL
// and TO_YMINTERVAL (fraction 0: YEAR(9) TO MONTH), DAY TO SECOND(6) what
// it gives the difference of two timestamps (DAY(9) TO SECOND(6)); others
// are literals and columns (leading precision 2, a fraction only when
// SECOND is one of the fields).
bool interval_layout(int type_modifier, IntervalLayout &layout);

// The layout of a recorded Oracle declaration ("INTERVAL DAY(3) TO
// SECOND(2)", "INTERVAL YEAR(4) TO MONTH"); false for another type.
bool interval_declaration(std::string_view declaration, IntervalLayout &layout);

// The value as Oracle writes it: sign, days to the leading digits, time
// and the fraction rounded to its digits; or sign, years and months. A
// month counts 30 days in DAY TO SECOND.
std::string oracle_interval_text(const IntervalValue &value, const IntervalLayout &layout);

} // namespace vlmoci
