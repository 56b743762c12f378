// Codes whose handlers read nothing and write nothing: the next value on
// the channel is the next command code.
#include "main/handlers/handler_table.h"

namespace
{

int answers_nothing(Server_Connection *)
{
  return 0;
}

int refuses_silently(Server_Connection *)
{
  return -1;
}

const SV_HANDLER_ENTRY entries[] = {
    {123, answers_nothing},
    {124, answers_nothing},
    {209, refuses_silently},
    {210, refuses_silently},
};
const SV_HandlerGroup group(entries);

} // namespace
