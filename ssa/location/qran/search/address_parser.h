// The one-line address parser: splits an address such as "123 N MAIN ST
// APT 4" into house number, prefix direction, street name, street type,
// suffix direction, unit type and unit number of a geocode parameter
// record.
#ifndef QRAN_SEARCH_ADDRESS_PARSER_H
#define QRAN_SEARCH_ADDRESS_PARSER_H

#include "qran_records.h"

#include <cstdint>
#include <string>

// The longest address text and the most tokens the parser takes; the rest
// is ignored.
constexpr size_t kMaxAddressLength = 267;
constexpr size_t kMaxAddressTokens = 20;

// Fills the address fields of `params` (each cut to its field): false for
// an address without tokens.
bool ParseAddress(const char *address, _QRANGeocodeParams &params);

// The value of a house-number text: its digits up to the first other
// character, cut back to the last "-" when one was seen there ("123-45" is
// 12345, "123-45A" 123, "12B" 12); 0 without digits.
int32_t HouseNumberValue(const char *text);

// The canonical abbreviation of a direction word, with a trailing blank
// when it has one character; other text is kept.
std::string TranslateDirection(const char *text);
// The canonical abbreviation of a street-type word; other text is kept.
std::string TranslateStreetType(const char *text);

// Copies the text into a fixed field, cut to the field's size - 1 and
// NUL-padded.
template <size_t N> void SetField(char (&field)[N], const std::string &text)
{
  const size_t length = text.size() < N - 1 ? text.size() : N - 1;
  text.copy(field, length);
  for (size_t i = length; i < N; ++i)
    field[i] = '\0';
}

// The text of a fixed field, which need not be terminated.
template <size_t N> std::string FieldText(const char (&field)[N])
{
  size_t length = 0;
  while (length < N && field[length] != '\0')
    ++length;
  return std::string(field, length);
}

#endif
