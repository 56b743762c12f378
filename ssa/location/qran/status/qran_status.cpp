#include "status/qran_status.h"

#include "status/message_table.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace
{

constexpr size_t kDetailTextKept = 62;
constexpr size_t kMessageLimit = 63;

} // namespace

CQranXBase::CQranXBase(int32_t status, int32_t extended, int32_t info, const char *text)
    : status(status), extended(extended), info(info)
{
  if (text != nullptr)
    std::snprintf(this->text, kDetailTextKept + 1, "%s", text);
}

void CQranXBase::Raise() const
{
  throw CQranXBase(*this);
}

void CQranX::Raise() const
{
  throw CQranX(*this);
}

void CAllocX::Raise() const
{
  throw CAllocX(*this);
}

void RaiseQranX(int32_t status, int32_t extended, int32_t info, const char *text)
{
  CQranX(status, extended, info, text).Raise();
}

const char *CQranXBase::GetMessageProc(int which)
{
  char loaded[128];
  LoadString(nullptr, which != 0 ? status : extended, loaded, sizeof loaded);
  const size_t loaded_length = std::strlen(loaded);
  std::string full = loaded;
  if (text[0] != '\0') {
    if (6 + std::strlen(text) + loaded_length > kMessageLimit) {
      const long room = 57 - static_cast<long>(loaded_length);
      text[room > 0 ? room : 0] = '\0';
    }
    full += std::string(" (") + text + ")";
  }
  full += " [" + std::to_string(info) + "]";
  // Cut to the record's field.
  message[full.copy(message, sizeof message - 1)] = '\0';
  return message;
}

const char *CQranXBase::Title() const
{
  return extended != 0 ? "QRAN error" : "QRAN Ok";
}

const CQranXBase &OkStatus()
{
  static const CQranXBase ok;
  return ok;
}

int32_t CControlledObject::GetStatus() const
{
  return m_status.status;
}

int32_t CControlledObject::GetExtendedStatus() const
{
  return m_status.extended;
}

int32_t CControlledObject::GetStatusMessageProc(int which, char *buffer, int32_t size)
{
  const char *message = m_status.GetMessageProc(which);
  const auto length = static_cast<int32_t>(std::strlen(message));
  if (buffer != nullptr && size > 0) {
    const int32_t copied = length < size - 1 ? length : size - 1;
    std::memcpy(buffer, message, static_cast<size_t>(copied));
    buffer[copied] = '\0';
  }
  return length <= size - 1 ? 0 : length + 1;
}

void CControlledObject::ResetStatus()
{
  m_status = OkStatus();
}

void CControlledObject::SetStatus(const CQranXBase &record)
{
  m_status = record;
}

void *CControlledObject::operator new(std::size_t size)
{
  void *memory = std::malloc(size);
  if (memory == nullptr)
    CAllocX(1, 2, static_cast<int32_t>(size), "new failed!").Raise();
  return memory;
}

void CControlledObject::operator delete(void *pointer) noexcept
{
  std::free(pointer);
}

int32_t ExtendedCodeOfCurrentException() noexcept
{
  try {
    throw;
  } catch (const CQranX &raised) {
    return raised.extended;
  } catch (const CAllocX &) {
    return 2;
  } catch (const std::bad_alloc &) {
    return 2;
  } catch (...) {
    return 1;
  }
}

void RecordCaughtException(CControlledObject &object, int32_t status) noexcept
{
  object.SetStatus(CQranXBase(status, ExtendedCodeOfCurrentException(), 0));
}
