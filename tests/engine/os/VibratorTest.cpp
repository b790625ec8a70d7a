#include "engine/os/LogVibrator.h"
#include "engine/os/Vibrator.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(Vibrator, TheDesktopVibratorCountsPulsesAndASetOneTakesOver) {
    LogVibrator log;
    log.Vibrate(10);
    log.Vibrate(0); // nothing asked
    log.Vibrate(25);
    EXPECT_EQ(log.Pulses(), 2);
    EXPECT_EQ(log.TotalMilliseconds(), 35);

    auto mine = std::make_shared<LogVibrator>();
    Vibrator::Set(mine);
    Vibrator::Get().Vibrate(40);
    EXPECT_EQ(mine->Pulses(), 1);
    Vibrator::Set(nullptr);
    Vibrator::Get().Vibrate(40); // back on a fresh default: mine hears nothing more
    EXPECT_EQ(mine->Pulses(), 1);
}

} // namespace
} // namespace zv
