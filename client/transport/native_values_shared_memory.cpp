#include "wire/native_values.h"

VLM_NATIVE_VALUES(SHM_, SHM_IO, SHM_writen, SHM_readn)
