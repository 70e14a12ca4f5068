// The posting error window offscreen: what it shows, "Prosegui", the headless run, and the
// report of a failed row reaching the window the program installed.
#include "stock/frmErrAggMov.h"
#include "app/ServiziProgramma.h"
#include "common/ContestoProva.h"
#include "common/RiquadriFinti.h"
#include "stock/ErrAggMov.h"
#include "suite/db/GestRecordset.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Slot i holds "v" followed by 10 x (i + 1), so the test reads LabIndice(n) as slot n / 10 - 1.
// For example, 50 is the cleared slot 4 and 150 is slot 14.
ErrAggMov Dati() {
    ErrAggMov d;
    d.titolo = QStringLiteral("Errore durante il Disaggiornamento");
    d.messaggio = QStringLiteral("Errore (3146) guasto del server");
    d.tabRiga = QStringLiteral("MovMagDett");
    for (size_t i = 0; i < d.valori.size(); ++i) {
        d.valori[i] = QStringLiteral("v%1").arg((i + 1) * 10);
    }
    d.valori[4].clear();  // a Null field
    return d;
}

// Form_Load sets a default heading in lower case. Riempi then replaces it with the record's title,
// which has a capital D, and sets the window title as well.
TEST(frmErrAggMov, MostraIDatiEChiudeConProsegui) {
    frmErrAggMov f;
    f.Form_Load();
    // The difference in case from the title is what shows, further down, that Riempi rewrote the
    // heading.
    EXPECT_EQ(f.labErrore->text(), QStringLiteral("Errore durante il disaggiornamento"));
    f.Riempi(Dati());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Errore durante il Disaggiornamento"));
    EXPECT_EQ(f.labErrore->text(), QStringLiteral("Errore durante il Disaggiornamento"));
    EXPECT_EQ(f.LabMsgErr->text(), QStringLiteral("Errore (3146) guasto del server"));
    EXPECT_EQ(f.LabIndice(10)->text(), QStringLiteral("v10"));
    EXPECT_EQ(f.LabIndice(50)->text(), QString());
    EXPECT_EQ(f.LabIndice(150)->text(), QStringLiteral("v150"));
    EXPECT_EQ(f.Label1[0]->text(), QStringLiteral("Movimento Numero:"));
    EXPECT_EQ(f.Label1[3]->text(), QStringLiteral("Unità da: "));
    EXPECT_EQ(f.Label1[13]->text(), QStringLiteral("Prezzo In Lire"));
    EXPECT_EQ(f.comPresegui->text(), QStringLiteral("Prosegui"));
    // The window must be visible before the click, or the final isVisible check would pass without
    // Prosegui doing anything.
    f.show();
    ASSERT_TRUE(f.isVisible());
    QTest::mouseClick(f.comPresegui, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
}

// Headless: the window announces itself and closes by itself, so the posting goes on.
TEST(frmErrAggMov, SenzaUtenteSiChiudeDaSola) {
    // box collects what gets shown. Its single line, FORM|frmErrAggMov, shows that Mostra
    // announced the form and returned without waiting for a click.
    RiquadriRegistrati box;
    FinestraFormErrAggMov().Mostra(Dati());
    EXPECT_EQ(box.righe, QStringList{QStringLiteral("FORM|frmErrAggMov")});
}

// With a user: modal until "Prosegui", with the default pointer over the hourglass, which
// comes back after.
TEST(frmErrAggMov, ModaleFinoAProsegui) {
    // QuandoModale runs the lambda once the modal window opens. The lambda records the title and
    // the pointer, then clicks Prosegui, which ends the modal wait so Mostra can return.
    RiquadriInterattivi interattivi;
    // The wait cursor is set first, so the test can see it replaced by the arrow while the window
    // is modal and back in place afterwards.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString titolo;
    Qt::CursorShape puntatore = Qt::WaitCursor;
    QuandoModale([&](QWidget* w) {
        titolo = w->windowTitle();
        puntatore = QApplication::overrideCursor()->shape();
        auto* f = qobject_cast<frmErrAggMov*>(w);
        ASSERT_NE(f, nullptr);
        QTest::mouseClick(f->comPresegui, Qt::LeftButton);
    });
    FinestraFormErrAggMov().Mostra(Dati());
    EXPECT_EQ(titolo, QStringLiteral("Errore durante il Disaggiornamento"));
    EXPECT_EQ(puntatore, Qt::ArrowCursor);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Pops the override pushed at the start, so later tests do not inherit the wait cursor.
    QApplication::restoreOverrideCursor();
}

// The posting's report reaches the installed window; a failing window does not stop it.
TEST(frmErrAggMov, RapportoAllaFinestraInstallata) {
    struct Registrata : FinestraErrAggMov {
        explicit Registrata(QStringList& v, bool f) : viste(v), fallisce(f) {}
        void Mostra(const ErrAggMov& d) override {
            viste << d.titolo + u'|' + d.messaggio + u'|' + d.tabRiga;
            if (fallisce) {
                throw std::runtime_error("finestra");
            }
        }
        QStringList& viste;
        bool fallisce;
    };
    QStringList viste;
    GestRecordset recs;
    ContestoProva ctx;
    // The call returns the window installed before. It is kept in prima and put back at the end,
    // so other tests see the program's window.
    auto prima = ImpostaFinestraErrAggMov(std::make_unique<Registrata>(viste, false));
    // The second argument is the message and the third the title: the record comes out as "Errore
    // durante l'Aggiornamento|Errore (13) x|MovMagLiv".
    MostraErrAggMov(ctx.az, QStringLiteral("Errore (13) x"),
                    QStringLiteral("Errore durante l'Aggiornamento"), recs, QString(), QString(),
                    QStringLiteral("MovMagLiv"));
    // This window records the report and then throws. EXPECT_NO_THROW checks that MostraErrAggMov
    // does not let the window's failure escape.
    ImpostaFinestraErrAggMov(std::make_unique<Registrata>(viste, true));
    EXPECT_NO_THROW(MostraErrAggMov(ctx.az, QStringLiteral("e"), QStringLiteral("t"), recs,
                                    QString(), QString(), QStringLiteral("MovMagDett")));
    ImpostaFinestraErrAggMov(std::move(prima));
    EXPECT_EQ(viste,
              (QStringList{QStringLiteral("Errore durante l'Aggiornamento|Errore (13) x|MovMagLiv"),
                           QStringLiteral("t|e|MovMagDett")}));
}

// The program reports failed rows in this window.
TEST(frmErrAggMov, InstallataDalProgramma) {
    // Installing the program's services puts a window in place. Swapping in nullptr hands that
    // window back for the type check.
    InstallaServiziProgramma();
    auto installata = ImpostaFinestraErrAggMov(nullptr);
    EXPECT_NE(dynamic_cast<FinestraFormErrAggMov*>(installata.get()), nullptr);
}

// Numbers as the window writes them.
TEST(frmErrAggMov, FormatiNumeri) {
    // Dots group the thousands and a comma marks the decimals. At most six decimals remain, with
    // 0.1234567 rounding to 0,123457. There are no trailing zeros, and whole numbers get no comma.
    EXPECT_EQ(TestoNumeroErr(1234.5), QStringLiteral("1.234,5"));
    EXPECT_EQ(TestoNumeroErr(1936.27), QStringLiteral("1.936,27"));
    EXPECT_EQ(TestoNumeroErr(0.1234567), QStringLiteral("0,123457"));
    EXPECT_EQ(TestoNumeroErr(-2500), QStringLiteral("-2.500"));
    EXPECT_EQ(TestoNumeroErr(0), QStringLiteral("0"));
}

}  // namespace
