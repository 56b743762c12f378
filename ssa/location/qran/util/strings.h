// Text helpers of the street library.
#ifndef QRAN_UTIL_STRINGS_H
#define QRAN_UTIL_STRINGS_H

#include <cstdint>
#include <optional>
#include <string>

// Removes trailing and then leading white space in place; returns text.
char *Trim(char *text);

// Skips a leading double quote (moving the pointer by one) and removes a
// trailing one.
void StripQuotas(char *&text);

// The text behind "name=" of the first of the `count` texts that begins
// with it (case-sensitive), or nothing.
std::optional<std::string> GetKeyword(const char *name, int32_t count, const char *const *list);

// Upper-cases `length` characters in place.
void AnsiUpperBuff(char *text, uint32_t length);

#endif
