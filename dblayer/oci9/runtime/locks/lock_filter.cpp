// The check of a lock scan's condition, term by term.
#include "runtime/locks/lock_filter.h"

#include <strings.h>

#include <cctype>
#include <cstring>
#include <string>

#include "core/names/object_names.h"
#include "vlm_dbnames.h"

namespace
{

// Digits of a 32-bit integer, its sign aside.
constexpr std::size_t kMostDigits = 10;

class Terms
{
public:
  explicit Terms(const char *text) : at_(text) {}

  bool plain()
  {
    do {
      if (!column() || !symbol('=') || !value())
        return false;
    } while (conjunction());
    skip_blanks();
    return *at_ == '\0';
  }

private:
  void skip_blanks()
  {
    while (std::isspace(static_cast<unsigned char>(*at_)))
      ++at_;
  }
  std::string word()
  {
    skip_blanks();
    const char *start = at_;
    while (std::isalnum(static_cast<unsigned char>(*at_)) || *at_ == '_' || *at_ == '$' ||
           *at_ == '#')
      ++at_;
    return std::string(start, at_);
  }
  bool column()
  {
    return db_is_plain_identifier(word().c_str(), DB_COLUMN_NAME_SIZE);
  }
  bool symbol(char c)
  {
    skip_blanks();
    if (*at_ != c)
      return false;
    ++at_;
    return true;
  }
  bool value()
  {
    if (symbol(':'))
      return word() == "state_id";
    symbol('-');
    const char *start = at_;
    while (std::isdigit(static_cast<unsigned char>(*at_)))
      ++at_;
    const auto digits = static_cast<std::size_t>(at_ - start);
    return digits > 0 && digits <= kMostDigits;
  }
  bool conjunction()
  {
    const char *before = at_;
    if (strcasecmp(word().c_str(), "AND") == 0)
      return true;
    at_ = before;
    return false;
  }

  const char *at_;
};

} // namespace

bool db_lock_filter_is_plain(const char *filter)
{
  return *filter == '\0' || Terms(filter).plain();
}
