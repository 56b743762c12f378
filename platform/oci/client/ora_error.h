// Oracle errors as the call layer reports them: a number and Oracle's text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vlmoci {

struct OraError {
  int32_t code = 0;
  std::string text;  // "ORA-00942: table or view does not exist"

  bool ok() const { return code == 0; }
};

// The error with Oracle's message for the number; "%s" in the message is
// replaced by the argument (a constraint, column or object name).
OraError ora_error(int32_t code, std::string_view argument = {});

// An error raised with its own text (server code, "ORA-20001: ...").
OraError ora_error_text(int32_t code, std::string_view message);

// Oracle's message for the number without the "ORA-NNNNN: " prefix; empty
// when the number is not in the catalogue.
std::string_view ora_message(int32_t code);

}  // namespace vlmoci
