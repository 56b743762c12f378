// Reverse geocoding's address texts: field values, interpolated numbers
// and templates.
#include "Src/geocoder/reverse_templates.h"

#include "Src/korageo_library.h"

#include "korageo_routines.h"
#include "le_text.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace korageo
{
namespace
{

const char *const LABEL = "ssa/location/Locators/KORALocator/Src/KORAGeocoder";

const MField *field_named(const List *fields, const std::string &name)
{
  for (int32_t i = 0; fields != nullptr && i < ListGetCount(fields); ++i) {
    const auto *field = static_cast<const MField *>(ListGet(fields, i));
    if (STRICMP(field->Name, name.c_str()) == 0)
      return field;
  }
  return nullptr;
}

} // namespace

int32_t field_side(const MField *field)
{
  return (field->Flags & MFIELD_SIDE_MASK) >> MFIELD_SIDE_SHIFT;
}

int32_t field_range_end(const MField *field)
{
  return (field->Flags & MFIELD_RANGE_END_MASK) >> MFIELD_RANGE_END_SHIFT;
}

std::string field_text(const MField *field, const Place &place)
{
  std::string value;
  const auto offset = static_cast<size_t>(field->Offset);
  if (field->Offset >= 0 && offset < place.text_length) {
    size_t count = place.text_length - offset;
    if (count > static_cast<size_t>(field->Length))
      count = static_cast<size_t>(field->Length);
    value.assign(place.text + offset, count);
  }
  const size_t first = value.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return std::string();
  const size_t last = value.find_last_not_of(" \t\r\n");
  return value.substr(first, last - first + 1);
}

int32_t group_number(const List *fields, int32_t group, Place &place, std::string *out)
{
  std::vector<const MField *> ends;
  for (int32_t i = 0; i < ListGetCount(fields); ++i) {
    const auto *field = static_cast<const MField *>(ListGet(fields, i));
    if (field->InterpolateGroup != group || field_range_end(field) == 0)
      continue;
    const int32_t side = field_side(field);
    if (side == place.side || side == 0)
      ends.push_back(field);
  }
  if (ends.size() != 2 || (ends[0]->Flags & MFIELD_PARITY) != (ends[1]->Flags & MFIELD_PARITY))
    return trace_failed_check(LABEL, __LINE__, "interpolation group", -1);
  const int32_t low = std::atoi(field_text(ends[0], place).c_str());
  const int32_t high = std::atoi(field_text(ends[1], place).c_str());
  const int32_t number = interpolate(low, high, place.position,
                                     (ends[0]->Flags & MFIELD_PARITY) != 0, &place.position);
  *out = std::to_string(number);
  return 0;
}

void append_cut(std::string &text, const std::string &piece, size_t limit)
{
  if (text.size() >= limit)
    return;
  text += piece.substr(0, limit - text.size());
}

int32_t fill_template(const char *format, const List *fields, Place &place, size_t limit,
                      std::string &out)
{
  for (const char *c = format; *c != '\0';) {
    if (*c != '%' && *c != '{') {
      append_cut(out, std::string(1, *c), limit);
      ++c;
      continue;
    }
    const char close = *c == '%' ? '%' : '}';
    const bool number = *c == '{';
    const char *begin = c + 1;
    const char *end = std::strchr(begin, close);
    const bool closed = end != nullptr;
    if (!closed)
      end = begin + std::strlen(begin);
    const std::string inside(begin, end);
    std::string prefix;
    std::string name = inside;
    std::string suffix;
    const size_t first = inside.find('\\');
    if (first != std::string::npos) {
      prefix = inside.substr(0, first);
      const size_t second = inside.find('\\', first + 1);
      name = inside.substr(first + 1, second == std::string::npos ? std::string::npos
                                                                  : second - first - 1);
      if (second != std::string::npos)
        suffix = inside.substr(second + 1);
    }
    const MField *field = field_named(fields, name);
    std::string value;
    if (field != nullptr) {
      if (number) {
        const int32_t status = group_number(fields, field->InterpolateGroup, place, &value);
        if (status != 0)
          return status;
      } else {
        value = field_text(field, place);
      }
    }
    if (!value.empty())
      append_cut(out, prefix + value + suffix, limit);
    if (!closed)
      break;
    c = end + 1;
  }
  return 0;
}

} // namespace korageo
