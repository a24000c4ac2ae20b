#include "app/Cli.h"

#include <gtest/gtest.h>
