// DATEs written in Oracle date formats.
#include <gtest/gtest.h>

#include <string>

#include "client/oracle_date_format.h"

namespace vlmoci::oracle_date_format_test
{
namespace
{

struct Case {
  DateTime date;
  const char *format;
  const char *text;
};

TEST(OracleDateFormat, WritesEachElementAsOracleDoes)
{
  const DateTime monday{2004, 2, 9, 14, 5, 6};
  const Case cases[] = {
      {monday, "DD-MON-RR", "09-FEB-04"},
      {monday, "YYYY-MM-DD HH24:MI:SS", "2004-02-09 14:05:06"},
      {monday, "Day, Month DD", "Monday   , February  09"},
      {monday, "fmDay, Month DD", "Monday, February 9"},
      {monday, "fmDD fmMM", "9 02"},
      {monday, "DY Dy dy MON Mon mon", "MON Mon mon FEB Feb feb"},
      {monday, "HH HH12 AM a.m. P.M.", "02 02 PM p.m. P.M."},
      {monday, "DDD D J Q WW W IW", "040 2 2453045 1 06 2 07"},
      {monday, "SSSSS CC RM rm", "50706 21 II ii"},
      {monday, "\"Quarter\" Q, YYY Y RRRR", "Quarter 1, 004 4 2004"},
      {{2004, 2, 9, 0, 0, 0}, "HH12:MI AM", "12:00 AM"},
      {{-44, 3, 15, 0, 0, 0}, "SYYYY BC B.C. AD", "-0044 BC B.C. BC"},
      {{1999, 12, 31, 0, 0, 0}, "SYYYY A.D.", " 1999 A.D."},
      // ISO weeks across the turn of a year.
      {{2005, 1, 1, 0, 0, 0}, "IW", "53"},
      {{2008, 12, 29, 0, 0, 0}, "IW", "01"},
      {{2004, 1, 1, 0, 0, 0}, "fmIW DDD D", "1 1 5"},
      // TIMESTAMPs: the fraction (FF alone: its type's digits) and the zone.
      {{2004, 2, 9, 22, 11, 12, 250000000}, "HH.MI.SSXFF AM", "10.11.12.250000 PM"},
      {{2004, 2, 9, 10, 11, 12, 123456789, 0, 3}, "SSXFF FF1 FF9", "12.123 1 123456789"},
      {{2004, 2, 9, 10, 11, 12, 0, -330}, "HH24 TZH:TZM TZR", "10 -05:30 -05:30"},
      {{2004, 2, 9, 10, 11, 12, 0, 120}, "TZR", "+02:00"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(oracle_date_text(c.date, c.format), c.text) << c.format;
}

} // namespace
} // namespace vlmoci::oracle_date_format_test
