// Splitting bracketed text into the flat token table the readers walk.
#ifndef KP_TEXT_OBJSTRING_TOKENS_H
#define KP_TEXT_OBJSTRING_TOKENS_H

#include <cstdint>
#include <string>
#include <vector>

namespace kp
{

// Byte that stands for a comma inside a quoted name while the text is split.
inline constexpr char kProtectedComma = 0x7F;

// The tokens of the element that begins with a keyword, from the keyword to
// the end of the text (the whole input is read, whatever its length).
class TokenTable
{
public:
  // Splits text from the first occurrence of keyword (any letter case)
  // that is followed by "[" or "("; false when there is none.
  bool split(const char *text, const char *keyword);

  char **tokens()
  {
    return tokens_.data();
  }
  int32_t count() const
  {
    return static_cast<int32_t>(tokens_.size()) - 1;
  }
  // The split text with its delimiters replaced by terminators.
  const std::string &buffer() const
  {
    return buffer_;
  }

private:
  std::string buffer_;
  std::vector<char *> tokens_{nullptr};
};

} // namespace kp

#endif
