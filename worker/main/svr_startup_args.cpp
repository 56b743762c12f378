#include "main/svr_startup_args.h"

SV_DatabaseText SV_split_database_text(const char *text)
{
  SV_DatabaseText out;
  std::string copy = text ? text : "";
  const size_t first = copy.find(';');
  const size_t second = first == std::string::npos ? first : copy.find(';', first + 1);
  if (second != std::string::npos) {
    out.language = copy.substr(second + 1);
    copy.erase(second);
    if (second == first + 1)
      copy.erase(first);
  }
  out.database = copy;
  return out;
}

SV_MessageLanguage SV_message_language(const std::string &part, const char *client_codepage)
{
  SV_MessageLanguage out;
  if (part.empty())
    return out;
  const size_t dot = part.find('.');
  if (dot != std::string::npos) {
    out.language = part.substr(0, dot);
    out.codeset = part.substr(dot + 1);
  } else if (client_codepage && client_codepage[0]) {
    out.language = part;
    out.codeset = client_codepage;
  }
  return out;
}

bool SV_plain_name(const std::string &name)
{
  return !name.empty() && name.find('/') == std::string::npos &&
         name.find("..") == std::string::npos;
}
