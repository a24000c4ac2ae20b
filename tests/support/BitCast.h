// std::bit_cast for tests that compare floating-point values bit for bit; the browser toolchain's
// C++ library does not have it yet.
#pragma once

#include <cstring>
#include <type_traits>

namespace Engine::Testing {

template <typename To, typename From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
         std::is_trivially_copyable_v<From>) To BitCast(const From& from) {
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

} // namespace Engine::Testing
