#include "common/seed_corpus.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace vlm_fuzz
{

namespace
{

std::map<std::string, SeedWriter> &writers()
{
  static std::map<std::string, SeedWriter> registered;
  return registered;
}

bool plain_name(const std::string &name)
{
  if (name.empty())
    return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'))
      return false;
  return true;
}

} // namespace

void Seeds::add(const std::string &name, Bytes bytes)
{
  if (!plain_name(name)) {
    std::fprintf(stderr, "seed name \"%s\" is not a plain file name\n", name.c_str());
    std::abort();
  }
  for (const auto &input : inputs_)
    if (input.first == name) {
      std::fprintf(stderr, "seed name \"%s\" is used twice\n", name.c_str());
      std::abort();
    }
  inputs_.emplace_back(name, std::move(bytes));
}

void Seeds::add(const std::string &name, std::string_view text)
{
  add(name, Bytes(text.begin(), text.end()));
}

void Seeds::add(const std::string &name, const Bytes &selector, const Bytes &bytes)
{
  Bytes input = selector;
  input.insert(input.end(), bytes.begin(), bytes.end());
  add(name, std::move(input));
}

Registration::Registration(const char *target, SeedWriter writer)
{
  writers()[target] = writer;
}

SeedWriter seed_writer(const std::string &target)
{
  auto found = writers().find(target);
  return found == writers().end() ? nullptr : found->second;
}

} // namespace vlm_fuzz
