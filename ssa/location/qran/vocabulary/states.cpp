#include "qran_vocabulary.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

namespace
{

constexpr int32_t kStateCount = 60;
// FIPS codes below this are states, except the District of Columbia.
constexpr int32_t kFirstOutlyingCode = 57;
constexpr int32_t kDistrictOfColumbia = 11;

int32_t IndexOfFIPS(int32_t fips)
{
  for (int32_t i = 0; i < kStateCount; ++i)
    if (StateFIPSCodes[i] == fips)
      return i;
  return -1;
}

std::string KeyOf(const char *text)
{
  std::string key(std::strlen(text) + 1, '\0');
  LongSoundex(text, key.data());
  key.resize(std::strlen(key.c_str()));
  return key;
}

void CopyCut(char *buffer, int32_t size, const char *text)
{
  if (buffer != nullptr && size > 0)
    std::snprintf(buffer, static_cast<size_t>(size), "%s", text);
}

} // namespace

extern "C" {

const char *const StateNames[kStateCount] = {
    "Alabama",
    "Alaska",
    "Arizona",
    "Arkansas",
    "California",
    "Colorado",
    "Connecticut",
    "Delaware",
    "District of Columbia",
    "Florida",
    "Georgia",
    "Hawaii",
    "Idaho",
    "Illinois",
    "Indiana",
    "Iowa",
    "Kansas",
    "Kentucky",
    "Louisiana",
    "Maine",
    "Maryland",
    "Massachusetts",
    "Michigan",
    "Minnesota",
    "Mississippi",
    "Missouri",
    "Montana",
    "Nebraska",
    "Nevada",
    "New Hampshire",
    "New Jersey",
    "New Mexico",
    "New York",
    "North Carolina",
    "North Dakota",
    "Ohio",
    "Oklahoma",
    "Oregon",
    "Pennsylvania",
    "Rhode Island",
    "South Carolina",
    "South Dakota",
    "Tennessee",
    "Texas",
    "Utah",
    "Vermont",
    "Virginia",
    "Washington",
    "West Virginia",
    "Wisconsin",
    "Wyoming",
    "American Samoa",
    "Federated States of Micronesia",
    "Guam",
    "Marshall Islands",
    "Northern Mariana Islands",
    "Palau",
    "Puerto Rico",
    "U.S. Minor Outlying Islands",
    "Virgin Islands of the United States",
};

const char *const StateAbbreviations[kStateCount] = {
    "AL", "AK", "AZ", "AR", "CA", "CO", "CT", "DE", "DC", "FL", "GA", "HI", "ID", "IL", "IN",
    "IA", "KS", "KY", "LA", "ME", "MD", "MA", "MI", "MN", "MS", "MO", "MT", "NE", "NV", "NH",
    "NJ", "NM", "NY", "NC", "ND", "OH", "OK", "OR", "PA", "RI", "SC", "SD", "TN", "TX", "UT",
    "VT", "VA", "WA", "WV", "WI", "WY", "AS", "x1", "GU", "x2", "MP", "x3", "PR", "UM", "VI",
};

const int32_t StateFIPSCodes[kStateCount] = {
    1,  2,  4,  5,  6,  8,  9,  10, 11, 12, 13, 15, 16, 17, 18, 19, 20, 21, 22, 23,
    24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 44,
    45, 46, 47, 48, 49, 50, 51, 53, 54, 55, 56, 60, 64, 66, 68, 69, 70, 72, 74, 78,
};

int32_t StateIsAbbreviation(const char *text)
{
  if (text == nullptr || strnlen(text, 3) > 2)
    return -1;
  for (int32_t i = 0; i < kStateCount; ++i)
    if (strcasecmp(StateAbbreviations[i], text) == 0)
      return i;
  return -1;
}

int32_t GetStateFIPSBySoundex(const char *text, int32_t *not_found)
{
  if (text != nullptr) {
    const std::string key = KeyOf(text);
    for (int32_t i = 0; i < kStateCount; ++i)
      if (KeyOf(StateNames[i]) == key) {
        if (not_found != nullptr)
          *not_found = 0;
        return StateFIPSCodes[i];
      }
  }
  if (not_found != nullptr)
    *not_found = 1;
  return 0;
}

int32_t GetStateFIPS(const char *text)
{
  if (text == nullptr)
    return 0;
  const int32_t abbreviation = StateIsAbbreviation(text);
  if (abbreviation >= 0)
    return StateFIPSCodes[abbreviation];
  for (int32_t i = 0; i < kStateCount; ++i)
    if (strcasecmp(StateNames[i], text) == 0)
      return StateFIPSCodes[i];
  int32_t not_found = 0;
  return GetStateFIPSBySoundex(text, &not_found);
}

const char *GetStNameByFIPS(int32_t fips)
{
  const int32_t index = IndexOfFIPS(fips);
  return index >= 0 ? StateNames[index] : "";
}

const char *GetStAbbrByFIPS(int32_t fips)
{
  const int32_t index = IndexOfFIPS(fips);
  return index >= 0 ? StateAbbreviations[index] : "";
}

char *GetStateName(int32_t fips, char *buffer, int32_t size)
{
  CopyCut(buffer, size, GetStNameByFIPS(fips));
  return buffer;
}

char *FullStateName(char *buffer, int32_t size, int32_t fips)
{
  const char *name = GetStNameByFIPS(fips);
  if (name[0] != '\0' && fips < kFirstOutlyingCode && fips != kDistrictOfColumbia) {
    if (buffer != nullptr && size > 0)
      std::snprintf(buffer, static_cast<size_t>(size), "State of %s", name);
  } else {
    CopyCut(buffer, size, name);
  }
  return buffer;
}

} // extern "C"
