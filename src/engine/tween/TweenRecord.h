// TweenRecord: the state of one tween or sequence, kept in the TweenSystem's pool. Only the
// TweenSystem and the Do* builders touch it; game code holds Tween handles.
//
// Design decisions:
// - One record type for every kind of tween: the kind selects what is read at start-up and written
//   at each update, and the values live in a few vec4 fields (positions, scales, euler angles,
//   quaternions as x, y, z, w, and plain values), so stepping a tween never allocates or calls
//   through a virtual function.
// - Records are reused: a freed record keeps the capacity of its sequence items, and its generation
//   moves on so that old handles stop matching.
// - Two weak references watch for destruction: the guard is the object that owns what the tween
//   writes (the scene object of a transform, the owner given to a value tween), the target is what
//   kill-by-target looks for (the guard unless SetTarget changed it). Either one gone kills the
//   tween without another write.
#pragma once

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <limits>
#include <type_traits>
#include <variant>
#include <vector>

namespace Engine {

class Transform;

namespace Detail {

inline constexpr std::uint32_t kNoRecord = std::numeric_limits<std::uint32_t>::max();

enum class TweenKind : std::uint8_t {
    Sequence,
    Move,          // start -> end, only the components in axisMask
    BlendableMove, // adds the change of by × progress since the last update
    Jump,          // a move plus `count` parabolic hops of height `power`
    Rotate,        // spherical interpolation of quaternions, the shortest way
    RotateEuler,   // euler angles interpolated as numbers, so turns beyond 360 degrees show
    Scale,
    PunchPosition, // start + a decaying swing around 0; `end` holds the punch
    PunchScale,
    PunchRotation, // euler swing composed onto the start rotation
    ShakePosition, // start + decaying pseudo-random offsets; `end` holds the strength
    Float,
    Vector2,
    Vector3,
    Vector4,
    PunchVector3, // a value tween with the punch swing of PunchPosition
};

enum class TweenSpace : std::uint8_t { World, Local };

// How a Rotate tween finds its end at start-up.
enum class RotateEnd : std::uint8_t { Quaternion, Euler, LookAt };

template <class T> struct ValueAccess {
    std::function<T()> get; // empty when the start value was given
    std::function<void(T)> set;
};
using ValueAccessor = std::variant<std::monostate, ValueAccess<float>, ValueAccess<glm::vec2>,
                                   ValueAccess<glm::vec3>, ValueAccess<glm::vec4>>;

// Values of value tweens travel as vec4, unused components 0.
inline glm::vec4 ToVec4(float v) {
    return {v, 0.0f, 0.0f, 0.0f};
}
inline glm::vec4 ToVec4(const glm::vec2& v) {
    return {v, 0.0f, 0.0f};
}
inline glm::vec4 ToVec4(const glm::vec3& v) {
    return {v, 0.0f};
}
inline glm::vec4 ToVec4(const glm::vec4& v) {
    return v;
}
template <class T> T FromVec4(const glm::vec4& v) {
    if constexpr (std::is_same_v<T, float>) {
        return v.x;
    } else {
        return T(v);
    }
}

// Swings of a punch or shake: vibrato per second, and at least out and back.
inline int PunchSwings(int vibrato, float duration) {
    const int swings = static_cast<int>(static_cast<float>(vibrato > 0 ? vibrato : 0) * duration);
    return swings > 2 ? swings : 2;
}

struct SequenceItem {
    double start = 0;                // on the sequence's timeline
    double length = 0;               // delay + duration × loops; 0 for a callback
    std::uint32_t index = kNoRecord; // the tween's record, or kNoRecord for a callback
    std::function<void()> callback;
};

struct TweenRecord {
    std::uint32_t generation = 1;
    std::uint32_t parent = kNoRecord; // the sequence that drives this tween
    TweenKind kind = TweenKind::Move;
    TweenSpace space = TweenSpace::World;
    RotateEnd rotateEnd = RotateEnd::Quaternion;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    std::uint8_t axisMask = 0b111;
    bool alive = false;
    bool playing = true;
    bool started = false; // start values read
    bool complete = false;
    bool fresh = true; // the current loop has not been shown yet
    bool busy = false; // being moved; its callbacks may be running
    bool relative = false;
    bool unscaled = false;
    bool autoKill = true;
    bool fadeOut = true;  // shake amplitude decays
    bool clamp01 = false; // fades keep alpha in [0, 1]

    int loops = 1;       // -1: endless
    int loop = 0;        // index of the current loop
    double duration = 0; // one loop; for a sequence, its timeline's length
    double delay = 0;
    double delayElapsed = 0;
    double elapsed = 0;  // since the end of the delay, all loops
    double position = 0; // within the current loop
    double timeline = 0; // sequences: where the timeline was last shown
    double joinTime = 0; // sequences: start of the item placed last

    Transform* transform = nullptr;
    Ref<const Object> guard;
    Ref<const Object> target;
    glm::vec4 start{0.0f};
    glm::vec4 end{0.0f};
    glm::vec4 applied{0.0f}; // blendable moves: the offset added so far
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    float power = 0;        // jump height; punch elasticity
    int count = 0;          // jumps; punch and shake segments
    std::uint64_t seed = 0; // shakes

    std::vector<SequenceItem> items; // sorted by start, ties in the order added
    std::function<float(float)> customEase;
    ValueAccessor access;
    std::function<void()> onComplete;
    std::function<void()> onStepComplete;
    std::function<void()> onKill;
};

// A 64-bit finaliser that spreads every input bit over the whole result (seeds of shakes).
inline std::uint64_t Mix64(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

} // namespace Detail
} // namespace Engine
