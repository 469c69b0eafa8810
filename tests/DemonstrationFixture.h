// The demonstration_test process builds the scene once (the Demonstration and its states are
// singletons); its suites share it through this fixture, which puts it back into one start
// state before every test. Defined in DemonstrationTest.cpp.
#pragma once

#include "Demonstration.h"
#include "UserInterface.h"

#include "GlTestEnvironment.h"

#include <string>

namespace demotest {

Demonstration* demonstration();
UserInterface* userInterface();
extern double clockNow; // what the timer reads
// The whole scene shown, 5 lights, traditional Phong with local lights put in force by the
// script, a pause that began at 1000 s, the start view.
void reset();
std::string intervalName(const Demonstration* d);

class SharedDemonstration : public gltest::GlTest {
protected:
    Demonstration* demo = nullptr;
    UserInterface* ui = nullptr;
    Timer* timer = nullptr;
    LightTornados* lights = nullptr;
    Eye* eye = nullptr;

    void SetUp() override {
        GlTest::SetUp();
        resetDemonstration();
    }

    void resetDemonstration() {
        reset();
        demo = demonstration();
        ui = userInterface();
        timer = demo->timer;
        lights = demo->lightTornados;
        eye = demo->eye;
    }
};

} // namespace demotest
