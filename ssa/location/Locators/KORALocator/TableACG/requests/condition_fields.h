// The fields of a conditional or fallback where value.
#ifndef KORAGEO_CONDITION_FIELDS_H
#define KORAGEO_CONDITION_FIELDS_H

#include <string>
#include <vector>

namespace korageo
{

// Splits a value at commas: double quotes protect commas and blanks, a
// backslash takes the next character as it is, a ";" outside quotes ends
// the value; unquoted blanks around fields are removed.
std::vector<std::string> split_condition(const std::string &value);

} // namespace korageo

#endif
