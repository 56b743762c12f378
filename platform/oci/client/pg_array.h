// One-dimensional PostgreSQL arrays in their text form: the values of a
// PL/SQL index-by table bind go to the server as one array and come back
// as one; collections of objects travel the same way.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/value_in.h"

namespace vlmoci {

// A text as a quoted element of an array or a field of a record: "a\"b".
std::string quoted_element(std::string_view text);

// The array literal of the values ("{...}"); binary values as bytea hex.
std::string array_literal(const std::vector<ParameterValue>& values);

// The elements of a one-dimensional array's text form, NULL as nullopt;
// false when the text is not such an array.
bool parse_array(std::string_view text, std::vector<std::optional<std::string>>& out);

}  // namespace vlmoci
