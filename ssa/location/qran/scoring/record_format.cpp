#include "scoring/record_format.h"

#include <cctype>

namespace
{

constexpr int32_t kLargestWidth = 255;

// Reads a decimal number of at most kLargestWidth at `at`; false when it is
// larger.
bool ReadCount(const std::string &text, size_t &at, int32_t &value)
{
  value = 0;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
    value = value * 10 + (text[at++] - '0');
    if (value > kLargestWidth)
      return false;
  }
  return true;
}

} // namespace

std::optional<RecordFormat> RecordFormat::Parse(const std::string &format)
{
  RecordFormat parsed;
  Piece literal;
  for (size_t at = 0; at < format.size();) {
    if (format[at] != '%') {
      literal.literal += format[at++];
      continue;
    }
    if (at + 1 < format.size() && format[at + 1] == '%') {
      literal.literal += '%';
      at += 2;
      continue;
    }
    ++at;
    Piece piece;
    piece.conversion = true;
    for (; at < format.size(); ++at) {
      const char flag = format[at];
      if (flag == '-')
        piece.left = true;
      else if (flag == '0')
        piece.zero = true;
      else if (flag == ' ' || flag == '+')
        piece.sign = piece.sign == '+' ? '+' : flag;
      else
        break;
    }
    if (!ReadCount(format, at, piece.width))
      return std::nullopt;
    if (at < format.size() && format[at] == '.') {
      ++at;
      if (!ReadCount(format, at, piece.precision))
        return std::nullopt;
    }
    const bool is_long = at < format.size() && format[at] == 'l';
    if (is_long)
      ++at;
    if (at >= format.size())
      return std::nullopt;
    const char kind = format[at++];
    if (kind == 'd' || kind == 'i')
      piece.number = true;
    else if (kind != 's' || is_long)
      return std::nullopt;
    if (!literal.literal.empty())
      parsed.m_pieces.push_back(std::move(literal));
    literal = {};
    parsed.m_pieces.push_back(piece);
  }
  if (!literal.literal.empty())
    parsed.m_pieces.push_back(std::move(literal));
  return parsed;
}

bool RecordFormat::SameConversions(const RecordFormat &other) const
{
  std::vector<bool> mine, theirs;
  for (const Piece &piece : m_pieces)
    if (piece.conversion)
      mine.push_back(piece.number);
  for (const Piece &piece : other.m_pieces)
    if (piece.conversion)
      theirs.push_back(piece.number);
  return mine == theirs;
}

std::string RecordFormat::Render(const std::vector<RecordValue> &values) const
{
  std::string out;
  size_t next = 0;
  for (const Piece &piece : m_pieces) {
    if (!piece.conversion) {
      out += piece.literal;
      continue;
    }
    const RecordValue *value = next < values.size() ? &values[next] : nullptr;
    ++next;
    std::string body;
    bool zero_pad = false;
    std::string sign;
    if (piece.number) {
      const int64_t *number = value != nullptr ? std::get_if<int64_t>(value) : nullptr;
      const int64_t n = number != nullptr ? *number : 0;
      // The magnitude as unsigned, so the smallest value has one too.
      uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
      body = std::to_string(magnitude);
      if (piece.precision >= 0 && body.size() < static_cast<size_t>(piece.precision))
        body.insert(0, static_cast<size_t>(piece.precision) - body.size(), '0');
      if (piece.precision == 0 && n == 0)
        body.clear();
      sign = n < 0 ? "-" : piece.sign != 0 ? std::string(1, piece.sign) : "";
      zero_pad = piece.zero && !piece.left && piece.precision < 0;
    } else {
      const std::string *text = value != nullptr ? std::get_if<std::string>(value) : nullptr;
      body = text != nullptr ? *text : "";
      if (piece.precision >= 0 && body.size() > static_cast<size_t>(piece.precision))
        body.resize(static_cast<size_t>(piece.precision));
    }
    const size_t length = sign.size() + body.size();
    const size_t pad = static_cast<size_t>(piece.width) > length
                           ? static_cast<size_t>(piece.width) - length
                           : 0;
    if (piece.left)
      out += sign + body + std::string(pad, ' ');
    else if (zero_pad)
      out += sign + std::string(pad, '0') + body;
    else
      out += std::string(pad, ' ') + sign + body;
  }
  return out;
}
