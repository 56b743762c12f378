// The examples' data file reader: the lines it takes and splits, the ones
// it refuses (and goes on after), and the house numbers of a field.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data_file.h"

namespace
{

// What data_file_next made of each line of `text` (three fields of at most
// 4, 4 and any characters): the fields joined by '|', "BAD <line>" for a
// refused line.
std::vector<std::string> read_all(const std::string &text)
{
  std::vector<std::string> lines;
  FILE *file = fmemopen(const_cast<char *>(text.data()), text.size(), "r");
  EXPECT_NE(file, nullptr);
  if (file == nullptr)
    return lines;
  DataFile data{file, 0, ""};
  const size_t longest[] = {4, 4, DATA_LINE_SIZE};
  char *fields[3];
  for (int read; (read = data_file_next(&data, fields, 3, longest)) != DATA_END;) {
    lines.push_back(read == DATA_LINE ? std::string(fields[0]) + "|" + fields[1] + "|" + fields[2]
                                      : "BAD " + std::to_string(data.line_number));
  }
  fclose(file);
  return lines;
}

TEST(DataFile, LinesAreSplitIntoTheirFieldsAndOthersAreRefused)
{
  const std::string too_long(DATA_LINE_SIZE, 'x');
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"abcd;efgh;POINT (1 1)\n", {"abcd|efgh|POINT (1 1)"}},
      {"# a comment;;\n\nab;cd;ef", {"ab|cd|ef"}},     // no line end after the last
      {"ab;cd;ef\r\n;;\r\n", {"ab|cd|ef", "||"}},      // two-character line ends; empty fields
      {"abcde;x;y\nab;cdefg;y\n", {"BAD 1", "BAD 2"}}, // one longer than its field
      {"ab;cd\nab;cd;ef;gh\nab;cd;ef\n", {"BAD 1", "BAD 2", "ab|cd|ef"}},
      {"ab;cd;" + too_long.substr(7) + "\nab;cd;ef\n",
       {"ab|cd|" + too_long.substr(7), "ab|cd|ef"}}, // longest
      {"ab;cd;" + too_long.substr(6) + "\nab;cd;ef\n", {"BAD 1", "ab|cd|ef"}},
      {std::string("ab;c\0d;ef\nab;cd;ef\n", 19), {"BAD 1", "ab|cd|ef"}},
      {"", {}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(read_all(c.text), c.lines) << c.text.substr(0, 40);
}

TEST(DataFile, AFieldIsANumberWithinItsRange)
{
  struct Case {
    const char *text;
    int result;
    int32_t value;
  } cases[] = {
      {"0", 0, 0}, {"999999", 0, 999999}, {"1000000", -1, 0}, {"-1", -1, 0},
      {"", -1, 0}, {"12a", -1, 0},        {"0x10", -1, 0},    {"99999999999999999999", -1, 0},
  };
  for (const Case &c : cases) {
    int32_t value = -7;
    EXPECT_EQ(data_field_number(c.text, 0, 999999, &value), c.result) << c.text;
    EXPECT_EQ(value, c.result == 0 ? c.value : -7) << c.text;
  }
}

} // namespace
