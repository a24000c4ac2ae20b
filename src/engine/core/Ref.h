// Engine::Ref<T> lives with Object, whose life token it watches.
#pragma once

#include "engine/core/Object.h"
