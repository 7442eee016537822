// Zero-filled blocks of plain values from calloc: large ones come from the system already zero,
// so the pages of a table that a short log never reaches cost nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <type_traits>

namespace qvn {

// A zero-filled block of count values of T from calloc (nullptr when memory is short). T is a
// plain type whose zero bytes are its zero value.
struct FreeDelete {
  void operator()(void* p) const { std::free(p); }
};
template <typename T>
using ZeroArray = std::unique_ptr<T[], FreeDelete>;
template <typename T>
ZeroArray<T> zeroArray(std::size_t count) {
  static_assert(std::is_trivial_v<T>);
  return ZeroArray<T>(static_cast<T*>(std::calloc(count, sizeof(T))));
}
using ZeroBlock = ZeroArray<std::uint8_t>;
inline ZeroBlock zeroBlock(std::size_t bytes) { return zeroArray<std::uint8_t>(bytes); }

}  // namespace qvn
