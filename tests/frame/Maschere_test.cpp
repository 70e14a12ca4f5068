// A window marked in use keeps the other windows' buttons from acting, not its own.
#include "frame/Maschere.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QWidget>

namespace {

TEST(MaschereInUso, SoloUnAltraFinestraInUsoConta) {
    QWidget parametri;
    QWidget selezione;
    auto* bottone = new QPushButton(&selezione);
    EXPECT_FALSE(AltraMascheraInUso(&parametri));
    EXPECT_FALSE(AltraMascheraInUso(&selezione));
    {
        const MascheraInUso inUso(&selezione);
        EXPECT_TRUE(AltraMascheraInUso(&parametri));
        EXPECT_FALSE(AltraMascheraInUso(&selezione));
        // A control of the window in use is that window.
        EXPECT_FALSE(AltraMascheraInUso(bottone));
        EXPECT_TRUE(AltraMascheraInUso(nullptr));
    }
    EXPECT_FALSE(AltraMascheraInUso(&parametri));
}

}  // namespace
