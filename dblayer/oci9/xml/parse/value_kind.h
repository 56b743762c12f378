// What a parsed value is: a number, a text, or nothing (blank).
#pragma once

#include <stdint.h>

#include <string_view>

constexpr int32_t DB_XML_VALUE_BLANK = 3;

// DB_XML_VALUE_NUMBER when the whole text reads as a finite decimal or
// hexadecimal number (leading white space allowed; a literal zero is a
// number), with its value in *number; DB_XML_VALUE_BLANK for an empty or
// all-white-space text; DB_XML_VALUE_TEXT otherwise.
int32_t db_xml_parse_number(std::u16string_view text, double *number);
