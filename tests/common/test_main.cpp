// Every test program runs inside a QApplication (offscreen), so that engine code, forms and
// the event loop behave as in the program.
#include "app/ServiziProgramma.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // Engines start with the program's real services, as in the program; tests swap fakes in.
    InstallaServiziProgramma();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
