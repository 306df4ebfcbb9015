#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QApplication>

// Every test executable runs inside a QApplication on the offscreen platform, so widgets,
// timers and futures behave as in the till without a display.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
