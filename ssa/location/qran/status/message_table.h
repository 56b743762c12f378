// The library's built-in message table: the texts of the error codes and,
// under codes 52 to 242, the descriptions of the feature classes.
#ifndef QRAN_STATUS_MESSAGE_TABLE_H
#define QRAN_STATUS_MESSAGE_TABLE_H

#include <cstdint>

// The code of the description of feature class 0; class n is this plus n.
constexpr int32_t kFeatureClassMessageBase = 52;

// The text of `id`, or nullptr when the table has none.
const char *MessageText(int32_t id);

// Copies at most size - 1 characters of the text of `id`, terminated, into
// the buffer: 0. Without a text the buffer is emptied: 1. The instance is
// not used.
int32_t LoadString(void *instance, int32_t id, char *buffer, int32_t size);

#endif
