// A copy of a few bytes without a call: the walks copy every text and every piece of the record
// text one at a time, most of them 1 to 40 bytes long, and a call of memcpy each cost more than
// the copy (it was two thirds of toString's time).
#ifndef JOBSPECI_SRC_SHORT_COPY_H
#define JOBSPECI_SRC_SHORT_COPY_H

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zarn::iface::jobspeci::detail {

// The first and the last `kWidth` bytes of `count`, kWidth <= count <= 2 * kWidth.
template <std::size_t kWidth>
[[gnu::always_inline]] inline void HeadAndTail(unsigned char* out, const unsigned char* in,
                                               std::size_t count) {
  struct Bytes {
    unsigned char bytes[kWidth];
  };
  Bytes head;
  Bytes tail;
  std::memcpy(&head, in, kWidth);
  std::memcpy(&tail, in + count - kWidth, kWidth);
  std::memcpy(out, &head, kWidth);
  std::memcpy(out + count - kWidth, &tail, kWidth);
}

// Copies `count` bytes from `from` to `to`, which do not overlap. Up to 64 bytes are copied as
// a head and a tail of the same width that may overlap each other, never reading or writing
// outside the `count` bytes; longer copies go to memcpy.
[[gnu::always_inline]] inline void CopyShort(void* to, const void* from, std::size_t count) {
  auto* out = static_cast<unsigned char*>(to);
  const auto* in = static_cast<const unsigned char*>(from);
  // Hides where `in` points from the compiler, which otherwise warns (-Warray-bounds) of the
  // wider branches when it copies from a small array of known size, whatever `count` says.
  __asm__("" : "+r"(in));
  if (count <= 16) {
    if (count >= 8) {
      HeadAndTail<8>(out, in, count);
    } else if (count >= 4) {
      HeadAndTail<4>(out, in, count);
    } else if (count != 0) {
      out[0] = in[0];
      out[count / 2] = in[count / 2];
      out[count - 1] = in[count - 1];
    }
  } else if (count <= 32) {
    HeadAndTail<16>(out, in, count);
  } else if (count <= 64) {
    HeadAndTail<32>(out, in, count);
  } else {
    std::memcpy(out, in, count);
  }
}

}  // namespace zarn::iface::jobspeci::detail

#endif  // JOBSPECI_SRC_SHORT_COPY_H
