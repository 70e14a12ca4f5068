// A window marked in use keeps the other windows' buttons from acting, not its own, and its
// own close waits until the mark has gone.
#include "frame/Maschere.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>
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

// A window whose close waits for its handlers, as the program's forms do.
class FinestraAlLavoro : public QWidget {
public:
    int chiusure = 0;  // closes carried out

protected:
    void closeEvent(QCloseEvent* e) override {
        if (RinviaChiusura(this, e)) {
            return;
        }
        e->accept();
        ++chiusure;
    }
};

TEST(MaschereInUso, LaChiusuraAttendeLaFineDelLavoro) {
    QPointer<FinestraAlLavoro> f = new FinestraAlLavoro;
    CaricaForm(f);
    {
        const MascheraInUso fuori(f);
        {
            // A handler called by another (a grid rebuilt during a run).
            const MascheraInUso dentro(f);
            EXPECT_FALSE(ScaricaForm(f));
            EXPECT_FALSE(f->close());  // asked again: still one close
        }
        QCoreApplication::processEvents();
        ASSERT_TRUE(f);
        EXPECT_TRUE(MaschereCaricate().contains(f.data()));
        EXPECT_EQ(f->chiusure, 0);
    }
    // Carried out once, on the next turn of the event loop.
    ASSERT_TRUE(f);
    EXPECT_EQ(f->chiusure, 0);
    QCoreApplication::processEvents();
    if (f) {
        EXPECT_EQ(f->chiusure, 1);
    }
    EXPECT_FALSE(MaschereCaricate().contains(f.data()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
}

TEST(MaschereInUso, SenzaLavoroLaChiusuraEImmediata) {
    QPointer<FinestraAlLavoro> f = new FinestraAlLavoro;
    CaricaForm(f);
    {
        // A mark that has gone leaves nothing behind.
        const MascheraInUso inUso(f);
    }
    EXPECT_TRUE(ScaricaForm(f));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->chiusure, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
}

}  // namespace
