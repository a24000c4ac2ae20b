// TweenSystem: creating and finding records, and their life (release, death, compaction).
#include "engine/tween/TweenSystem.h"

#include <stdexcept>

namespace Engine {

using Detail::kNoRecord;
using Detail::RotateEnd;
using Detail::SequenceItem;
using Detail::TweenKind;
using Detail::TweenRecord;
using Detail::TweenSpace;
using Detail::ValueAccess;

// Hands out tween records from a pool and takes them back, so that a handle can be a plain number
// instead of a pointer. Create takes an index from free_ or grows the pool, and joins index and
// generation into the id that Find checks later. Release marks a record and everything inside it
// dead at once, but the index waits in pendingFree_ until Compact makes it reusable. In between,
// the record's contents stay readable for kill callbacks and for callers further up the stack.
TweenSystem::TweenSystem(World& world) : world_(world) {}

// Records die with their functions unrun: the World is going away and so are the targets.
TweenSystem::~TweenSystem() = default;

// A null context fails both casts and so ends up at the current World.
TweenSystem& TweenSystem::Of(const Object* context) {
    if (const auto* sceneObject = dynamic_cast<const SceneObject*>(context)) {
        return sceneObject->GetWorld().GetSystem<TweenSystem>();
    }
    if (const auto* component = dynamic_cast<const Component*>(context)) {
        return component->GetWorld().GetSystem<TweenSystem>();
    }
    World* world = World::Current();
    if (!world) {
        throw std::logic_error("a tween was made while no World exists");
    }
    return world->GetSystem<TweenSystem>();
}

TweenSystem& TweenSystem::Of(const Transform& transform) {
    return transform.GetSceneObject().GetWorld().GetSystem<TweenSystem>();
}

TweenSystem::Created TweenSystem::Create(TweenKind kind, float duration, const Object* owner) {
    std::uint32_t index = 0;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        // Indices are handed out without gaps, so a new chunk is due when the count is 0, 64, 128
        // and so on. Only the vector of chunk pointers can reallocate; references to records stay
        // valid.
        if (recordCount_ % kChunkSize == 0) {
            chunks_.push_back(std::make_unique<TweenRecord[]>(kChunkSize));
        }
        index = recordCount_++;
    }
    TweenRecord& record = At(index);
    record.alive = true;
    record.kind = kind;
    record.duration = duration > 0.0f ? duration : 0.0; // also catches NaN
    record.seed = Detail::Mix64(nextSeed_++);
    if (owner) {
        record.guard = Ref<const Object>(owner);
        record.target = record.guard;
    }
    active_.push_back(index);
    ++aliveCount_;
    return Created{Tween(this, IdOf(index, record)), record};
}

Sequence TweenSystem::CreateSequence() {
    Created created = Create(TweenKind::Sequence, 0.0f, nullptr);
    return Sequence(this, created.tween.Id());
}

TweenRecord* TweenSystem::Find(std::uint64_t id) const {
    const std::uint32_t index = IndexOf(id);
    // The range check must come before At, which would index past the chunks. The generation in
    // the id then rejects a handle whose record has died, even if its index is in use again.
    if (id == 0 || index >= recordCount_) {
        return nullptr;
    }
    TweenRecord& record = At(index);
    return record.alive && IdOf(index, record) == id ? &record : nullptr;
}

TweenRecord* TweenSystem::FindRoot(std::uint64_t id, std::string_view operation) const {
    TweenRecord* record = Find(id);
    if (record && record->parent != kNoRecord) {
        Warn(std::string(operation) + " of a tween inside a sequence: control the sequence instead");
        return nullptr;
    }
    return record;
}

bool TweenSystem::IsPlaying(std::uint64_t id) const {
    const TweenRecord* record = Find(id);
    if (!record || record->complete) {
        return false;
    }
    // The playing flag of a tween inside a sequence is not consulted; the outermost sequence
    // decides.
    while (record->parent != kNoRecord) {
        record = &At(record->parent);
    }
    return record->playing && !record->complete;
}

void TweenSystem::Warn(std::string_view message) const {
    world_.GetLog().Warning(message);
}

// ---------------------------------------------------------------------------------------------
// Life of records

void TweenSystem::Release(std::uint32_t index, bool callbacks) {
    if (!At(index).alive) {
        return;
    }
    // Everything is dead before any OnKill runs, so a callback that kills again finds nothing.
    MarkDead(index);
    if (callbacks) {
        RunKillCallbacks(At(index));
    }
}

void TweenSystem::MarkDead(std::uint32_t index) {
    TweenRecord& record = At(index);
    record.alive = false;
    record.busy = false;
    // The new generation invalidates old ids and any RootRef taken earlier. It wraps to 1 because
    // generation 0 at index 0 would give the id 0, which Find rejects.
    record.generation =
        record.generation == std::numeric_limits<std::uint32_t>::max() ? 1 : record.generation + 1;
    pendingFree_.push_back(index);
    --aliveCount_;
    needsCompact_ = true;
    // The items stay in place, since RunKillCallbacks still has to walk them.
    for (const SequenceItem& item : record.items) {
        if (item.index != kNoRecord) {
            MarkDead(item.index);
        }
    }
}

void TweenSystem::RunKillCallbacks(const TweenRecord& record) {
    for (const SequenceItem& item : record.items) {
        if (item.index != kNoRecord) {
            RunKillCallbacks(At(item.index));
        }
    }
    if (record.onKill) {
        record.onKill();
    }
}

// Runs only between frames' tween phases (at the start and end of Step), when no callback of a
// dead record can be running, so clearing their functions is safe.
void TweenSystem::Compact() {
    // Tweens taken into a sequence leave this list too, but their records live on and are reached
    // through the sequence's items.
    std::erase_if(active_, [this](std::uint32_t index) {
        const TweenRecord& record = At(index);
        return !record.alive || record.parent != kNoRecord;
    });
    for (const std::uint32_t index : pendingFree_) {
        TweenRecord& record = At(index);
        // The generation must survive the reset, or an old id could match the next tween at this
        // index. The emptied items vector goes back in to keep its capacity.
        const std::uint32_t generation = record.generation;
        std::vector<SequenceItem> items = std::move(record.items);
        items.clear();
        record = TweenRecord{};
        record.generation = generation;
        record.items = std::move(items);
        free_.push_back(index);
    }
    pendingFree_.clear();
    needsCompact_ = false;
}

} // namespace Engine
