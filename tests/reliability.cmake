# Reliability: light counts that cannot wrap, the program's answers to broken files and missing
# GL features, a short soak under random input, and a short fuzz run of the OBJ loader.

# Builds the whole scene once (a few seconds), so it runs as one test rather than one per case.
add_executable(clamp_test ClampTest.cpp)
target_link_libraries(clamp_test PRIVATE gltest)
if(TARGET assets)
    add_dependencies(clamp_test assets)
endif()
add_test(NAME reliability_clamp COMMAND clamp_test WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}")
set_tests_properties(reliability_clamp PROPERTIES TIMEOUT 300)

# One broken file or GL feature per case, the real program run on a copy of its files.
add_test(NAME e2e_bad_input
    COMMAND ${CMAKE_COMMAND} -E env E2E_OUT=${CMAKE_CURRENT_BINARY_DIR}/output/e2e_bad_input
        bash "${CMAKE_CURRENT_SOURCE_DIR}/e2e/bad_input.sh" "$<TARGET_FILE:shading-demo>"
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}")
set_tests_properties(e2e_bad_input PROPERTIES TIMEOUT 600)

# A short soak (90 s of random input) on this build's program; Mesa reports GL errors on
# standard error (MESA_DEBUG), so a release build is checked too. The full ten-minute soak is
# scripts/soak on a debug build. It starts its own display, so its input reaches nothing else.
add_test(NAME soak_short
    COMMAND ${CMAKE_COMMAND} -E env SOAK_BINARY=$<TARGET_FILE:shading-demo>
        SOAK_OUT=${CMAKE_CURRENT_BINARY_DIR}/output/soak
        bash "${PROJECT_SOURCE_DIR}/scripts/soak" 1.5
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}")
set_tests_properties(soak_short PROPERTIES TIMEOUT 900)

# A short fuzz run (45 s) of the OBJ loader, built with clang in a folder of this build tree;
# skipped when clang or its fuzzer runtime is missing. It looks for crashes and undefined
# behaviour only: a leak found at random inside the OBJ reader (a library of the system, not
# ours) must not fail a build. The full run, scripts/fuzz, checks leaks too.
add_test(NAME fuzz_objloader_short
    COMMAND ${CMAKE_COMMAND} -E env FUZZ_BUILD_DIR=${CMAKE_BINARY_DIR}/fuzz ASAN_OPTIONS=detect_leaks=0
        bash "${PROJECT_SOURCE_DIR}/scripts/fuzz" 45
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}")
set_tests_properties(fuzz_objloader_short PROPERTIES TIMEOUT 900 SKIP_RETURN_CODE 77)
