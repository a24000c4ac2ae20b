# Dependencies of the browser build (the `web` preset, emscripten's toolchain).
#
# Debian has no WebAssembly builds of the project's libraries. The header-only ones (nlohmann-json,
# RapidJSON, GLM, CLI11, spdlog and fmt in header-only mode, stb) are taken from /usr/include
# through a folder of links holding only them, so that the host's C library headers never mix with
# emscripten's. Recast/Detour/DetourCrowd and tiny-AES-c are compiled from third_party/, GoogleTest
# from Debian's sources in /usr/src/googletest. The targets keep the names the desktop's packages
# give them, so the rest of the build does not tell the two apart.

# emscripten's optimiser scripts, run when linking, need acorn (node-acorn), which Debian keeps
# outside the search path of the machine's node.
set(ENV{NODE_PATH} "/usr/share/nodejs")
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)

# Exceptions are off by default in emscripten; the engine reports errors with them. WebAssembly's
# own exceptions (node 20, current browsers), for every library, ours and third_party's alike: in
# emscripten's JavaScript emulation each call that may throw inside a try or past a destructor
# leaves the module through an invoke_ trampoline, about 150 a frame of the full market.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# A routine that ends hands control straight to the one awaiting it (symmetric transfer), which
# clang compiles as a tail call: WebAssembly's tail calls (node 20, current browsers).
# Only those: LLVM 14 miscompiles other tail calls that pass a struct by value (this-adjusting
# thunks free the copy before the call), so the optimiser makes no tail calls of its own.
add_compile_options(-mtail-call -fno-optimize-sibling-calls)
add_link_options(-mtail-call)
# clang's -Wconversion also checks signedness, which GCC's (the desktop's) leaves out; the same
# rules for both builds.
add_compile_options(-Wno-sign-conversion)
# The toolchain's C++ library keeps the coroutine types in std::experimental (see Coroutine.h).
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)

set(LARKSPUR_HOST_HEADERS "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${LARKSPUR_HOST_HEADERS}")
foreach(folder nlohmann rapidjson glm CLI spdlog fmt stb)
  if(NOT EXISTS "/usr/include/${folder}")
    message(FATAL_ERROR "/usr/include/${folder} is missing: run scripts/install-deps.sh")
  endif()
  file(CREATE_LINK "/usr/include/${folder}" "${LARKSPUR_HOST_HEADERS}/${folder}" SYMBOLIC)
endforeach()

function(larkspur_header_target name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE "${LARKSPUR_HOST_HEADERS}")
  if(ARGN)
    target_compile_definitions(${name} INTERFACE ${ARGN})
  endif()
endfunction()

larkspur_header_target(nlohmann_json::nlohmann_json)
larkspur_header_target(glm::glm)
larkspur_header_target(CLI11::CLI11)
larkspur_header_target(fmt::fmt FMT_HEADER_ONLY)
# Debian's spdlog is configured for an external fmt (tweakme.h); without SPDLOG_COMPILED_LIB its
# headers compile the implementation in.
larkspur_header_target(spdlog::spdlog FMT_HEADER_ONLY)
set(RAPIDJSON_INCLUDE_DIR "${LARKSPUR_HOST_HEADERS}")
# Single-threaded: no pthreads, so the page needs no cross-origin isolation.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# Recast, Detour and DetourCrowd, the revision Debian's librecast is built from.
set(RECAST_ROOT "${CMAKE_SOURCE_DIR}/third_party/recastnavigation")
foreach(part Recast Detour DetourCrowd)
  file(GLOB ${part}_SOURCES "${RECAST_ROOT}/${part}/Source/*.cpp")
  add_library(larkspur_${part} STATIC ${${part}_SOURCES})
  target_include_directories(larkspur_${part} SYSTEM PUBLIC "${RECAST_ROOT}/${part}/Include")
  target_compile_options(larkspur_${part} PRIVATE -w)
endforeach()
target_link_libraries(larkspur_DetourCrowd PUBLIC larkspur_Detour)
set(RECAST_INCLUDE_DIR "${RECAST_ROOT}/Recast/Include" "${RECAST_ROOT}/Detour/Include"
  "${RECAST_ROOT}/DetourCrowd/Include")
set(RECAST_LIB larkspur_Recast)
set(DETOUR_LIB larkspur_Detour)
set(DETOUR_CROWD_LIB larkspur_DetourCrowd)

# The stb implementations the engine calls (Debian ships them only compiled for the host).
add_library(larkspur_stb STATIC "${CMAKE_SOURCE_DIR}/src/platform/web/StbImplementations.c")
target_include_directories(larkspur_stb SYSTEM PRIVATE "${LARKSPUR_HOST_HEADERS}")
target_compile_options(larkspur_stb PRIVATE -w)
set(STB_LIB larkspur_stb)

if(LARKSPUR_BUILD_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  # Its own CMake names the targets GTest::gtest, GTest::gmock and GTest::gtest_main.
  add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
endif()

# Link options of an executable that node runs with the real file system: the tests write real
# temporary folders and read the content folder by its path.
function(larkspur_web_test_executable target)
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
    -sTOTAL_STACK=8388608 -sWASM_ASYNC_COMPILATION=0 -sENVIRONMENT=node)
endfunction()
