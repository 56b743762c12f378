// What every change of a layer holds while it works: the update
// transaction (left to the client while a user transaction is open) and
// the connection's exclusive lock on the layer. Leaving the scope without
// a commit rolls the transaction back; the lock is always released.
#pragma once

#include <stdint.h>

#include "main/server_connection.h"

class LayerChange
{
public:
  explicit LayerChange(Server_Connection *conn) : conn_(conn) {}
  LayerChange(const LayerChange &) = delete;
  LayerChange &operator=(const LayerChange &) = delete;
  ~LayerChange();

  // 0, or the failure with the instance's error in the connection's record.
  VL_ERROR_CODE begin();
  // 0, or the lock's failure as the status of the connection's record.
  VL_ERROR_CODE lock(int32_t layer_id);
  // The commit's status: a failed commit fails the change.
  VL_ERROR_CODE commit();
  // Rolls back now (before clean-up steps that are to stay).
  void roll_back();
  // Rolls back and opens a new update transaction for clean-up steps that
  // must undo work the DDL already committed; 0 or the start's failure.
  VL_ERROR_CODE restart();

private:
  Server_Connection *conn_;
  bool open_ = false;
  int32_t locked_layer_ = 0;
};
