// The selector byte of fuzz_vlmclient_channel_composite, shared with its
// seed writer: bits 0-1 the reader, 0x10 an XDR channel (else native),
// 0x20 a current peer (else one of release 88999), 0x40 the reader's
// side is a client (else a worker).
#ifndef VLM_FUZZ_CLIENT_CHANNEL_COMPOSITE_SELECTOR_H
#define VLM_FUZZ_CLIENT_CHANNEL_COMPOSITE_SELECTOR_H

#include "vlm_channel.h"

#include <cstdint>

namespace vlm_fuzz
{

enum CompositeReader {
  kCompositeQueryInfo,
  kCompositeXmlDoc,
  kCompositeXmlIndex,
  kCompositeXmlColumn
};

inline CompositeReader composite_reader(int which)
{
  return static_cast<CompositeReader>(which % 4);
}
inline CH_KIND composite_kind(int which)
{
  return (which & 0x10) != 0 ? CH_KIND_XDR : CH_KIND_SOCKET;
}
inline int32_t composite_release(int which)
{
  return (which & 0x20) != 0 ? 91003 : 88999;
}
inline int32_t composite_role(int which)
{
  return (which & 0x40) != 0 ? 1 : 0;
}

} // namespace vlm_fuzz

#endif
