// UTF-8 and UTF-16 (native byte order) for the national character binds
// and defines (character set id OCI_UTF16ID).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vlmoci {

std::u16string utf8_to_utf16(std::string_view text);
std::string utf16_to_utf8(std::u16string_view text);

// The UTF-16 units of UTF-8 text: characters, those outside the basic
// plane twice.
size_t utf16_length(std::string_view text);

}  // namespace vlmoci
