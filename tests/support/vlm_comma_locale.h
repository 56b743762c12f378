// Switches a test's numeric locale to one whose decimal separator is a
// comma. When the system has none, one is built with localedef in a
// private temporary folder, kept for the rest of the process (removed at
// its exit).
#ifndef VLM_TESTS_SUPPORT_COMMA_LOCALE_H
#define VLM_TESTS_SUPPORT_COMMA_LOCALE_H

#include "vlm_temp_folder.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

inline bool vlm_decimal_comma_in_use()
{
  return std::strcmp(std::localeconv()->decimal_point, ",") == 0;
}

// True when LC_NUMERIC now uses a decimal comma.
inline bool vlm_switch_to_comma_locale()
{
  for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8"})
    if (std::setlocale(LC_NUMERIC, name) != nullptr && vlm_decimal_comma_in_use())
      return true;
  static const VlmTempFolder folder("vlm-locale");
  static const bool built =
      std::system(("localedef -i de_DE -f UTF-8 " + folder.file("de_DE.UTF-8") + " >/dev/null 2>&1")
                      .c_str()) == 0;
  if (!built)
    return false;
  setenv("LOCPATH", folder.path().c_str(), 1);
  const bool loaded = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  unsetenv("LOCPATH");
  return loaded && vlm_decimal_comma_in_use();
}

#endif
