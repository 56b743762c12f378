// The fields of a line of a user object-edit file, and what a field reads as.
#ifndef KP_CATALOGUE_OBJEDIT_FIELDS_H
#define KP_CATALOGUE_OBJEDIT_FIELDS_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kp::catalogue::objedit
{

// Fields a line holds at most; the rest of the line is ignored.
constexpr size_t kMaxFields = 64;

// Splits a line at commas and double quotes (a run of them is one
// separator), trims tabs, carriage returns, line feeds, backspaces and blanks
// from each field and drops the fields that are left empty.
std::vector<std::string> split_fields(std::string_view line);

// A code: a decimal integer (optional sign, text after the digits ignored),
// or, when that reads as 0, the code of a symbolic name ("KP_D_WGS_1984");
// 0 when neither gives one. A number beyond 32 bits reads as 0.
int32_t code_field(const std::string &field);

// A number with the period as decimal mark whatever the process locale; text
// after the number is ignored, a field without one reads as 0.
double number_field(const std::string &field);

} // namespace kp::catalogue::objedit

#endif
