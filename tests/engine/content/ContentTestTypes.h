// Small asset and component types in the shapes the game's content takes (an id-bearing base, an
// abstract curve with two kinds, a struct with an asset reference, lists of level overrides,
// object and component references, callback lists), registered by RegisterTestTypes. Header-only,
// so the content benchmark registers the same types.
#pragma once

#include "engine/content/CallbackList.h"
#include "engine/content/ContentTemplate.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

#include <climits>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

namespace ContentTest {

using Engine::Content::TypeDescription;

// The names used in content are bound to these values in RegisterTestTypes, so a new enumerator
// needs an entry there too.
enum class Rounding { None = 0, Round = 1, Ceil = 2, Floor = 3 };

// The id-bearing base, as the game's data assets have.
class IdentifiedData : public Engine::Asset {
public:
    std::string id;
    // A template on the described type, so the id can be added to the description of whichever
    // derived class names this one as its base. IdentifiedData itself is not registered.
    template <class Self> static void Describe(TypeDescription<Self>& d) {
        d.Field("id", &IdentifiedData::id).Required();
    }
};

// An entry counts only when overrideValue is true; otherwise ConstCurve passes over it, whatever
// its value.
struct LevelOverride {
    int level = 0;
    bool overrideValue = false;
    double value = 0;
    static void Describe(TypeDescription<LevelOverride>& d) {
        d.Field("level", &LevelOverride::level).Required();
        d.Field("overrideValue", &LevelOverride::overrideValue);
        d.Field("value", &LevelOverride::value);
    }
};

// Abstract: fields of this type accept any curve kind.
class CurveData : public Engine::Asset {
public:
    virtual double ValueAt(int level) const = 0;
    // Has no fields to add, but gives the registry and the derived kinds' Base calls a description
    // to use.
    static void Describe(TypeDescription<CurveData>&) {}
};

class ConstCurve final : public CurveData {
public:
    double value = 100;
    std::vector<LevelOverride> customLevelSettings;

    std::string_view TypeName() const override { return "ConstCurve"; }
    // Walks up from level 0 and keeps the latest override met, so an override holds until the next
    // overridden level. With value 100 and overrides of 150 at level 2 and 300 at level 5, level 1
    // gives 100, level 4 gives 150 and level 5 gives 300. A negative level skips the loop and
    // gives value.
    double ValueAt(int level) const override {
        double v = value;
        for (int i = 0; i <= level; ++i) {
            for (const LevelOverride& o : customLevelSettings) {
                // Entries may be listed in any order, since each level searches the whole list. If
                // two active entries share a level, the break makes the first one win.
                if (o.level == i && o.overrideValue) {
                    v = o.value;
                    break;
                }
            }
        }
        return v;
    }
    static void Describe(TypeDescription<ConstCurve>& d) {
        d.Base<CurveData>();
        d.Field("value", &ConstCurve::value);
        d.Field("customLevelSettings", &ConstCurve::customLevelSettings);
    }
};

class LinearCurve final : public CurveData {
public:
    double initialValue = 50;
    double additive = 1;
    Rounding valueRounding = Rounding::Floor;

    std::string_view TypeName() const override { return "LinearCurve"; }
    // With the defaults, level 3 gives 50 + 1 * 3 = 53.
    double ValueAt(int level) const override { return initialValue + additive * level; }
    static void Describe(TypeDescription<LinearCurve>& d) {
        d.Base<CurveData>();
        d.Field("initialValue", &LinearCurve::initialValue);
        d.Field("additive", &LinearCurve::additive);
        d.Field("valueRounding", &LinearCurve::valueRounding);
    }
};

class UpgradeDef final : public IdentifiedData {
public:
    int maxLevel = INT_MAX;
    std::shared_ptr<CurveData> valuePerLevel;
    std::shared_ptr<CurveData> costPerLevel;
    // Set by OnAfterLoad from the referenced curve, whatever order the files load in.
    double firstValueAtLoad = -1;

    std::string_view TypeName() const override { return "UpgradeDef"; }
    // Three outcomes can be told apart: -1 means this never ran, -2 means it ran without a curve,
    // and otherwise it is the curve's value at level 0. That value is right only if references are
    // filled before this call.
    void OnAfterLoad() override { firstValueAtLoad = valuePerLevel ? valuePerLevel->ValueAt(0) : -2; }
    static void Describe(TypeDescription<UpgradeDef>& d) {
        d.Base<IdentifiedData>();
        d.Field("maxLevel", &UpgradeDef::maxLevel);
        d.Field("valuePerLevel", &UpgradeDef::valuePerLevel).Required();
        d.Field("costPerLevel", &UpgradeDef::costPerLevel);
    }
};

// Keeps the authored number apart from the one used at run time, so changing runtimeValue leaves
// initialValue intact.
class NumberRef final : public Engine::Asset {
public:
    double initialValue = 0;
    double runtimeValue = 0;
    std::string_view TypeName() const override { return "NumberRef"; }
    // runtimeValue is not described as a field, so content cannot set it and it takes its starting
    // value here.
    void OnAfterLoad() override { runtimeValue = initialValue; }
    static void Describe(TypeDescription<NumberRef>& d) { d.Field("initialValue", &NumberRef::initialValue); }
};

// A constant or a shared value asset, embedded in other types.
struct NumberVariable {
    bool isReferenced = false;
    std::shared_ptr<NumberRef> refValue;
    double value = 1;
    // Falls back to the constant when isReferenced is set but refValue is null. Reading
    // runtimeValue rather than initialValue means that all holders of one NumberRef see its
    // current number.
    double Value() const { return isReferenced && refValue ? refValue->runtimeValue : value; }
    static void Describe(TypeDescription<NumberVariable>& d) {
        d.Field("isReferenced", &NumberVariable::isReferenced);
        d.Field("refValue", &NumberVariable::refValue);
        d.Field("value", &NumberVariable::value);
    }
};

class ProductInfo final : public IdentifiedData {
public:
    std::string nameTerm;
    glm::vec4 tint{1.0f};
    // Embedded by value, so its fields are nested inside the product's, and NumberVariable is
    // registered as a struct rather than an asset.
    NumberVariable price;
    std::vector<std::string> tags;
    std::string_view TypeName() const override { return "ProductInfo"; }
    static void Describe(TypeDescription<ProductInfo>& d) {
        d.Base<IdentifiedData>();
        d.Field("nameTerm", &ProductInfo::nameTerm);
        d.Field("tint", &ProductInfo::tint);
        d.Field("price", &ProductInfo::price);
        d.Field("tags", &ProductInfo::tags);
    }
};

class SoundClip final : public Engine::Asset {
public:
    std::string file;
    float volume = 1;
    std::string_view TypeName() const override { return "SoundClip"; }
    static void Describe(TypeDescription<SoundClip>& d) {
        d.Field("file", &SoundClip::file);
        d.Field("volume", &SoundClip::volume);
    }
};

class Queue final : public Engine::Component {
public:
    int slots = 1;
    float spacing = 1;
    static void Describe(TypeDescription<Queue>& d) {
        d.Field("slots", &Queue::slots);
        d.Field("spacing", &Queue::spacing);
    }
};

class Mover final : public Engine::Component {
public:
    // Differs from the 0.5 the customer template sets, so a test can tell a loaded stride from an
    // untouched one.
    float stride = 0.25f;
    static void Describe(TypeDescription<Mover>& d) { d.Field("stride", &Mover::stride); }
};

// Covers the reference kinds a template must handle: an object, a component and an asset. The Ref
// members do not own their targets and turn false once those are destroyed; the asset is held by
// shared ownership.
class Customer final : public Engine::Component {
public:
    float speed = 1;
    Engine::Ref<Engine::SceneObject> hat;
    Engine::Ref<Mover> mover;
    std::shared_ptr<ProductInfo> favourite;
    // What Awake saw.
    float speedAtAwake = -1;
    bool moverAtAwake = false;
    int awakeCount = 0;

    static void Describe(TypeDescription<Customer>& d) {
        d.Field("speed", &Customer::speed);
        d.Field("hat", &Customer::hat);
        d.Field("mover", &Customer::mover);
        d.Field("favourite", &Customer::favourite);
    }

protected:
    // Copies what is visible at this moment, because a check made after loading could not tell
    // whether the fields were filled before or after Awake.
    void Awake() override {
        speedAtAwake = speed;
        moverAtAwake = static_cast<bool>(mover);
        ++awakeCount;
    }
};

// Describes no fields, only actions that a CallbackList can bind to, and records the calls so
// tests can count them.
class SoundPlayer final : public Engine::Component {
public:
    // Clips are kept in the order played and share ownership with the database, so tests can
    // compare them by pointer.
    std::vector<std::shared_ptr<SoundClip>> played;
    int pings = 0;
    void PlaySound(std::shared_ptr<SoundClip> clip) { played.push_back(std::move(clip)); }
    void Ping() { ++pings; }
    static void Describe(TypeDescription<SoundPlayer>& d) {
        d.Action("PlaySound", &SoundPlayer::PlaySound);
        d.Action("Ping", &SoundPlayer::Ping);
        // A lambda carries no member signature to deduce from, so the argument type is spelled
        // out. It adds its argument to the same counter as Ping, so Ping plus PingTimes with 3
        // would leave 4.
        d.Action<int>("PingTimes", [](SoundPlayer& player, int times) { player.pings += times; });
    }
};

// Gathers the field kinds in one component: plain values, an enum, glm types, an asset, single and
// listed references, and a callback list.
class Desk final : public Engine::Component {
public:
    int queueSlots = 1;
    float serviceTime = 5;
    bool elite = false;
    Rounding rounding = Rounding::None;
    glm::vec3 offset{0.0f};
    // The identity rotation, with w first.
    glm::quat facing{1.0f, 0.0f, 0.0f, 0.0f};
    std::shared_ptr<UpgradeDef> earnings;
    Engine::Ref<Engine::SceneObject> cashierLocator;
    Engine::Ref<Queue> queue;
    // Each element is a reference of its own and may point into a template instance, such as a
    // customer's hat.
    std::vector<Engine::Ref<Engine::SceneObject>> activeWhenUnlocked;
    std::vector<Engine::Ref<Customer>> regulars;
    Engine::Content::CallbackList onPurchased;

    // What Awake saw.
    int queueSlotsAtAwake = -1;
    bool referencesAtAwake = false;

    static void Describe(TypeDescription<Desk>& d) {
        d.Field("queueSlots", &Desk::queueSlots);
        d.Field("serviceTime", &Desk::serviceTime);
        d.Field("elite", &Desk::elite);
        d.Field("rounding", &Desk::rounding);
        d.Field("offset", &Desk::offset);
        d.Field("facing", &Desk::facing);
        d.Field("earnings", &Desk::earnings);
        d.Field("cashierLocator", &Desk::cashierLocator);
        d.Field("queue", &Desk::queue);
        d.Field("activeWhenUnlocked", &Desk::activeWhenUnlocked);
        d.Field("regulars", &Desk::regulars);
        d.Field("onPurchased", &Desk::onPurchased);
    }

protected:
    void Awake() override {
        queueSlotsAtAwake = queueSlots;
        // True only if the asset and both single references are set and the list has entries. The
        // list is checked for size alone, so an unresolved element in it would not show here;
        // regulars and onPurchased are not covered.
        referencesAtAwake = earnings && cashierLocator && queue && !activeWhenUnlocked.empty();
    }
};

class Spawner final : public Engine::Component {
public:
    // Templates rather than scene objects, so they belong to the content and not to a world.
    std::vector<std::shared_ptr<Engine::Content::ContentTemplate>> customerPrefabs;
    static void Describe(TypeDescription<Spawner>& d) {
        d.Field("customerPrefabs", &Spawner::customerPrefabs);
    }
};

// Must run on a registry before a database loads content that uses these types. The strings are
// the names the JSON uses, and for the concrete assets they match TypeName(), so renaming one
// means changing both and the fixtures.
inline void RegisterTestTypes(Engine::Content::TypeRegistry& registry) {
    // Content writes the enumerator's name, and this table turns it into the value.
    registry.AddEnum<Rounding>("Rounding", {{"None", Rounding::None},
                                            {"Round", Rounding::Round},
                                            {"Ceil", Rounding::Ceil},
                                            {"Floor", Rounding::Floor}});
    registry.AddStruct<LevelOverride>("LevelOverride");
    registry.AddStruct<NumberVariable>("NumberVariable");
    // Abstract, so no asset is ever of exactly this type; it is registered because fields are
    // declared with it and both curve kinds name it as their base.
    registry.AddAsset<CurveData>("CurveData");
    registry.AddAsset<ConstCurve>("ConstCurve");
    registry.AddAsset<LinearCurve>("LinearCurve");
    registry.AddAsset<UpgradeDef>("UpgradeDef");
    registry.AddAsset<NumberRef>("NumberRef");
    registry.AddAsset<ProductInfo>("ProductInfo");
    registry.AddAsset<SoundClip>("SoundClip");
    // Components have no TypeName override here, so this string is the one place in the header
    // that gives their content name.
    registry.AddComponent<Queue>("Queue");
    registry.AddComponent<Mover>("Mover");
    registry.AddComponent<Customer>("Customer");
    registry.AddComponent<SoundPlayer>("SoundPlayer");
    registry.AddComponent<Desk>("Desk");
    registry.AddComponent<Spawner>("Spawner");
}

} // namespace ContentTest
