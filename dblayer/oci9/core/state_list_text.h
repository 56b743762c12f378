// The check of a list of states a caller writes into SQL text.
#pragma once

#include <cctype>

// True for integers, each with an optional minus sign, separated by commas
// and blanks; false for null or an empty list.
inline bool db_is_state_list(const char *states)
{
  if (!states || !states[0])
    return false;
  bool in_number = false, wants_number = true;
  for (const char *c = states; *c; ++c) {
    if (std::isdigit(static_cast<unsigned char>(*c))) {
      in_number = true;
      wants_number = false;
    } else if (*c == '-' && wants_number && std::isdigit(static_cast<unsigned char>(c[1]))) {
      wants_number = false;
    } else if (*c == ',' && in_number) {
      in_number = false;
      wants_number = true;
    } else if (*c != ' ' || (!in_number && !wants_number)) {
      return false;
    }
  }
  return in_number;
}
