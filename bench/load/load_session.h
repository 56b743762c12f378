// One client connection of the load: its requests, each timed, in cycles
// until a deadline.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <random>
#include <semaphore>
#include <string>
#include <vector>

#include "load_run.h"
#include "vlm_connection_api.h"
#include "vlm_stream_api.h"

namespace load
{

using Clock = std::chrono::steady_clock;

// What a connection measured.
struct Record {
  std::vector<float> seconds; // per request
  std::map<std::string, double> slowest; // by kind of request, seconds
  std::map<std::string, int64_t> over_a_second; // by kind of request
  int64_t failures = 0;
  int64_t cycles = 0;
  double connect_seconds = 0;
  bool connected = false;
  std::vector<std::string> failure_samples;
};

class LoadSession
{
public:
  LoadSession(const LoadSettings &settings, int32_t number, Record &record);
  ~LoadSession();
  LoadSession(const LoadSession &) = delete;
  LoadSession &operator=(const LoadSession &) = delete;

  // Connects (holding one of `logins` meanwhile), then runs cycles until
  // `deadline`; a failed step ends the cycle (its table and state are
  // deleted again).
  void run(Clock::time_point deadline, std::counting_semaphore<> &logins);

private:
  void table_round(Clock::time_point deadline);
  void state_cycle();
  bool make_table();
  // Closes the stream with its settings and reads the cycle's state again.
  bool fresh_query();
  bool insert_rows();
  bool window_queries();
  bool row_id_query();
  bool drop_table();
  // A request to the worker: its answer must be `expected`.
  bool timed(const char *what, VL_ERROR_CODE status, Clock::time_point began,
             VL_ERROR_CODE expected = 0);
  void fail(const char *what, const std::string &detail);
  template <class Call> bool request(const char *what, Call call, VL_ERROR_CODE expected = 0)
  {
    const Clock::time_point began = Clock::now();
    return timed(what, call(), began, expected);
  }
  // Fetches the stream's rows; their count, or -1 on a failure.
  int32_t fetch_all(const char *what);

  const LoadSettings &settings_;
  Record &record_;
  std::string table_;
  std::mt19937 random_;
  VL_CONNECTION *connection_ = nullptr;
  VL_STREAM *stream_ = nullptr;
  int32_t state_ = 0; // the cycle's state
  int32_t inserted_ = 0;
};

} // namespace load
