// The typed input values of 126 StreamInvokeSsa, read by their input
// descriptions and freed with the object. Blobs and texts longer than
// MAXBLOBSIZE are read to their end, dropped, and refused with -12 once the
// request is read.
#ifndef WORKER_MAIN_HANDLERS_STREAM_PLUGIN_INPUTS_H
#define WORKER_MAIN_HANDLERS_STREAM_PLUGIN_INPUTS_H

#include <cstdint>
#include <vector>

#include "main/server_connection.h"
#include "vlm_query_records.h"

namespace sv
{

class PluginInputs
{
public:
  PluginInputs() = default;
  PluginInputs(const PluginInputs &) = delete;
  PluginInputs &operator=(const PluginInputs &) = delete;
  ~PluginInputs();

  // How the reading ended.
  enum Outcome {
    kRead,     // every value read (refusal() may still hold a status)
    kEnded,    // a read failed: nothing more is answered
    kAnswered, // a shape's status was answered: the request ends there
  };
  // The descriptions (their own count), then one value per description.
  Outcome read(Server_Connection *conn);

  int16_t count() const
  {
    return count_;
  }
  const VL_INPUT_DESC *descriptions() const
  {
    return descriptions_;
  }
  void **values()
  {
    return values_.data();
  }
  bool has_shapes() const;
  // -12 when a value was beyond MAXBLOBSIZE or could not be held, else 0.
  VL_ERROR_CODE refusal() const
  {
    return refusal_;
  }
  // The status the request ended with after kAnswered.
  VL_ERROR_CODE answered() const
  {
    return answered_;
  }
  // Frees the values (and the descriptions).
  void release();

private:
  Outcome read_value(Server_Connection *conn, int32_t type, void *&value);
  Outcome read_blob(Server_Connection *conn, void *&value);
  Outcome read_shape(Server_Connection *conn, void *&value);

  int16_t count_ = 0;
  VL_INPUT_DESC *descriptions_ = nullptr;
  std::vector<void *> values_;
  VL_ERROR_CODE refusal_ = 0;
  VL_ERROR_CODE answered_ = 0;
};

} // namespace sv

#endif
