# The shader program files: every one compiles and declares what the system sets; the light
# animation keeps the lights in their tornados.
add_gl_test(shader_programs_test ShaderProgramsTest.cpp TornadoProgramTest.cpp)
