// Pieces of the worker's start-up that read its inputs.
#ifndef WORKER_MAIN_SVR_STARTUP_ARGS_H
#define WORKER_MAIN_SVR_STARTUP_ARGS_H

#include <string>

// Argument 3 split: the database text handed to the instance open
// ("db[;NLS_LANG]") and the message language part ("lang[.codeset]").
struct SV_DatabaseText {
  std::string database;
  std::string language;
};
SV_DatabaseText SV_split_database_text(const char *text);

// The message catalogue's language and code set from the language part,
// the code set defaulting to the client's code-page name. Both empty when
// no catalogue is to be read.
struct SV_MessageLanguage {
  std::string language;
  std::string codeset;
};
SV_MessageLanguage SV_message_language(const std::string &part, const char *client_codepage);

// A name that may become part of a file name: not empty, no '/', no "..".
bool SV_plain_name(const std::string &name);

#endif
