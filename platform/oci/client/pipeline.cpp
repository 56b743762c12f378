#include "client/pipeline.h"

namespace vlmoci {

Pipeline::Pipeline(PGconn* pg) : pg_(pg), entered_(PQenterPipelineMode(pg) == 1) {}

Pipeline::~Pipeline() { finish(); }

void Pipeline::finish() {
  if (!entered_) return;
  entered_ = false;
  // Read what is left so that the connection leaves pipeline mode clean.
  while (pending_syncs_ > 0 && PQstatus(pg_) == CONNECTION_OK) {
    Result result(PQgetResult(pg_));
    if (result && PQresultStatus(result.get()) == PGRES_PIPELINE_SYNC) --pending_syncs_;
  }
  PQexitPipelineMode(pg_);
}

bool Pipeline::command(const std::string& sql, bool binary_rows) {
  return entered_ && PQsendQueryParams(pg_, sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr,
                                       binary_rows ? 1 : 0);
}

bool Pipeline::prepare(const std::string& name, const std::string& sql,
                       const std::vector<Oid>& types) {
  return entered_ && PQsendPrepare(pg_, name.c_str(), sql.c_str(), static_cast<int>(types.size()),
                                   types.data());
}

bool Pipeline::describe(const std::string& name) {
  return entered_ && PQsendDescribePrepared(pg_, name.c_str());
}

bool Pipeline::describe_portal(const std::string& name) {
  return entered_ && PQsendDescribePortal(pg_, name.c_str());
}

void Pipeline::arrays(const std::vector<ParameterValue>& values) {
  values_.resize(values.size());
  lengths_.resize(values.size());
  formats_.resize(values.size());
  for (size_t i = 0; i < values.size(); ++i) {
    values_[i] = values[i].null ? nullptr : values[i].data.c_str();
    lengths_[i] = static_cast<int>(values[i].data.size());
    formats_[i] = values[i].binary ? 1 : 0;
  }
}

bool Pipeline::execute_prepared(const std::string& name, const std::vector<ParameterValue>& values,
                                bool binary_rows) {
  if (!entered_) return false;
  arrays(values);
  return PQsendQueryPrepared(pg_, name.c_str(), static_cast<int>(values.size()), values_.data(),
                             lengths_.data(), formats_.data(), binary_rows ? 1 : 0);
}

bool Pipeline::execute(const std::string& sql, const std::vector<Oid>& types,
                       const std::vector<ParameterValue>& values) {
  if (!entered_) return false;
  arrays(values);
  return PQsendQueryParams(pg_, sql.c_str(), static_cast<int>(values.size()), types.data(),
                           values_.data(), lengths_.data(), formats_.data(), 0);
}

bool Pipeline::sync() {
  if (!entered_ || !PQpipelineSync(pg_)) return false;
  ++pending_syncs_;
  return true;
}

Result Pipeline::next() {
  if (PQstatus(pg_) != CONNECTION_OK) return nullptr;
  Result result(PQgetResult(pg_));
  if (!result) return nullptr;
  if (PQresultStatus(result.get()) == PGRES_PIPELINE_SYNC) {
    --pending_syncs_;
  } else {
    // Each command's result is followed by a null that ends it.
    Result end(PQgetResult(pg_));
  }
  return result;
}

}  // namespace vlmoci
