#include "client/pg_array.h"

namespace vlmoci {

std::string quoted_element(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

std::string array_literal(const std::vector<ParameterValue>& values) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "{";
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (k > 0) out += ',';
    const ParameterValue& v = values[k];
    if (v.null) {
      out += "NULL";
      continue;
    }
    if (!v.binary) {
      out += quoted_element(v.data);
      continue;
    }
    out += "\"\\\\x";
    for (unsigned char c : v.data) {
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
    out += '"';
  }
  out += '}';
  return out;
}

bool parse_array(std::string_view text, std::vector<std::optional<std::string>>& out) {
  out.clear();
  if (!text.empty() && text.front() == '[') {  // "[low:high]=" of a lower bound other than 1
    std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) return false;
    text.remove_prefix(equals + 1);
  }
  if (text.size() < 2 || text.front() != '{' || text.back() != '}') return false;
  text = text.substr(1, text.size() - 2);
  if (text.empty()) return true;
  std::size_t i = 0;
  while (i <= text.size()) {
    std::string element;
    bool quoted = false;
    if (i < text.size() && text[i] == '"') {
      quoted = true;
      ++i;
      while (i < text.size() && text[i] != '"') {
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        element += text[i++];
      }
      if (i >= text.size()) return false;
      ++i;  // closing quote
    } else {
      while (i < text.size() && text[i] != ',') element += text[i++];
      if (element.empty() || element.front() == '{') return false;  // empty or nested
    }
    if (!quoted && element == "NULL") out.emplace_back(std::nullopt);
    else out.emplace_back(std::move(element));
    if (i == text.size()) break;
    if (text[i] != ',') return false;
    ++i;
  }
  return true;
}

}  // namespace vlmoci
