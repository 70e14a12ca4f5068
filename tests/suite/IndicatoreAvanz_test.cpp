/*
 * Checks the progress display in two cases: when it opens a top-level window of its own, and when
 * it draws into a window it was given that is later deleted.
 */
#include "suite/ui/IndicatoreAvanz.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

namespace {

// Scans the top-level widgets for a visible one with this object name, so a window that is hidden
// but not yet destroyed does not count; returns null when none matches.
QWidget* FinestraVisibile(const QString& nome) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == nome && w->isVisible()) {
            return w;
        }
    }
    return nullptr;
}

// Without an assigned window the display shows a window of its own, and removes it.
TEST(IndicatoreAvanz, InUnaFinestraPropria) {
    IndicatoreAvanz avanz;
    EXPECT_FALSE(avanz.Visibile());
    avanz.Avvia(0, QStringLiteral(" Evasione Preventivi"), 0, true, true, 24, QString(), 2, true);
    avanz.ImpostaMassimo(5, 0);
    int32_t valore = 2;
    avanz.Valore(valore, QStringLiteral("Elaborazione Preventivi"));
    ASSERT_TRUE(avanz.Visibile());
    QWidget* w = FinestraVisibile(QStringLiteral("IndicatoreAvanz"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Evasione Preventivi");
    EXPECT_EQ(w->findChild<QProgressBar*>("proDaFare")->value(), 2);
    EXPECT_EQ(w->findChild<QLabel*>("LabMsgElab")->text(), "Elaborazione Preventivi");
    EXPECT_EQ(w->findChild<QLabel*>("labDaFare")->text(), "5");
    avanz.Chiudi();
    EXPECT_FALSE(avanz.Visibile());
    EXPECT_EQ(FinestraVisibile(QStringLiteral("IndicatoreAvanz")), nullptr);
    EXPECT_EQ(avanz.Massimo(), 0);
}

// An assigned window that goes away leaves the display harmless.
TEST(IndicatoreAvanz, LaFinestraAssegnataChiusa) {
    IndicatoreAvanz avanz;
    auto* w = new QWidget;
    avanz.AssegnaForm(w);
    avanz.Avvia(0, QStringLiteral("x"), 0, true, true, 0, QString(), 0, true);
    EXPECT_TRUE(avanz.Visibile());
    // The assigned window is deleted between Avvia and the next Valore call, and that update must
    // then leave the display reporting itself not visible.
    delete w;
    int32_t valore = 1;
    avanz.Valore(valore, QStringLiteral("ancora"));
    EXPECT_FALSE(avanz.Visibile());
    avanz.Chiudi();
}

}  // namespace
