// TypeDescription<T>: what a type's static Describe function fills in, once per type, in the
// manner of an attribute table. A data asset or component lists its authored fields (with their
// flags) and, for callback lists, its actions. Describe is declared beside the type, in its header
// (which needs only engine/content/TypeDescriptionFwd.h), and defined in the type's .cpp:
//
//   static void Describe(Engine::Content::TypeDescription<CashDesk>& d);   // in CashDesk.h
//
//   void CashDesk::Describe(Engine::Content::TypeDescription<CashDesk>& d) {   // in CashDesk.cpp
//       d.Field("cashierLocator", &CashDesk::cashierLocator);
//       d.Field("cashQueue", &CashDesk::cashQueue).Required();
//       d.Field("serviceTime", &CashDesk::serviceTime);
//       d.Action("Unlock", &CashDesk::Unlock);                 // authored as "Unlock()"
//   }
//
// A derived type pulls in its base's fields and actions, in their place in the table, and may make
// an inherited field required that the base leaves optional:
//
//   void UpgradeData::Describe(Engine::Content::TypeDescription<UpgradeData>& d) {
//       d.Base<BaseUpgradeData>();                             // the base's fields ("id") first
//       d.Require("id");
//       d.Field("maxLevel", &UpgradeData::maxLevel);
//   }
//
// Field names are the JSON member names; a member's C++ default is the value when the JSON leaves it
// out. Every registered type must have a Describe (a type with nothing to author writes an empty
// one), so that a derived type cannot silently inherit a table without its own fields. A base class
// template may declare `template <class Self> static void Describe(TypeDescription<Self>& d)`, which
// its derived types then share.
//
// Actions take no argument or one of any field type; the authored name carries the argument kind:
//   d.Action("PlaySound", &SoundPlayer::PlaySound);     // void PlaySound(std::shared_ptr<SoundEvent>)
//                                                      // -> "PlaySound(asset)"
//   d.Action<bool>("SetOpen", [](Door& door, bool open) { door.SetOpen(open); });  // "SetOpen(bool)"
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/content/TypeInfo.h"
#include "engine/content/ValueType.h"
#include "engine/core/Object.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Engine::Content {

template <class T> class TypeDescription;

// The describe function of a registered type that has nothing to author, for a type whose header
// cannot declare an empty Describe (one from a library, say).
template <class T> void NoFields(TypeDescription<T>&) {}

// Calls T::Describe; a registered type without one does not compile.
template <class T> void DescribeType(TypeDescription<T>& description) {
    static_assert(
        requires { T::Describe(description); },
        "A content type needs static void Describe(Engine::Content::TypeDescription<T>&)");
    T::Describe(description);
}

namespace Detail {

template <class F> struct MethodTraits;
template <class R, class C> struct MethodTraits<R (C::*)()> { using Argument = void; };
template <class R, class C> struct MethodTraits<R (C::*)() const> { using Argument = void; };
template <class R, class C> struct MethodTraits<R (C::*)() noexcept> { using Argument = void; };
template <class R, class C> struct MethodTraits<R (C::*)() const noexcept> { using Argument = void; };
template <class R, class C, class A> struct MethodTraits<R (C::*)(A)> { using Argument = A; };
template <class R, class C, class A> struct MethodTraits<R (C::*)(A) const> { using Argument = A; };
template <class R, class C, class A> struct MethodTraits<R (C::*)(A) noexcept> { using Argument = A; };
template <class R, class C, class A> struct MethodTraits<R (C::*)(A) const noexcept> { using Argument = A; };

} // namespace Detail

template <class T> class TypeDescription {
public:
    explicit TypeDescription(TypeInfo& info) : info_(info) {}

    class FieldOptions {
    public:
        FieldOptions(TypeInfo& info, std::size_t index) : info_(info), index_(index) {}
        // The content must give this field a value; a missing (or null) one is a problem.
        FieldOptions& Required() {
            if (index_ < info_.fields_.size()) {
                info_.fields_[index_].required = true;
            }
            return *this;
        }

    private:
        TypeInfo& info_;
        std::size_t index_;
    };

    // A member of T or of one of its (non-virtual) bases.
    template <class M, class C> FieldOptions Field(std::string name, M C::*member) {
        static_assert(!std::is_function_v<M>, "Field takes a data member; actions take member functions");
        static_assert(std::is_base_of_v<C, T>, "The member must belong to the described type or a base");
        M T::*own = member;
        const std::size_t before = info_.fields_.size();
        info_.AddField(FieldInfo{std::move(name), &ValueTypeOf<M>(),
                                 [own](void* object) -> void* { return &(static_cast<T*>(object)->*own); }});
        // A name described twice is not added (Check reports it); its options then change nothing.
        const bool added = info_.fields_.size() > before;
        return FieldOptions(info_, added ? before : static_cast<std::size_t>(-1));
    }

    // The fields and actions of base class B (from B::Describe), in their place in the table.
    template <class B> TypeDescription& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base<B> names a base class of T");
        TypeInfo base(info_.Name(), info_.Kind(), typeid(B));
        TypeDescription<B> description(base);
        DescribeType<B>(description);
        for (FieldInfo& field : base.fields_) {
            field.access = [access = std::move(field.access)](void* object) {
                return access(static_cast<B*>(static_cast<T*>(object)));
            };
            info_.AddField(std::move(field));
        }
        for (ActionInfo& action : base.actions_) {
            action.bind = [bind = std::move(action.bind)](void* target, const Json* argument,
                                                          ReadContext& context) {
                return bind(static_cast<B*>(static_cast<T*>(target)), argument, context);
            };
            info_.AddAction(std::move(action));
        }
        for (std::string& problem : base.descriptionProblems_) {
            info_.descriptionProblems_.push_back(std::move(problem));
        }
        return *this;
    }

    // Makes a field described earlier (typically by a base, which leaves it optional) required for
    // T only. Naming no described field is a mistake that Check reports.
    TypeDescription& Require(std::string_view name) {
        for (FieldInfo& field : info_.fields_) {
            if (field.name == name) {
                field.required = true;
                return *this;
            }
        }
        info_.descriptionProblems_.push_back("field '" + std::string(name) +
                                             "' is required but not described (before Require)");
        return *this;
    }

    // A member function of T (or a base) with no argument or one, or a callable taking T& and no
    // argument.
    template <class F> TypeDescription& Action(std::string name, F function) {
        if constexpr (std::is_member_function_pointer_v<F>) {
            using Argument = typename Detail::MethodTraits<F>::Argument;
            if constexpr (std::is_void_v<Argument>) {
                AddAction<void>(std::move(name), [function](T& target) { (target.*function)(); });
            } else {
                AddAction<Argument>(std::move(name),
                                    [function](T& target, const std::remove_cvref_t<Argument>& argument) {
                                        (target.*function)(argument);
                                    });
            }
        } else {
            static_assert(std::is_invocable_v<F, T&>,
                          "An action callable takes T&; name its argument type: Action<bool>(name, f)");
            AddAction<void>(std::move(name), std::move(function));
        }
        return *this;
    }

    // A callable taking T& and an argument of type A.
    template <class A, class F> TypeDescription& Action(std::string name, F function) {
        static_assert(std::is_invocable_v<F, T&, const A&>, "The callable must take (T&, A)");
        AddAction<A>(std::move(name), std::move(function));
        return *this;
    }

private:
    template <class A, class Call> void AddAction(std::string name, Call call) {
        static_assert(std::is_base_of_v<Object, T>, "Actions belong to components and scene objects");
        ActionInfo action;
        if constexpr (std::is_void_v<A>) {
            action.name = std::move(name) + "()";
            action.bind = [call](void* target, const Json*, ReadContext&) -> std::function<void()> {
                Ref<T> ref(static_cast<T*>(target));
                return [ref, call] {
                    if (T* live = ref.Get()) {
                        call(*live);
                    }
                };
            };
        } else {
            using V = std::remove_cvref_t<A>;
            action.name = std::move(name) + "(" + ValueCodec<V>::Signature() + ")";
            action.takesArgument = true;
            action.bind = [call](void* target, const Json* argument,
                                 ReadContext& context) -> std::function<void()> {
                V value{};
                if (argument) {
                    ValueCodec<V>::Read(*argument, value, context);
                }
                Ref<T> ref(static_cast<T*>(target));
                return [ref, call, value] {
                    if (T* live = ref.Get()) {
                        call(*live, value);
                    }
                };
            };
        }
        info_.AddAction(std::move(action));
    }

    TypeInfo& info_;
};

} // namespace Engine::Content
