#include "bench_login.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <utility>
#include <vector>

namespace bench
{

namespace
{
const char *program_name = "bench";

struct UndoStep {
  uint64_t id;
  std::function<void()> undo;
};
std::vector<UndoStep> &undo_steps()
{
  static std::vector<UndoStep> steps;
  return steps;
}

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
  // A step that fails in turn ends the program at once.
  std::vector<UndoStep> steps = std::move(undo_steps());
  undo_steps().clear();
  for (auto step = steps.rbegin(); step != steps.rend(); ++step)
    step->undo();
  std::exit(1);
}

OnFailure::OnFailure(std::function<void()> undo)
{
  static uint64_t next_id = 0;
  id_ = ++next_id;
  undo_steps().push_back({id_, std::move(undo)});
}

OnFailure::~OnFailure()
{
  auto &steps = undo_steps();
  for (auto step = steps.begin(); step != steps.end(); ++step) {
    if (step->id == id_) {
      steps.erase(step);
      break;
    }
  }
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
