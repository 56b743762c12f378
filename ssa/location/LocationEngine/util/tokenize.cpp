// Splitting a text in place into tokens with quotes, escapes and trimming.
#include "le_text.h"

#include <cstring>

namespace
{

// The scan over one text: `read` walks the characters, `write` lays the
// kept ones down behind it, so removed characters close up.
class Tokenizer
{
public:
  Tokenizer(char *text, char **tokens, int32_t max_tokens, char trim)
      : read_(text), write_(text), tokens_(tokens), max_tokens_(max_tokens), trim_(trim)
  {
  }

  // Runs the scan; the result of Tokenize, with the token count.
  int32_t run(char separator, char open_quote, char close_quote, char escape, char stop,
              int32_t *count)
  {
    skip_leading_trim();
    if (max_tokens_ < 1)
      return fail_on_overflow(count);
    start_token();
    int32_t depth = 0;
    bool escaped = false;
    for (; *read_ != '\0'; ++read_) {
      const char c = *read_;
      if (escape != '\0' && c == escape && !escaped) {
        escaped = true;
        continue;
      }
      if (escape != '\0' && c == escape) {
        keep(c); // an escape character after an escape stays and keeps it pending
        continue;
      }
      if (escaped) {
        escaped = false;
        keep(c);
        continue;
      }
      if (open_quote != '\0' && c == open_quote && (open_quote != close_quote || depth == 0)) {
        if (depth++ > 0)
          keep(c);
        continue;
      }
      if (close_quote != '\0' && c == close_quote) {
        if (depth == 0)
          return -1;
        if (--depth > 0)
          keep(c);
        else
          quoted_end_ = write_;
        continue;
      }
      if (depth == 0 && separator != '\0' && c == separator) {
        end_token();
        if (used_ == max_tokens_)
          return fail_on_overflow(count);
        ++read_;
        skip_leading_trim();
        start_token();
        --read_; // the loop steps onto the token's first character
        continue;
      }
      if (depth == 0 && stop != '\0' && c == stop)
        break;
      keep(c);
    }
    end_token();
    *count = used_;
    return depth > 0 || escaped ? -1 : 0;
  }

private:
  void keep(char c)
  {
    *write_++ = c;
  }
  void skip_leading_trim()
  {
    while (trim_ != '\0' && *read_ == trim_)
      ++read_;
  }
  void start_token()
  {
    write_ = read_;
    tokens_[used_++] = write_;
    quoted_end_ = nullptr;
  }
  // Ends the current token, dropping trailing trim characters that came
  // after its last closing quote.
  void end_token()
  {
    char *floor = quoted_end_ != nullptr ? quoted_end_ : tokens_[used_ - 1];
    while (trim_ != '\0' && write_ > floor && write_[-1] == trim_)
      --write_;
    *write_ = '\0';
  }
  int32_t fail_on_overflow(int32_t *count)
  {
    *count = max_tokens_ > 0 ? max_tokens_ : 0;
    return -1;
  }

  char *read_;
  char *write_;
  char **tokens_;
  int32_t max_tokens_;
  char trim_;
  int32_t used_ = 0;
  char *quoted_end_ = nullptr; // where the token's outermost quote closed
};

} // namespace

extern "C" int32_t Tokenize(char *text, char **tokens, int32_t max_tokens, int32_t *count,
                            char separator, char open_quote, char close_quote, char escape,
                            char stop, char trim)
{
  if (text == nullptr || tokens == nullptr || count == nullptr)
    return -1;
  for (int32_t i = 0; i < max_tokens; ++i)
    tokens[i] = nullptr;
  Tokenizer tokenizer(text, tokens, max_tokens, trim);
  return tokenizer.run(separator, open_quote, close_quote, escape, stop, count);
}
