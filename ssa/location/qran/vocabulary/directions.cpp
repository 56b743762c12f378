#include "qran_vocabulary.h"

#include <string>

namespace
{

struct Direction {
  const char *abbreviation;
  const char *full_name;
};

// Code 5's full name reads "NORTHWEST" so that full names are found back.
constexpr Direction kDirections[] = {
    {"", ""},
    {"N", "NORTH"},
    {"S", "SOUTH"},
    {"E", "EAST"},
    {"W", "WEST"},
    {"NW", "NORTHWEST"},
    {"NE", "NORTHEAST"},
    {"SW", "SOUTHWEST"},
    {"SE", "SOUTHEAST"},
};
constexpr int32_t kDirectionCount = 9;

const Direction &DirectionOf(int32_t code)
{
  return kDirections[code > 0 && code < kDirectionCount ? code : 0];
}

} // namespace

extern "C" {

const QRANTranslation StreetDirTransTable[] = {
    {"WEST", "W"},       {"WST", "W"},        {"EAST", "E"},       {"NORTH", "N"},
    {"NO", "N"},         {"SOUTH", "S"},      {"SO", "S"},         {"NORTHWEST", "NW"},
    {"NORTHEAST", "NE"}, {"SOUTHWEST", "SW"}, {"SOUTHEAST", "SE"}, {"W", "W"},
    {"E", "E"},          {"N", "N"},          {"S", "S"},          {"NW", "NW"},
    {"NE", "NE"},        {"SW", "SW"},        {"SE", "SE"},        {"", ""},
};

const QRANTranslation UnitTypeTransTable[] = {
    {"APARTMENT", "APT"},  {"APT", "APT"},     {"BASEMENT", "BSMT"},
    {"BSMNT", "BSMT"},     {"BSMT", "BSMT"},   {"BLDG", "BLDG"},
    {"BUILDING", "BLDG"},  {"ENTRY", "ENTRY"}, {"FRONT", "FRNT"},
    {"FRNT", "FRNT"},      {"LOT", "LOT"},     {"MS", "MS"},
    {"NUMBER", "#"},       {"NO", "#"},        {"#", "#"},
    {"PENTHOUSE", "PNTH"}, {"PNTH", "PNTH"},   {"REAR", "REAR"},
    {"RM", "RM"},          {"ROOM", "RM"},     {"SP", "SP"},
    {"SPACE", "SP"},       {"STALL", "STLL"},  {"STLL", "STLL"},
    {"STE", "STE"},        {"SUITE", "STE"},   {"UNIT", "UNIT"},
    {"UN", "UNIT"},        {"", ""},
};

int32_t GetDirection(const char *text)
{
  if (text == nullptr || text[0] == '\0')
    return 0;
  const int sum = static_cast<unsigned char>(text[0]) + static_cast<unsigned char>(text[1]) - 64;
  switch (sum) {
  case 5:
  case 37:
    return 3;
  case 14:
  case 46:
    return 1;
  case 19:
  case 51:
    return 2;
  case 23:
  case 55:
    return 4;
  case 83:
    return 6;
  case 88:
    return 8;
  case 101:
    return 5;
  case 106:
    return 7;
  default:
    return 0;
  }
}

const char *GetDirectionAbbr(int32_t code)
{
  return DirectionOf(code).abbreviation;
}

const char *GetFullDirection(int32_t code)
{
  return DirectionOf(code).full_name;
}

const char *GetDirectionTIGER(const char *text)
{
  if (text == nullptr)
    return nullptr;
  std::string copy = text;
  const char *canonical = GetTranslationByTable(copy.data(), StreetDirTransTable);
  return canonical != nullptr ? canonical : text;
}

} // extern "C"
