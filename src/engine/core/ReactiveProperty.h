// Reactive values: a ReactiveProperty<T> hands its current value to each new subscriber at once and
// notifies subscribers of every change to a different value. Derived streams map, filter and
// combine them. Subscriptions end when their handle is disposed.
//
// Streams are shared objects (std::shared_ptr<IObservable<T>>): a derived stream keeps its sources
// alive, so a presenter can build a stream once and subscribe to it while it is shown.
#pragma once

#include "engine/core/Event.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Engine {

template <class T> class IObservable {
public:
    virtual ~IObservable() = default;
    virtual Subscription Subscribe(std::function<void(const T&)> observer) const = 0;
};

template <class T> using Observable = std::shared_ptr<const IObservable<T>>;

template <class T> class IReadOnlyReactiveProperty : public IObservable<T> {
public:
    virtual const T& Value() const = 0;
};

template <class T> class ReactiveProperty final : public IReadOnlyReactiveProperty<T> {
public:
    ReactiveProperty() = default;
    explicit ReactiveProperty(T initial) : value_(std::move(initial)) {}
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;

    const T& Value() const override { return value_; }

    // Stores the value and notifies subscribers when it differs from the current one.
    void SetValue(T value) {
        if (value_ == value) {
            return;
        }
        value_ = std::move(value);
        changed_.Raise(value_);
    }
    void SetValueAndForceNotify(T value) {
        value_ = std::move(value);
        changed_.Raise(value_);
    }

    Subscription Subscribe(std::function<void(const T&)> observer) const override {
        observer(value_);
        return changed_.Subscribe(std::move(observer));
    }

    std::size_t SubscriberCount() const { return changed_.SubscriberCount(); }

private:
    T value_{};
    mutable Event<const T&> changed_;
};

namespace Detail {

template <class T> class NonOwningObservable final : public IObservable<T> {
public:
    explicit NonOwningObservable(const IObservable<T>& source) : source_(source) {}
    Subscription Subscribe(std::function<void(const T&)> observer) const override {
        return source_.Subscribe(std::move(observer));
    }

private:
    const IObservable<T>& source_;
};

template <class T, class U> class MappedObservable final : public IObservable<U> {
public:
    MappedObservable(Observable<T> source, std::function<U(const T&)> map)
        : source_(std::move(source)), map_(std::move(map)) {}
    Subscription Subscribe(std::function<void(const U&)> observer) const override {
        return source_->Subscribe(
            [map = map_, observer = std::move(observer)](const T& value) { observer(map(value)); });
    }

private:
    Observable<T> source_;
    std::function<U(const T&)> map_;
};

template <class T> class FilteredObservable final : public IObservable<T> {
public:
    FilteredObservable(Observable<T> source, std::function<bool(const T&)> predicate)
        : source_(std::move(source)), predicate_(std::move(predicate)) {}
    Subscription Subscribe(std::function<void(const T&)> observer) const override {
        return source_->Subscribe([predicate = predicate_, observer = std::move(observer)](const T& value) {
            if (predicate(value)) {
                observer(value);
            }
        });
    }

private:
    Observable<T> source_;
    std::function<bool(const T&)> predicate_;
};

class AllTrueObservable final : public IObservable<bool> {
public:
    explicit AllTrueObservable(std::vector<Observable<bool>> sources) : sources_(std::move(sources)) {}
    Subscription Subscribe(std::function<void(const bool&)> observer) const override {
        struct Shared {
            std::vector<std::optional<bool>> latest;
            std::function<void(const bool&)> observer;
            bool subscribing = true;
            void Emit() {
                bool all = true;
                for (const auto& value : latest) {
                    if (!value) {
                        return; // not every source has spoken yet
                    }
                    all = all && *value;
                }
                observer(all);
            }
        };
        auto shared = std::make_shared<Shared>();
        shared->latest.resize(sources_.size());
        shared->observer = std::move(observer);
        std::vector<Subscription> inner;
        inner.reserve(sources_.size());
        for (std::size_t i = 0; i < sources_.size(); ++i) {
            inner.push_back(sources_[i]->Subscribe([shared, i](const bool& value) {
                shared->latest[i] = value;
                if (!shared->subscribing) {
                    shared->Emit();
                }
            }));
        }
        shared->subscribing = false;
        shared->Emit();
        auto holder = std::make_shared<std::vector<Subscription>>(std::move(inner));
        return Subscription([holder] { holder->clear(); });
    }

private:
    std::vector<Observable<bool>> sources_;
};

} // namespace Detail

// Wraps a long-lived property (for example a service's Money) as a stream without owning it; the
// property must outlive every stream built on it.
template <class T> Observable<T> AsObservable(const IObservable<T>& source) {
    return std::make_shared<Detail::NonOwningObservable<T>>(source);
}

template <class T, class F> auto Select(Observable<T> source, F map) {
    using U = std::decay_t<std::invoke_result_t<F, const T&>>;
    return Observable<U>(std::make_shared<Detail::MappedObservable<T, U>>(std::move(source), std::move(map)));
}

template <class T, class F> Observable<T> Where(Observable<T> source, F predicate) {
    return std::make_shared<Detail::FilteredObservable<T>>(std::move(source), std::move(predicate));
}

// True while the latest values of all sources are true; emits once every source has a value and
// again at every change of any source. No sources: emits true.
inline Observable<bool> CombineLatestAllTrue(std::vector<Observable<bool>> sources) {
    return std::make_shared<Detail::AllTrueObservable>(std::move(sources));
}

} // namespace Engine
