// A DATE written in an Oracle date format, as the session's NLS_DATE_FORMAT
// writes a DATE fetched into a character define.
#pragma once

#include <string>
#include <string_view>

#include "client/oracle_date.h"

namespace vlmoci
{

// Oracle's default NLS_DATE_FORMAT, NLS_TIMESTAMP_FORMAT and
// NLS_TIMESTAMP_TZ_FORMAT.
constexpr std::string_view kDefaultDateFormat = "DD-MON-RR";
constexpr std::string_view kDefaultTimestampFormat = "DD-MON-RR HH.MI.SSXFF AM";
constexpr std::string_view kDefaultTimestampTzFormat = "DD-MON-RR HH.MI.SSXFF AM TZR";

// The date in `format`: years (SYYYY, YYYY, YYY, YY, Y, RRRR, RR, CC),
// months (MM, MONTH, MON, RM), days (DD, DDD, D, DAY, DY, J), weeks (WW, W,
// IW), Q, hours (HH, HH12, HH24), MI, SS, SSSSS, FF and FF1 .. FF9 (the
// fraction), X (the point), TZH, TZM and TZR (the zone's offset), AM/PM
// (A.M./P.M.), BC/AD,
// "quoted text" and punctuation; FM toggles fill mode (no padding). Names
// take the case of the element as written (MONTH, Month, month). Other
// letters are written as they stand.
std::string oracle_date_text(const DateTime &date, std::string_view format);

} // namespace vlmoci
