#include "wire/native_values.h"

VLM_NATIVE_VALUES(CMEM_, CMEM_IO, CMEM_writen, CMEM_readn)
