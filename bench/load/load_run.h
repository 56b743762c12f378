// Many client connections through a listener at once, each working on
// tables and states of its own for a fixed time: a table made, registered
// with row ids the system keeps and versioned, given a layer; in each of a
// few states of the connection's, rows inserted, window queries and a
// query of the row ids, the state deleted; then the layer and the table
// deleted again. Every request that reaches the worker is timed.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace load
{

struct LoadSettings {
  std::string server;  // the listener's host: this machine's name (its Unix socket)
  std::string service; // the listener's service
  std::string user;
  std::string password;
  int32_t connections = 150;
  double seconds = 300;
  // Connections start this far apart, and at most this many log in at
  // once: the listener refuses logins beyond its limit (16 by default).
  double ramp_seconds = 0.04;
  int32_t logins_at_once = 8;
  int32_t rows_per_state = 20;
  // States worked in each table before it is deleted and made again.
  int32_t cycles_per_table = 5;
  // Tables are named "<prefix><connection number>".
  std::string prefix = "LOAD_";
  // The listener's process, whose workers' memory is sampled; 0 for none.
  int32_t listener_pid = 0;
};

struct LoadFigures {
  int32_t connected = 0;
  int64_t requests = 0;
  int64_t failures = 0;
  int64_t cycles = 0;
  double seconds = 0;
  double median = 0; // seconds per request
  double p99 = 0;
  double slowest = 0;
  int64_t over_a_second = 0;
  std::map<std::string, double> slowest_by_kind; // seconds
  std::map<std::string, int64_t> over_a_second_by_kind;
  // Resident kilobytes of the listener early in the run.
  int64_t listener_kb_early = 0;
  double slowest_connect = 0;
  // Resident kilobytes of the workers: the largest early in the run (once
  // every connection worked a while) and at its end.
  int64_t worker_kb_early = 0;
  int64_t worker_kb_late = 0;
  std::vector<std::string> failure_samples; // the first few
};

// Runs the load and waits for every connection to end.
LoadFigures run_load(const LoadSettings &settings);

} // namespace load
