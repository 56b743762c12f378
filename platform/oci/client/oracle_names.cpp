#include "client/oracle_names.h"

#include "sql/token.h"

namespace vlmoci
{
namespace
{

bool is_lower(char c)
{
  return c >= 'a' && c <= 'z';
}

} // namespace

std::string oracle_name(std::string_view postgres_name)
{
  return sql::catalogue_case(postgres_name);
}

std::string postgres_name(std::string_view oracle_name)
{
  if (oracle_name.size() >= 2 && oracle_name.front() == '"' && oracle_name.back() == '"') {
    return sql::catalogue_case(oracle_name.substr(1, oracle_name.size() - 2));
  }
  return sql::lower(oracle_name);
}

std::string oracle_password(std::string_view password)
{
  if (password.size() >= 2 && password.front() == '"' && password.back() == '"') {
    return std::string(password.substr(1, password.size() - 2));
  }
  std::string folded(password);
  for (char &c : folded) {
    if (is_lower(c))
      c = static_cast<char>(c - 'a' + 'A');
  }
  return folded;
}

} // namespace vlmoci
