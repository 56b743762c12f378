// The extended error records of XPath parses.
#pragma once

#include <stdint.h>

#include <string>
#include <string_view>

#include "vlm_error.h"

// The last 255 bytes of text (all of it when shorter).
std::string db_xpath_last_chars(std::string_view text);

// vlm_error code, ext_error the detail code, err_msg1 the context and
// err_msg2 the token, or "[<message of the detail code>]" without one.
VL_ERROR db_xpath_error(int32_t code, int32_t detail, std::string_view context,
                        std::string_view token);
