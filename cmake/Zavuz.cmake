# The system headers nearly every file reads (the standard library, nlohmann/json, Box2D, SDL) are
# parsed once per build into a precompiled header instead of once per file. A precompiled header serves
# only files compiled with the same options and macros, so there are three, each made by a holder
# target (one empty file, linked by nobody): zavuz_pch_base for the modules built without SDL's compile
# flags (it leaves SDL out), zavuz_pch for the other modules and programs, zavuz_test_pch for the test
# programs (GoogleTest too; in the sanitized build they compile at another optimisation level). A file
# still includes what it uses; ZAVUZ_PCH=OFF builds without them, which shows a missing include, and a
# header that no longer fits its users stops the build (-Winvalid-pch under -Werror).
option(ZAVUZ_PCH "Precompile the common system headers" ON)
# GCC 12 loses the system-header mark of what it reads back from a precompiled header, so its known
# false positives inside libstdc++'s std::string at -O2 and above (as -Wrestrict at the top) come out as
# errors in our files; without the precompiled header they stay hidden in the system header. Clang
# (the sanitized build) keeps every warning.
if(ZAVUZ_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
endif()
set(zavuz_pch_headers
    <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem>
    <fstream> <functional> <limits> <map> <memory> <mutex> <optional> <ranges> <set> <sstream> <string>
    <string_view> <thread> <unordered_map> <utility> <variant> <vector>
    <nlohmann/json.hpp> <box2d/box2d.h>)

# zavuz_pch_holder(NAME [SDL] [GTEST]): makes the holder target NAME.
function(zavuz_pch_holder name)
  if(NOT ZAVUZ_PCH)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 arg "SDL;GTEST" "" "")
  add_library(${name} OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
  target_link_libraries(${name} PRIVATE nlohmann_json::nlohmann_json PkgConfig::BOX2D Threads::Threads)
  target_precompile_headers(${name} PRIVATE ${zavuz_pch_headers})
  if(arg_SDL)
    target_link_libraries(${name} PRIVATE PkgConfig::SDL2)
    target_precompile_headers(${name} PRIVATE <SDL.h>)
  endif()
  if(arg_GTEST)
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock)
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  endif()
endfunction()

# Lets a target compile with the precompiled header of a holder.
function(zavuz_use_pch target holder)
  if(ZAVUZ_PCH)
    target_precompile_headers(${target} REUSE_FROM ${holder})
  endif()
endfunction()

# Unity builds: each library and test program compiles its files in batches of eight, one compiler
# run per batch, so the headers they share are read and their inline code compiled once per batch
# instead of once per file. The files of a batch share one translation unit, so two of them must not
# define the same file-local name (a helper in an unnamed namespace, a static function); a file that
# does, and is not worth renaming, is listed in zavuz_unity_alone and compiles on its own.
# ZAVUZ_UNITY=OFF compiles every file on its own.
option(ZAVUZ_UNITY "Compile each target's files in batches (unity build)" ON)
set(zavuz_unity_alone
    engine/core/Input.cpp engine/os/DeviceClock.cpp engine/os/Vibrator.cpp
    engine/physics/PhysicsQueries.cpp engine/ui/AnimatorController.cpp
    game/screens/ShopButton.cpp game/rewards/UIDailyGiftPanel.cpp
    tests/e2e/LivesAndWalletTest.cpp tests/e2e/RewardsTest.cpp tests/e2e/ScriptedPlayTest.cpp
    tests/e2e/ServicesTest.cpp tests/engine/render/RichTextTest.cpp tests/game/flow/LivesAndCoinsFlowTest.cpp
    tests/game/gameplay/HandReachTest.cpp tests/game/gameplay/levels/ShippedLevelsTest.cpp
    tests/game/gameplay/props/ObstacleTest.cpp tests/game/services/ServiceHubTest.cpp
    tests/engine/render/scene/SpriteRendererTest.cpp tests/game/gameplay/props/HintAndEffectsTest.cpp
    tests/game/gameplay/props/LevelHelpersTest.cpp
    # Xlib's macros (None, Bool, Status) would reach the files after them
    engine/render/WindowPresent.cpp engine/render/X11StartWindow.cpp tests/e2e/QuickStartWindowTest.cpp
    # GCC 12 fails on their sequences (coroutines) inside a batch
    game/gameplay/HandControll.cpp game/rewards/SpinPanelOld.cpp)
function(zavuz_unity target)
  if(NOT ZAVUZ_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  foreach(f ${zavuz_unity_alone})
    set_source_files_properties(${PROJECT_SOURCE_DIR}/${f} TARGET_DIRECTORY ${target}
                                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()

# Every module is one static library made of the sources in its folder, so adding a
# file never means touching a build script.
function(zavuz_module name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
  else()
    add_library(${name} INTERFACE)
  endif()
  get_target_property(kind ${name} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
  else()
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
    zavuz_unity(${name})
    if(name IN_LIST zavuz_modules_without_sdl)
      zavuz_use_pch(${name} zavuz_pch_base)
    else()
      zavuz_use_pch(${name} zavuz_pch)
    endif()
  endif()
endfunction()

# One test program per test folder; every TEST in it becomes a CTest case. In the programs listed in
# zavuz_catalogue_sweeps, the tests that sweep the level catalogue (instances named .../Mode0_Level12)
# run together instead, one CTest case per mode: every process lists the whole catalogue and
# registers all its instances (some 2,400) before it runs one, so one process per level cost far
# more than the checks (under the sanitizers about 0.3 s a level against 0.014 s in one process).
# Every level is still checked, and a failure names it.
function(zavuz_test_dir name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE ZAVUZ_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             ZAVUZ_BINARY_DIR="${PROJECT_BINARY_DIR}")
  zavuz_use_pch(${name} zavuz_test_pch)
  zavuz_unity(${name})
  if(NOT name IN_LIST zavuz_catalogue_sweeps)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
    return()
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "-*/Mode?_Level*" PROPERTIES TIMEOUT 300)
  foreach(mode 0 1 2 3)
    set(sweep ${name}.CatalogueSweeps.Mode${mode})
    add_test(NAME ${sweep} COMMAND ${name} "--gtest_filter=*/Mode${mode}_Level*")
    # A filter that matches nothing passes in gtest: a sweep renamed away must not pass unseen.
    set_tests_properties(${sweep} PROPERTIES TIMEOUT 300
                         FAIL_REGULAR_EXPRESSION "\\] 0 tests from 0 test suites ran")
  endforeach()
endfunction()
