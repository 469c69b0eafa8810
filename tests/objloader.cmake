# The OBJ loader and the scene data it reads; neither test needs GL.
add_executable(objloader_test ObjLoaderTest.cpp)
target_link_libraries(objloader_test PRIVATE shading GTest::gtest_main)
gtest_discover_tests(objloader_test WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}")

# Checks the generated files, so it is built after the generator has run.
add_executable(assets_test AssetsTest.cpp)
target_link_libraries(assets_test PRIVATE shading assetgen_recipes GTest::gtest_main)
if(TARGET assets)
    add_dependencies(assets_test assets)
endif()
gtest_discover_tests(assets_test WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}")

# The loader's arrays drawn through a Geometry.
add_gl_test(objloader_draw_test ObjLoaderDrawTest.cpp)
