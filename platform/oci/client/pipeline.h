// Commands sent to the server in one round trip (libpq pipeline mode) and
// their results read back in order.
#pragma once

#include <libpq-fe.h>

#include <string>
#include <vector>

#include "client/pg_result.h"
#include "client/value_in.h"

namespace vlmoci {

class Pipeline {
 public:
  explicit Pipeline(PGconn* pg);
  ~Pipeline();
  Pipeline(const Pipeline&) = delete;
  Pipeline& operator=(const Pipeline&) = delete;

  // Each send returns false when the connection refuses it.
  bool command(const std::string& sql, bool binary_rows = false);
  bool prepare(const std::string& name, const std::string& sql, const std::vector<Oid>& types);
  bool describe(const std::string& name);
  bool describe_portal(const std::string& name);
  bool execute_prepared(const std::string& name, const std::vector<ParameterValue>& values,
                        bool binary_rows = false);
  bool execute(const std::string& sql, const std::vector<Oid>& types,
               const std::vector<ParameterValue>& values);
  bool sync();

  // The result of the next command; null when the connection broke.
  Result next();

  // Reads what is left and leaves pipeline mode, so that other queries
  // can run on the connection.
  void finish();

 private:
  void arrays(const std::vector<ParameterValue>& values);

  PGconn* pg_;
  bool entered_;
  int pending_syncs_ = 0;
  std::vector<const char*> values_;
  std::vector<int> lengths_, formats_;
};

}  // namespace vlmoci
