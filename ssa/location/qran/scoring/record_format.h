// The formats of candidate and intersection text records: printf-style
// texts of number ("%12ld") and text ("%-32s") conversions, checked and
// rendered without handing the format to printf.
#ifndef QRAN_SCORING_RECORD_FORMAT_H
#define QRAN_SCORING_RECORD_FORMAT_H

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// A value of a conversion: a number or a text.
using RecordValue = std::variant<int64_t, std::string>;

class RecordFormat
{
public:
  // The format when it is well formed: conversions d, i (with an optional
  // l) and s, flags "-0 +", a width and a precision of at most 255, "%%".
  static std::optional<RecordFormat> Parse(const std::string &format);

  // Whether the other format has the same kinds of conversions in the same
  // order.
  bool SameConversions(const RecordFormat &other) const;
  // The record of the values, one per conversion (a value of the wrong kind
  // renders as 0 or "").
  std::string Render(const std::vector<RecordValue> &values) const;

private:
  struct Piece {
    std::string literal;
    bool conversion = false;
    bool number = false;
    bool left = false;
    bool zero = false;
    char sign = 0;
    int32_t width = 0;
    int32_t precision = -1;
  };
  std::vector<Piece> m_pieces;
};

#endif
