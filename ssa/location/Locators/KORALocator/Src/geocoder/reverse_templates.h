// Address texts of reverse geocoding from a candidate text: the values of
// rule-file fields, interpolated house numbers of range groups, and the
// templates of "RD.ReverseFMT" properties.
#ifndef KORAGEO_REVERSE_TEMPLATES_H
#define KORAGEO_REVERSE_TEMPLATES_H

#include "korageo_mkey.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace korageo
{

// Where a point lies on a reverse result, and the result's candidate text.
struct Place {
  int32_t side = 0;      // 0 on the line or a point feature, 1 left, 2 right
  double position = 0;   // fraction of the (trimmed) length
  const char *text = ""; // the candidate text
  size_t text_length = 0;
};

int32_t field_side(const MField *field);
int32_t field_range_end(const MField *field);
// The field's text in the candidate, trimmed.
std::string field_text(const MField *field, const Place &place);
// The number of range group `group` at the place's position; the position
// becomes the number's fraction. A group whose fields carry no side serves
// both sides. -1 (recorded) unless exactly two ends of equal parity.
int32_t group_number(const List *fields, int32_t group, Place &place, std::string *out);
// Appends `piece` up to `limit` characters in all.
void append_cut(std::string &text, const std::string &piece, size_t limit);
// A template's text; a reference to a field the list lacks writes nothing.
int32_t fill_template(const char *format, const List *fields, Place &place, size_t limit,
                      std::string &out);

} // namespace korageo

#endif
