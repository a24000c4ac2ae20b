// LayerMask: a set of the 32 scene layers, one bit per layer (bit n is layer n), as ray casts and
// the event system filter by it. It converts implicitly from its bits so authored masks read as
// numbers ("uiLayers = 32" is layer 5 alone).
//
// A layer outside 0..31 is in no mask: FromLayer gives an empty mask for it and Contains is false,
// so an object with such a layer is never hit by a filtered query.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace Engine {

struct LayerMask {
    static constexpr int kLayerCount = 32;

    std::uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(std::uint32_t bits) : value(bits) {}

    static constexpr LayerMask Everything() { return LayerMask(~std::uint32_t{0}); }
    static constexpr LayerMask Nothing() { return LayerMask(); }
    static constexpr bool IsValidLayer(int layer) { return layer >= 0 && layer < kLayerCount; }
    static constexpr LayerMask FromLayer(int layer) {
        return IsValidLayer(layer) ? LayerMask(std::uint32_t{1} << layer) : LayerMask();
    }
    static constexpr LayerMask FromLayers(std::initializer_list<int> layers) {
        LayerMask mask;
        for (int layer : layers) {
            mask = mask | FromLayer(layer);
        }
        return mask;
    }

    constexpr bool Contains(int layer) const { return (value & FromLayer(layer).value) != 0; }

    constexpr LayerMask operator|(LayerMask other) const { return LayerMask(value | other.value); }
    constexpr LayerMask operator&(LayerMask other) const { return LayerMask(value & other.value); }
    constexpr LayerMask operator~() const { return LayerMask(~value); }
    friend constexpr bool operator==(LayerMask a, LayerMask b) = default;
};

} // namespace Engine
