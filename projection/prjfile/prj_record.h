// The parsed form of a legacy keyword projection file.
#ifndef KP_PRJFILE_PRJ_RECORD_H
#define KP_PRJFILE_PRJ_RECORD_H

#include <cstdint>
#include <string>

namespace kp
{

// Upper-cased values of the header keywords and the parameter lines; an
// empty field is an absent keyword or line. Line 0 is the rest of the
// PARAMETERS line.
struct PrjRecord {
  static constexpr int kParameterLines = 16;

  std::string datum;
  std::string fipszone;
  std::string projection;
  std::string spheroid;
  std::string units;
  std::string xshift;
  std::string yshift;
  std::string zone;
  std::string zunits;
  std::string parameters[kParameterLines];
};

// Splits text into the record; returns 0, -102 (a header line with no
// keyword) or -103 (more than 15 lines after PARAMETERS).
int32_t tokenize_prj(const std::string &text, PrjRecord &record);

// Reads the whole file; -101 when it cannot be opened or is not a regular
// file of at most 1 MiB, else 0.
int32_t read_prj_file(const char *path, std::string &text);

// Field readers: the leading integer (0 when none), the leading number in
// the "C" locale (0 when none) and an angle line "d m s" in decimal
// degrees, negative when any of its three numbers has a minus sign.
int32_t prj_integer(const std::string &field);
double prj_number(const std::string &field);
double prj_angle(const std::string &field);
// An XSHIFT or YSHIFT value as prj_number reads it; false when it is not
// finite.
bool prj_shift(const std::string &field, double *value);
// Reads up to count leading numbers into values as "%lf %lf ..." does;
// returns how many were read (the rest keep their values).
int prj_numbers(const std::string &field, double *values, int count);

} // namespace kp

#endif
