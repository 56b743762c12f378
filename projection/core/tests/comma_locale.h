// Switches the numeric locale of a test to one whose decimal separator is
// a comma, building it in the test's working folder when the system lacks
// it.
#ifndef KP_TESTS_COMMA_LOCALE_H
#define KP_TESTS_COMMA_LOCALE_H

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

inline bool decimal_comma_in_use()
{
  const lconv *conventions = std::localeconv();
  return std::strcmp(conventions->decimal_point, ",") == 0;
}

// True when LC_NUMERIC now uses a decimal comma.
inline bool switch_to_comma_locale()
{
  for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
    if (std::setlocale(LC_NUMERIC, name) != nullptr && decimal_comma_in_use())
      return true;

  // Built once in the test's working folder and reused by later runs.
  char cwd[4096];
  if (getcwd(cwd, sizeof cwd) == nullptr)
    return false;
  const std::string folder = std::string(cwd) + "/comma-locale";
  if (access((folder + "/de_DE.UTF-8").c_str(), F_OK) != 0) {
    const std::string command = "mkdir -p " + folder + " && localedef -i de_DE -f UTF-8 " + folder +
                                "/de_DE.UTF-8 >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
      return false;
  }
  setenv("LOCPATH", folder.c_str(), 1);
  return std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr && decimal_comma_in_use();
}

#endif
