// A statement descriptor initialised for an instance and freed with its
// holder.
#pragma once

#include "core/db_sda.h"

struct HeldSda {
  explicit HeldSda(DB_INSTANCE *instance)
  {
    db_sda_init(instance, &sda);
  }
  ~HeldSda()
  {
    db_sda_free(&sda);
  }
  HeldSda(const HeldSda &) = delete;
  HeldSda &operator=(const HeldSda &) = delete;
  DB_SDA sda;
};
