// libFuzzer entry: every record reader must survive any bytes.
#include "read_any_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
  readAnyRecord(data, size);
  return 0;
}
