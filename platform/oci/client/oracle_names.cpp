#include "client/oracle_names.h"

#include <algorithm>

namespace vlmoci {
namespace {

bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }

}  // namespace

std::string oracle_name(std::string_view postgres_name) {
  std::string name(postgres_name);
  if (std::none_of(name.begin(), name.end(), is_upper)) {
    for (char& c : name) {
      if (is_lower(c)) c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return name;
}

std::string postgres_name(std::string_view oracle_name) {
  if (oracle_name.size() >= 2 && oracle_name.front() == '"' && oracle_name.back() == '"') {
    return std::string(oracle_name.substr(1, oracle_name.size() - 2));
  }
  std::string name(oracle_name);
  for (char& c : name) {
    if (is_upper(c)) c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
}

std::string oracle_password(std::string_view password) {
  if (password.size() >= 2 && password.front() == '"' && password.back() == '"') {
    return std::string(password.substr(1, password.size() - 2));
  }
  std::string folded(password);
  for (char& c : folded) {
    if (is_lower(c)) c = static_cast<char>(c - 'a' + 'A');
  }
  return folded;
}

}  // namespace vlmoci
