# The application shell, meshes and camera.
add_gl_test(geometry_test GeometryTest.cpp EyeWindowTest.cpp)

add_executable(timer_test TimerTest.cpp)
target_link_libraries(timer_test PRIVATE shading GTest::gtest_main)
gtest_discover_tests(timer_test DISCOVERY_MODE PRE_TEST)

add_test(NAME e2e_startup
    COMMAND ${CMAKE_COMMAND} -E env E2E_OUT=${CMAKE_CURRENT_BINARY_DIR}/output/e2e_startup
        bash "${CMAKE_CURRENT_SOURCE_DIR}/e2e/startup.sh" "$<TARGET_FILE:shading-demo>"
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}")
set_tests_properties(e2e_startup PROPERTIES TIMEOUT 300)
