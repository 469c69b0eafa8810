# The shading state machine (a process of its own: it checks the singletons before creation).
add_gl_test(states_test StatesTest.cpp)
# Lights, forward and deferred passes, and forward/deferred parity on a small scene.
add_gl_test(lighting_test LightingTest.cpp LightingScene.cpp)
