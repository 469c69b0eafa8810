# The benchmark: its options and output formats without GL, its scene on the GL, and one short
# run of the program.
if(TARGET shading-bench)
    add_executable(bench_report_test BenchOptionsTest.cpp BenchReportTest.cpp)
    target_link_libraries(bench_report_test PRIVATE shading-bench-report GTest::gtest_main)
    gtest_discover_tests(bench_report_test DISCOVERY_MODE PRE_TEST)

    add_gl_test_suite(bench_scene_test BenchSceneTest.cpp)
    target_link_libraries(bench_scene_test PRIVATE shading-bench-scene)

    add_test(NAME e2e_bench
        COMMAND ${CMAKE_COMMAND} -E env E2E_OUT=${CMAKE_CURRENT_BINARY_DIR}/output/e2e_bench
            bash "${CMAKE_CURRENT_SOURCE_DIR}/e2e/bench.sh" "$<TARGET_FILE:shading-bench>"
        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}")
    set_tests_properties(e2e_bench PROPERTIES TIMEOUT 300)
endif()
