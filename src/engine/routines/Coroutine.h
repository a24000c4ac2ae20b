// The coroutine library types the routines are built on, under one name on every toolchain.
//
// The C++ library of the browser toolchain predates <coroutine> and still keeps the same types in
// <experimental/coroutine>; the compiler accepts either, so the engine names them through
// Engine::Coro and never spells out the namespace they live in.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#define LARKSPUR_CORO_NAMESPACE std
#else
#include <experimental/coroutine>
#define LARKSPUR_CORO_NAMESPACE std::experimental
#endif

namespace Engine::Coro {

using LARKSPUR_CORO_NAMESPACE::coroutine_handle;
using LARKSPUR_CORO_NAMESPACE::noop_coroutine;
using LARKSPUR_CORO_NAMESPACE::suspend_always;
using LARKSPUR_CORO_NAMESPACE::suspend_never;

} // namespace Engine::Coro

#undef LARKSPUR_CORO_NAMESPACE
