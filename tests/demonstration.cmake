# The demonstration, its input and its overlay, and the whole program end to end.
add_gl_test_suite(demonstration_test DemonstrationTest.cpp UserInterfaceTest.cpp)

# A full cycle of the scripted demonstration on the real program, and its keys.
add_test(NAME e2e_demo
    COMMAND ${CMAKE_COMMAND} -E env E2E_OUT=${CMAKE_CURRENT_BINARY_DIR}/output/e2e_demo
        bash "${CMAKE_CURRENT_SOURCE_DIR}/e2e/demo.sh" "$<TARGET_FILE:shading-demo>"
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}")
set_tests_properties(e2e_demo PROPERTIES TIMEOUT 300)
