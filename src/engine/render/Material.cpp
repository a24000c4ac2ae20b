/*
 * Numbers each material as it is constructed and lists the fields that content may set.
 */
#include "engine/render/Material.h"

#include <atomic>

namespace Engine {

Material::Material() {
    // Relaxed order suffices: the numbers must differ, and nothing else is published through them.
    static std::atomic<std::uint64_t> next{1};
    serial_ = next.fetch_add(1, std::memory_order_relaxed);
}

void Material::Describe(Content::TypeDescription<Material>& d) {
    d.Field("id", &Material::id);
    d.Field("color", &Material::color);
    d.Field("alpha", &Material::alpha);
    d.Field("lit", &Material::lit);
    d.Field("emission", &Material::emission);
    d.Field("texture", &Material::texture);
}

} // namespace Engine
