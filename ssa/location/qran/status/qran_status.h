// The status model every object of the street library shares: the status
// record, the two exceptions that carry it, and the status holder that
// every database object and requestor derives from.
#ifndef QRAN_STATUS_QRAN_STATUS_H
#define QRAN_STATUS_QRAN_STATUS_H

#include <cstddef>
#include <cstdint>

// A status: the failing operation's code, the underlying cause's code, a
// number shown in the message and an optional detail text.
class CQranXBase
{
public:
  CQranXBase() = default;
  // The detail text keeps at most its first 62 characters.
  CQranXBase(int32_t status, int32_t extended, int32_t info, const char *text = nullptr);

  // Throws a copy of this record as a CQranXBase.
  [[noreturn]] void Raise() const;

  // Composes the message of the status (which != 0) or of the extended
  // status (which == 0) into `message` and returns it; a long detail text
  // is shortened in place to make room.
  const char *GetMessageProc(int which);

  // "QRAN error" when the extended status is set, else "QRAN Ok".
  const char *Title() const;

  int32_t status = 0;
  int32_t extended = 0;
  int32_t info = 0;
  char message[64] = {};
  char text[96] = {};
};

// Raised for every failure of the library's own logic.
class CQranX : public CQranXBase
{
public:
  using CQranXBase::CQranXBase;
  explicit CQranX(const CQranXBase &record) : CQranXBase(record) {}
  [[noreturn]] void Raise() const;
};

// Raised when the library cannot allocate an object; not a CQranX.
class CAllocX : public CQranXBase
{
public:
  using CQranXBase::CQranXBase;
  explicit CAllocX(const CQranXBase &record) : CQranXBase(record) {}
  [[noreturn]] void Raise() const;
};

// Raises CQranX with the given fields.
[[noreturn]] void RaiseQranX(int32_t status, int32_t extended, int32_t info = 0,
                             const char *text = nullptr);

// The shared all-zero "ok" record.
const CQranXBase &OkStatus();

// Holds the status of a library object.
class CControlledObject
{
public:
  virtual ~CControlledObject() = default;

  virtual int32_t GetStatus() const;
  virtual int32_t GetExtendedStatus() const;
  // Composes the message of the status (which != 0) or the extended status
  // and copies at most size - 1 characters of it, terminated, into the
  // buffer when one is given. 0 when the whole message fitted, else the
  // size it needs (its length plus 1).
  virtual int32_t GetStatusMessageProc(int which, char *buffer, int32_t size);

  void ResetStatus();
  void SetStatus(const CQranXBase &record);
  const CQranXBase &Status() const
  {
    return m_status;
  }

  // Library objects take their memory from malloc and raise CAllocX
  // (status 1, extended 2, info the size, "new failed!") when there is none.
  static void *operator new(std::size_t size);
  static void operator delete(void *pointer) noexcept;

protected:
  CQranXBase m_status;
};

// Within a catch block: the extended code that stands for the exception
// being handled (a CQranX its own extended status, a failed allocation 2,
// anything else 1).
int32_t ExtendedCodeOfCurrentException() noexcept;

// Within a catch block: overwrites the object's status with (status, the
// mapped extended code, 0, no text).
void RecordCaughtException(CControlledObject &object, int32_t status) noexcept;

#endif
