# The program factory, off-screen targets, the full-screen quad and transform feedback.
add_gl_test(runtime_test ShaderProgFactoryTest.cpp FboTest.cpp TransformFeedbackTest.cpp)
