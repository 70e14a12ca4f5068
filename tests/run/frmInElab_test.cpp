/*
 * Tests that an IndicatoreAvanz bound to the window from FinestraInElab drives the frmInElab form.
 * The start sets the title and message, the maximum and values fill the counters and the bar, and
 * closing hides the form without unloading it. Each test loads the form through the indicator's
 * run and unloads it with Scarica at the end, so the next test loads a fresh one.
 */
#include "run/frmInElab.h"
#include "suite/ui/IndicatoreAvanz.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>

namespace {

// The run's sequence of calls, drawn in the program's window.
TEST(frmInElab, IlPercorsoDiUnaEvasione) {
    // The indicator gets its window before the form is loaded, and Carica then hands back the form
    // it drives, still hidden.
    IndicatoreAvanz avanz;
    avanz.AssegnaForm(FinestraInElab());
    frmInElab& f = frmInElab::Carica();
    EXPECT_EQ(f.windowTitle(), "In Elaborazione");
    EXPECT_EQ(f.LabMsgElab->text(), "in Elaborazione");
    EXPECT_FALSE(f.isVisible());

    // The title's leading space is dropped, as the check on the window title below shows.
    avanz.Avvia(0, QStringLiteral(" Evasione Preventivi"), 0, true, true, 24,
                QStringLiteral(" Evasione Preventivi"), 2, true);
    avanz.Funzione23(16, true, false);
    int32_t valore = 0;
    avanz.Valore(valore, QStringLiteral("Evasione Preventivi in corso"), true);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), "Evasione Preventivi");
    EXPECT_EQ(f.LabMsgElab->text(), "Evasione Preventivi in corso");

    // Three quotes: 3 x 3 + 1.
    avanz.ImpostaMassimo(10, 0);
    avanz.Messaggio(QStringLiteral("Lock testate Preventivi"));
    // The counter and bar follow the last value given, 4 out of 10, while the message keeps the
    // text set by Messaggio.
    valore = 1;
    avanz.Valore(valore);
    valore = 4;
    avanz.Valore(valore);
    EXPECT_EQ(f.LabMsgElab->text(), "Lock testate Preventivi");
    EXPECT_EQ(f.LabFatti->text(), "4");
    EXPECT_EQ(f.labDaFare->text(), "10");
    EXPECT_EQ(f.proDaFare->maximum(), 10);
    EXPECT_EQ(f.proDaFare->value(), 4);

    avanz.ImpostaMassimo(7, 0);
    valore = 9;  // past the end: the bar stays full, the counter tells the value
    avanz.Valore(valore, QStringLiteral("Chiusura fatture o bolle"));
    EXPECT_EQ(f.proDaFare->value(), 7);
    EXPECT_EQ(f.LabFatti->text(), "9");
    EXPECT_EQ(f.LabMsgElab->text(), "Chiusura fatture o bolle");

    // Closing only hides the form: Caricata still returns the same instance until Scarica unloads
    // it.
    avanz.Chiudi();
    EXPECT_FALSE(f.isVisible());
    avanz.Chiudi();  // the exit section closes it once more
    EXPECT_EQ(frmInElab::Caricata(), &f);
    frmInElab::Scarica();
    EXPECT_EQ(frmInElab::Caricata(), nullptr);
}

// The posting shows its progress inside the same window.
TEST(frmInElab, AvviaInForm) {
    IndicatoreAvanz avanz;
    QWidget* w = FinestraInElab();
    // Starting inside the window with a maximum of 20 shows the form at once, the title trimmed
    // and the to-do counter at 20.
    avanz.AvviaInForm(w, 20, QStringLiteral(" Aggiornamento Movimenti"), 0, true, true, 16,
                      QString());
    frmInElab& f = frmInElab::Carica();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), "Aggiornamento Movimenti");
    EXPECT_EQ(f.labDaFare->text(), "20");
    avanz.Chiudi();
    EXPECT_FALSE(f.isVisible());
    frmInElab::Scarica();
}

}  // namespace
