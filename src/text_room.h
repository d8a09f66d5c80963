// Room for a text that a writer fills through a pointer of its own: its capacity is reserved once,
// from what the writer knows of its length, and its length is extended within that capacity a
// window at a time ahead of the pointer. So the zero-fill that extending a std::string costs
// touches each byte just before it is written, while the window is in the cache, and what was
// written is never copied to make room unless the reserve runs short.
#ifndef JOBSPECI_SRC_TEXT_ROOM_H
#define JOBSPECI_SRC_TEXT_ROOM_H

#include <algorithm>
#include <cstddef>
#include <string>

namespace zarn::iface::jobspeci::detail {

// How far ahead of the pointer a text's length is extended at a time.
inline constexpr std::size_t kTextWindow = std::size_t{32} << 10;

// Extends `text`, of which the first `used` characters are written, by room for at least `count`
// more, a window ahead where its capacity allows; past the capacity it grows as std::string
// grows, copying what was written.
[[gnu::noinline]] inline void MakeTextRoom(std::string& text, std::size_t used, std::size_t count) {
  const std::size_t needed = used + count;
  const std::size_t ahead = used + std::max(count, kTextWindow);
  text.resize(needed <= text.capacity() ? std::min(ahead, text.capacity()) : ahead);
}

}  // namespace zarn::iface::jobspeci::detail

#endif  // JOBSPECI_SRC_TEXT_ROOM_H
