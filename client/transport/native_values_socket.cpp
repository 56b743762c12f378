#include "wire/native_values.h"

VLM_NATIVE_VALUES(SO_, SO_IO, SO_writen, SO_readn)
