#include "bench_login.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace bench
{

namespace
{
const char *program_name = "bench";

DB_INSTANCE *open_session(const char *user, const std::string &password,
                          const DB_INSTANCE_INIT &init)
{
  DB_INSTANCE *instance = nullptr;
  const int32_t status =
      user == nullptr
          ? DB_instance_open_as_dba(nullptr, password.c_str(), &init, &instance, nullptr)
          : DB_instance_open(nullptr, "vlm", user, password.c_str(), &init, 0, &instance, nullptr);
  return status == 0 ? instance : nullptr;
}

std::string refusal(const char *user)
{
  return std::string("cannot log in as ") + (user == nullptr ? "VLM" : user);
}
} // namespace

double seconds_since(Clock::time_point start)
{
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void set_program(const char *name)
{
  program_name = name;
}

void fail(const std::string &what)
{
  std::fprintf(stderr, "%s: %s\n", program_name, what.c_str());
  std::exit(1);
}

std::string read_password(const char *whose)
{
  std::string password;
  if (!std::getline(std::cin, password))
    fail(std::string(whose) + " password is read from standard input");
  return password;
}

void wipe(std::string &password)
{
  volatile char *bytes = password.data();
  for (size_t i = 0; i < password.size(); ++i)
    bytes[i] = '\0';
}

DB_INSTANCE *log_in(const char *user, const std::string &password, const DB_INSTANCE_INIT &init)
{
  DB_INSTANCE *instance = open_session(user, password, init);
  if (instance == nullptr)
    fail(refusal(user));
  return instance;
}

DB_INSTANCE *log_in_from_stdin(const char *user, const DB_INSTANCE_INIT &init)
{
  std::string password = read_password(user == nullptr ? "the administrator's" : "the login's");
  DB_INSTANCE *instance = open_session(user, password, init);
  wipe(password);
  if (instance == nullptr)
    fail(refusal(user));
  return instance;
}

} // namespace bench
