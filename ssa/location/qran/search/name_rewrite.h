// Rewrites of street and zone names for a second dictionary lookup:
// "HIGHWAY 5" becomes "STATE HWY 5", "SAINT JAMES" "ST JAMES", "ST JAMES"
// "SAINT JAMES", "AVENUE B" "B".
#ifndef QRAN_SEARCH_NAME_REWRITE_H
#define QRAN_SEARCH_NAME_REWRITE_H

#include <cstdint>
#include <optional>
#include <string>

// The replacement of a word at a position (from 0): the first row of the
// table that applies, or the word itself.
std::string SubstKey(const std::string &word, int32_t position);

// The name with every word replaced, joined by single blanks; nothing
// when the result has the name's phonetic key.
std::optional<std::string> WiseProcessName(const std::string &name);

#endif
