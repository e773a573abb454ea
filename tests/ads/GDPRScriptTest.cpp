// The consent step: the update with its debug settings, the form loaded when one is offered and
// shown while consent is required, a fresh form after each dismissal, errors as error lines.
#include <gtest/gtest.h>

#include "ads/GDPRScript.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "support/AdRig.h"

namespace rb::test {
namespace {

using ads::ConsentStatus;

class GDPRScriptTest : public ::testing::Test {
protected:
    AdRig rig;
    ads::LocalConsent& consent() { return rig.system().consent(); }
    void Run() {
        rig.app().runtime().activeScene().CreateObject("Consent")->AddComponent<GDPRScript>();
        rig.Frames(5);
    }
};

TEST_F(GDPRScriptTest, ARequiredConsentShowsTheFormAndLoadsAFreshOneAfterItIsDismissed) {
    consent().SetStatus(ConsentStatus::Required, true);
    Run();
    EXPECT_EQ(consent().lastParameters().debugSettings.debugGeography, ads::DebugGeography::EEA);
    EXPECT_EQ(consent().lastParameters().debugSettings.testDeviceHashedIds.size(), 1u);
    EXPECT_EQ(consent().formsShown(), 1);
    // Dismissed (consent obtained): a fresh form is loaded, and not shown.
    EXPECT_EQ(consent().formsLoaded(), 2);
}

TEST_F(GDPRScriptTest, NoFormWhenNoneIsOfferedOrConsentIsNotRequired) {
    Run();
    EXPECT_EQ(consent().formsLoaded(), 0);
    consent().SetStatus(ConsentStatus::NotRequired, true);
    Run();
    EXPECT_EQ(consent().formsLoaded(), 1);
    EXPECT_EQ(consent().formsShown(), 0);
}

TEST_F(GDPRScriptTest, ErrorsAreErrorLinesAndStopTheStep) {
    consent().SetStatus(ConsentStatus::Required, true);
    consent().FailNext("no network");
    Run();
    EXPECT_EQ(consent().formsLoaded(), 0);
    bool found = false;
    for (const LogLine& l : Debug::Lines())
        found |= l.level == LogLevel::Error &&
                 l.text == "consent: consent information update failed (1): no network";
    EXPECT_TRUE(found);
}

} // namespace
} // namespace rb::test
