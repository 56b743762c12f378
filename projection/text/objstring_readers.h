// Helpers shared by the readers of bracketed text.
#ifndef KP_TEXT_OBJSTRING_READERS_H
#define KP_TEXT_OBJSTRING_READERS_H

#include "kpproj.h"

#include <string>

namespace kp
{

// Index of the first token equal to keyword (any letter case) from start
// on, looked for while at least minimum tokens remain; -1 when none.
int32_t find_keyword(char **tokens, int32_t count, int32_t start, const char *keyword,
                     int32_t minimum);

// The name an element's name token stands for: cut to 63 characters, "_"
// for the empty name, protected commas restored. protected_comma tells
// whether the name held a comma.
std::string element_name(const char *token, bool *protected_comma = nullptr);

// Where a reader found its element: keyword index and last token used.
struct Extent {
  int32_t first = 0;
  int32_t last = 0;
};

// Stores the extent through the caller's optional out-parameters.
inline void report(const Extent &extent, int32_t *first, int32_t *last)
{
  if (first != nullptr)
    *first = extent.first;
  if (last != nullptr)
    *last = extent.last;
}

} // namespace kp

#endif
