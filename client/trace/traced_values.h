// Argument writers of the traced entry points: each hands one argument to
// its formatter in the form the formatter takes, whatever form the entry
// point has it in (a value, a pointer to it, or a cell holding a pointer to
// it), and writes arrays element by element.
#ifndef VLM_TRACED_VALUES_H
#define VLM_TRACED_VALUES_H

#include "vlm_query_records.h"
#include "vlm_trace.h"
#include "vlm_trace_admin.h"
#include "vlm_trace_connections.h"
#include "vlm_trace_queries.h"
#include "vlm_trace_schema.h"
#include "vlm_trace_values.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

namespace vls
{

template <typename Arg> using Formatter = void (*)(const char *, Arg, int32_t);

constexpr bool is_address_flag(int32_t flag)
{
  return flag == VLS_TRACE_INPUT_ADDRESS || flag == VLS_TRACE_OUTPUT_ADDRESS;
}

// What a cell holds, or an empty value for a null cell.
template <typename T> T pointee(T *cell)
{
  return cell != nullptr ? *cell : T{};
}

// Writes `value` with `format`. A number is passed by its address (converted
// to the formatter's width when they differ); a cell holding a pointer is
// read when `Deref` is set or a value is to be written, and then written
// only when it is not null; a pointer of another type is written by its
// address when only its address is to be written.
template <int32_t Flag, bool Deref, typename Arg, typename T>
void trace_value(Formatter<Arg> format, const char *label, const T &value)
{
  using Target = std::remove_cv_t<std::remove_pointer_t<Arg>>;
  if constexpr (std::is_convertible_v<const T &, Arg> &&
                !(Deref && std::is_pointer_v<T> && std::is_pointer_v<std::remove_pointer_t<T>>)) {
    format(label, value, Flag);
  } else if constexpr (std::is_convertible_v<const T *, Arg>) {
    format(label, &value, Flag);
  } else if constexpr (std::is_enum_v<T> || std::is_arithmetic_v<T>) {
    static_assert(std::is_arithmetic_v<Target>, "a number for a record formatter");
    const Target converted = static_cast<Target>(value);
    format(label, &converted, Flag);
  } else if constexpr (std::is_pointer_v<T> &&
                       std::is_convertible_v<std::remove_pointer_t<T>, Arg> &&
                       (Deref || !is_address_flag(Flag))) {
    if (value != nullptr)
      format(label, *value, Flag);
  } else if constexpr (std::is_pointer_v<T> && std::is_pointer_v<Arg> &&
                       std::is_convertible_v<Arg, const void *> &&
                       std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, Target>) {
    // A formatter that takes its record unqualified (it reads it through
    // other libraries) and writes nothing into it.
    format(label, const_cast<Arg>(value), Flag);
  } else {
    static_assert(std::is_pointer_v<T> && is_address_flag(Flag),
                  "no form of the argument fits the formatter");
    format(label, static_cast<Arg>(static_cast<const void *>(value)), Flag);
  }
}

// The label of element `index` from a pattern with one "%d".
class ElementLabel
{
public:
  ElementLabel(const char *pattern, int32_t index)
  {
    std::snprintf(text_, sizeof text_, pattern, static_cast<int>(index));
  }
  const char *c_str() const
  {
    return text_;
  }

private:
  char text_[96];
};

// Elements 0 to count-1 of a non-null array.
template <int32_t Flag, typename Arg, typename T>
void trace_elements(Formatter<Arg> format, const char *pattern, T *array, int32_t count)
{
  if (array == nullptr)
    return;
  for (int32_t i = 0; i < count; ++i)
    trace_value<Flag, false>(format, ElementLabel(pattern, i).c_str(), array[i]);
}

// Two arrays of one length, element by element: the first's element under
// its label, then the second's under its own, neither with an index.
template <int32_t Flag, typename Arg, typename T, typename U>
void trace_pairs(Formatter<Arg> format, const char *label, T *first, const char *second_label,
                 U *second, int32_t count)
{
  if (first == nullptr || second == nullptr)
    return;
  for (int32_t i = 0; i < count; ++i) {
    trace_value<Flag, false>(format, label, first[i]);
    trace_value<Flag, false>(format, second_label, second[i]);
  }
}

// Elements of an array of pointers, a null element written as NULL.
template <int32_t Flag, typename Arg, typename T>
void trace_elements_or_null(Formatter<Arg> format, const char *pattern, const char *type, T *array,
                            int32_t count)
{
  if (array == nullptr)
    return;
  for (int32_t i = 0; i < count; ++i) {
    const ElementLabel label(pattern, i);
    if (array[i] == nullptr)
      VLS_apitrace_null(label.c_str(), type, Flag);
    else
      trace_value<Flag, false>(format, label.c_str(), array[i]);
  }
}

// A fixed-size text field as a text that ends within the field; null for
// a missing record.
class FieldText
{
public:
  FieldText(const char *field, size_t size)
      : present_(field != nullptr), text_(present_ ? std::string(field, strnlen(field, size)) : "")
  {
  }
  const char *c_str() const
  {
    return present_ ? text_.c_str() : nullptr;
  }

private:
  bool present_;
  std::string text_;
};

// The input values of a plug-in call: element i of `data` by the formatter
// of the type that descriptions[i] names; a type without one shows the
// value's address.
template <int32_t Flag>
void trace_input_data(const char *pattern, const VL_INPUT_DESC *descriptions,
                      const void *const *data, int32_t count)
{
  if (descriptions == nullptr || data == nullptr)
    return;
  for (int32_t i = 0; i < count; ++i) {
    const ElementLabel label(pattern, i);
    const void *value = data[i];
    switch (descriptions[i].vlm_type) {
    case 1:
      VLS_apitrace_short(label.c_str(), static_cast<const int16_t *>(value), Flag);
      break;
    case 2:
      VLS_apitrace_long(label.c_str(), static_cast<const int32_t *>(value), Flag);
      break;
    case 3:
      VLS_apitrace_float(label.c_str(), static_cast<const float *>(value), Flag);
      break;
    case 4:
      VLS_apitrace_lfloat(label.c_str(), static_cast<const double *>(value), Flag);
      break;
    case 5:
      VLS_apitrace_string(label.c_str(), static_cast<const char *>(value), Flag);
      break;
    case 6:
      VLS_apitrace_blob_info(label.c_str(), static_cast<const VL_BLOB_INFO *>(value), Flag);
      break;
    case 7:
      VLS_apitrace_date(label.c_str(), static_cast<const struct tm *>(value), Flag);
      break;
    case 8:
      VLS_apitrace_shape(label.c_str(), static_cast<VL_SHAPE *>(const_cast<void *>(value)), Flag);
      break;
    default:
      VLS_apitrace_void(label.c_str(), value, VLS_TRACE_INPUT_ADDRESS);
      break;
    }
  }
}

} // namespace vls

#endif
