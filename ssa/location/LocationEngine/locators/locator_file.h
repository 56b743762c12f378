// The reader of locator files.
#ifndef LE_LOCATORS_LOCATOR_FILE_H
#define LE_LOCATORS_LOCATOR_FILE_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace le
{

// Characters of a locator file line without its end.
constexpr size_t LOCATOR_FILE_LINE_MAX = 573;

// The name and value pairs of the lines of `file`, in order. On a line that
// holds no property, too long a line, name or value: the line's number in
// `bad_line` and LE_LOCATOR_FILE_INVALID_PROPERTY.
int32_t read_locator_lines(FILE *file, std::vector<std::pair<std::string, std::string>> &pairs,
                           int32_t &bad_line);

} // namespace le

#endif
