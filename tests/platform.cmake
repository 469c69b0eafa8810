# The platform stand-ins: the shader runtime and the NV transform feedback entry points.
add_gl_test(cg_runtime_test CgRuntimeTest.cpp)
add_gl_test(transform_feedback_nv_test TransformFeedbackNVTest.cpp)
