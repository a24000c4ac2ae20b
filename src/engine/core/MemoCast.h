// MemoCast<T>(object): dynamic_cast<T*>(object), with the answer kept per concrete type. Lookups of
// components by type run every frame over every component of an object, and each dynamic_cast
// walks the object's class and its bases comparing type names as strings; the answer for a given
// concrete class never changes, so after the first time it is one table read.
//
// Design decisions: a small direct-mapped table per target type and thread, keyed by the address of
// the concrete class's type_info, holding the pointer adjustment from the source type to T (the same
// for every object of one concrete class); a collision just recomputes with dynamic_cast.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <typeinfo>

namespace Engine {

template <class T, class Source> T* MemoCast(Source* object) {
    static_assert(std::is_polymorphic_v<Source>);
    if (object == nullptr) {
        return nullptr;
    }
    if constexpr (std::is_base_of_v<T, Source>) {
        return object;
    } else {
        constexpr std::ptrdiff_t kNotA = std::numeric_limits<std::ptrdiff_t>::min();
        struct Entry {
            const std::type_info* type = nullptr;
            std::ptrdiff_t adjustment = 0;
        };
        constexpr std::size_t kEntries = 32;
        thread_local std::array<Entry, kEntries> memo{};
        const std::type_info* type = &typeid(*object);
        Entry& entry = memo[(reinterpret_cast<std::uintptr_t>(type) >> 4) % kEntries];
        auto* bytes = reinterpret_cast<std::byte*>(const_cast<std::remove_cv_t<Source>*>(object));
        if (entry.type != type) {
            T* cast = dynamic_cast<T*>(object);
            entry.type = type;
            entry.adjustment =
                cast != nullptr ? reinterpret_cast<std::byte*>(const_cast<std::remove_cv_t<T>*>(cast)) - bytes
                                : kNotA;
            return cast;
        }
        return entry.adjustment == kNotA ? nullptr : reinterpret_cast<T*>(bytes + entry.adjustment);
    }
}

} // namespace Engine
