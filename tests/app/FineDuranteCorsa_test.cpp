// The menu host's "fine" while a run goes on: the run serves the host's commands while it waits
// for the host, and a close then would stop it where it is, as a kill does. The program refuses
// ("No Chiudi"), the run goes on to its end, and a "fine" after the run closes the program.
#include "app/ProgrammaPreventivi.h"
#include "common/RiquadriFinti.h"
#include "frame/ProgrammaProva.h"
#include "frame/frmMsgCom.h"
#include "manualsel/ModelloGriglia.h"
#include "manualsel/frmPreEvaManu.h"
#include "run/AvvioEvasione.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <ostream>

namespace {

enum class Corsa { Fatture, Corrispettivi, Manuale };

class FineDuranteCorsa : public ProgrammaPreventivi {
protected:
    void SetUp() override {
        ProgrammaPreventivi::SetUp();
        // What the program looks like when "fine" comes, and right after its reply.
        host.primaDiFine = [this] { istante = Istante(); };
        host.dopoFine = [this] { dopo = Dopo(); };
    }

    // The run of quotes 11 to 16 from the parameter form, no purchase orders; `arma` runs
    // right before the run starts. A manual run delivers Rossi's group whole (`arma` before
    // its "&Prosegui >>>") and cancels Bianchi's, which comes next.
    void Esegui(Corsa corsa, const std::function<void()>& arma) {
        frmEvasPre& f = Form();
        Imposta(corsa);
        if (corsa != Corsa::Manuale) {
            arma();
            f.comOk->click();
            return;
        }
        f.comOk->click();
        frmPreEvaManu* s = Selezione();
        ASSERT_NE(s, nullptr);
        SpuntaGruppo(*s);
        arma();
        s->ComProsegui->click();
        ASSERT_EQ(Selezione(), s);
        ASSERT_EQ(s->DatLi(0).Testo(0, u"NumRif"), "12");
        s->ComAnnulla->click();
        EXPECT_EQ(Selezione(), nullptr);
    }

    // The parameter form set for a run of quotes 11 to 16, no purchase orders.
    void Imposta(Corsa corsa) {
        ImpostaCorsa(11, 16, corsa == Corsa::Manuale, corsa == Corsa::Corrispettivi);
    }

    // The database and the hourglass as "fine" found them.
    QString Istante() {
        const QCursor* c = QApplication::overrideCursor();
        return QStringLiteral("lock %1, DocDaElab %2, evasi %3, movimenti %4, clessidra %5")
            .arg(db.Conta("LockGest"))
            .arg(db.Conta("DocDaElab"))
            .arg(db.Conta("PreVenTest", "NumRif between 11 and 16 and Stato = 'E'"))
            .arg(db.Conta("MovMagTes"))
            .arg(c && c->shape() == Qt::WaitCursor ? "si" : "no");
    }

    // The program right after the reply: its windows, the main one shown or not, the links.
    QString Dopo() {
        QStringList finestre;
        for (QWidget* w : MaschereCaricate()) {
            finestre << w->objectName();
        }
        return finestre.join(u',') +
               (gFrmPrincipale && gFrmPrincipale->isVisible() ? " principale visibile" : "") +
               (host.chiamate.contains("Disconnetti") ? " disconnesso" : "") +
               (fineProcesso > 0 ? " fine processo" : "");
    }

    // The run ended whole, as without "fine": every quote converted (a manual run: Rossi's),
    // the invoices closed with their totals (worked out by hand: Rossi 39 chairs at 45 and 3
    // tables at 380, 2.895 + VAT 22 % 636,90; Bianchi 42 chairs and 3 tables, 3.030 +
    // 666,60), nothing left listed or locked.
    void CorsaIntera(Corsa corsa) {
        for (int n = 11; n <= 16; ++n) {
            const bool evaso = corsa != Corsa::Manuale || n % 2 == 1;
            if (corsa == Corsa::Corrispettivi) {
                EXPECT_EQ(db.Valore(QStringLiteral("select Stato from PreVenTest where Anno = "
                                                   "2026 and NumRif = %1")
                                        .arg(n))
                              .testo(),
                          "E")
                    << n;
            } else {
                EXPECT_EQ(ControllaPreventivo(db, n, 0), evaso) << n;
            }
        }
        if (corsa == Corsa::Corrispettivi) {
            EXPECT_EQ(db.Conta("MovMagTes"), 6);
            EXPECT_EQ(db.Conta("FatTest"), 0);
        } else {
            EXPECT_EQ(db.Conta("FatTest"), corsa == Corsa::Manuale ? 1 : 2);
            EXPECT_EQ(db.Conta("FatTest",
                               "ContoCli = '000001' and TotMerce = 2895 and TotIva = "
                               "636.9 and TotDocum = 3531.9"),
                      1);
            EXPECT_EQ(db.Conta("FatTest",
                               "ContoCli = '000002' and TotMerce = 3030 and TotIva = "
                               "666.6 and TotDocum = 3696.6"),
                      corsa == Corsa::Manuale ? 0 : 1);
        }
        EXPECT_EQ(db.Conta("DocDaElab"), 0);
        EXPECT_EQ(db.Conta("LockGest"), 0);
        EXPECT_EQ(db.Conta("PreVenEvaTest"), 0);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    // After the run the host's "fine" closes the program.
    void FineDopo() {
        EXPECT_EQ(host.Comando("fine"), Variant(QString()));
        EXPECT_TRUE(MaschereCaricate().isEmpty());
        EXPECT_EQ(fineProcesso, 1);
        EXPECT_TRUE(host.chiamate.contains("Disconnetti"));
    }

    QString istante, dopo;
};

struct CasoFine {
    const char* fase;
    Corsa corsa;
    const char* durante;  // the host call "fine" comes in: "Utente" or a parameter's name
    int volta;            // its n-th call since the run started
    const char* istante;  // the database and the hourglass then
};

void PrintTo(const CasoFine& c, std::ostream* os) {
    *os << c.fase;
}

class FasiFine : public FineDuranteCorsa, public ::testing::WithParamInterface<CasoFine> {};

TEST_P(FasiFine, RifiutataLaCorsaFinisceIntera) {
    const CasoFine& c = GetParam();
    Esegui(c.corsa, [&] {
        host.chiamate.clear();
        host.fineDurante = QString::fromUtf8(c.durante);
        host.fineVolta = c.volta;
    });
    EXPECT_EQ(host.rispostaFine, Variant(QString("No Chiudi")));
    EXPECT_EQ(istante, QString::fromUtf8(c.istante));
    // Nothing closed, nothing released, the process goes on.
    EXPECT_EQ(dopo, c.corsa == Corsa::Manuale ? "frmPrincipale,frmEvasPre,frmPreEvaManu"
                                              : "frmPrincipale,frmEvasPre");
    CorsaIntera(c.corsa);
    EXPECT_TRUE(FormCaricata("frmEvasPre"));
    EXPECT_FALSE(gFrmPrincipale->isVisible());
    EXPECT_EQ(fineProcesso, 0);
    EXPECT_FALSE(host.chiamate.contains("Disconnetti"));
    EXPECT_EQ(Riquadri(), QStringList{"MSGBOX|&Ok|Elaborazione terminata"});
    FineDopo();
}

INSTANTIATE_TEST_SUITE_P(
    Fasi, FasiFine,
    ::testing::Values(
        // The form's own check of the retail set-up, before the engine starts.
        CasoFine{"LettureDellaMaschera", Corsa::Corrispettivi, "CauCon.GruppoCliCorr", 1,
                 "lock 0, DocDaElab 0, evasi 0, movimenti 0, clessidra no"},
        CasoFine{"PrimaDellaClessidra", Corsa::Fatture, "Utente", 1,
                 "lock 0, DocDaElab 0, evasi 0, movimenti 0, clessidra no"},
        CasoFine{"PassataDeiLock", Corsa::Fatture, "Utente", 6,
                 "lock 3, DocDaElab 0, evasi 0, movimenti 0, clessidra si"},
        CasoFine{"TraIPreventivi", Corsa::Fatture, "Personal.EvasionePrev.§RaggrDataRif", 3,
                 "lock 6, DocDaElab 2, evasi 2, movimenti 0, clessidra si"},
        CasoFine{"ChiusuraDeiDocumenti", Corsa::Fatture, "Personal.Fatture.§GestVuotiCauz", 2,
                 "lock 1, DocDaElab 1, evasi 6, movimenti 0, clessidra si"},
        CasoFine{"CorrispettiviDopoIlPrimo", Corsa::Corrispettivi, "Utente", 10,
                 "lock 5, DocDaElab 0, evasi 1, movimenti 2, clessidra no"},
        CasoFine{"GruppoManualeNelMotore", Corsa::Manuale, "Personal.EvasionePrev.§DicIntentiVerif",
                 1, "lock 3, DocDaElab 0, evasi 0, movimenti 0, clessidra si"},
        CasoFine{"GruppoManualeInEstraeOrdiniCoerenti", Corsa::Manuale, "Mag.GesTaglie", 4,
                 "lock 0, DocDaElab 0, evasi 3, movimenti 0, clessidra no"}),
    [](const ::testing::TestParamInfo<CasoFine>& info) { return std::string(info.param.fase); });

// A box of the run open: the reply is the one of a modal window.
TEST_F(FineDuranteCorsa, ConUnRiquadroDellaCorsaAperto) {
    RiquadriInterattivi ui;
    Variant risposta;
    QString testo;
    QuandoModale([&](QWidget* w) {
        if (auto* box = qobject_cast<frmMsgCom*>(w)) {
            testo = box->LabMessaggio->text() + box->txtMessaggio->toPlainText();
        }
        risposta = host.Comando("fine");
        QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Return);
    });
    Esegui(Corsa::Fatture, [] {});
    EXPECT_EQ(risposta, Variant(QString("Maschera Modal")));
    EXPECT_EQ(testo, "Elaborazione terminata");
    CorsaIntera(Corsa::Fatture);
    EXPECT_EQ(fineProcesso, 0);
    FineDopo();
}

// The deferred close armed during a run ("passaa" naming a window the program does not have),
// after the retail road's first quote has put the hourglass off: its timer fires inside the
// waits on the host and puts the close off until the run has ended; then the program closes.
TEST_F(FineDuranteCorsa, LaChiusuraRinviataAttendeLaFineDellaCorsa) {
    host.serviEventi = true;
    int tentativi = 0;
    QObject guardia;
    QObject::connect(gFrmPrincipale->timChiudi, &QTimer::timeout, &guardia,
                     [&tentativi] { ++tentativi; });
    Esegui(Corsa::Corrispettivi, [this] {
        host.fineDurante = QStringLiteral("Utente");
        host.fineVolta = 10;
        host.comandoDurante = QStringLiteral("passaa");
        host.parametroDurante = QStringLiteral("frmAltra");
    });
    EXPECT_EQ(host.rispostaFine, Variant(QString()));
    EXPECT_GE(tentativi, 1);  // tried, and put off, while the run went on
    CorsaIntera(Corsa::Corrispettivi);
    EXPECT_EQ(Riquadri(), (QStringList{"MSGBOX|OK|La form richiesta e' inesistente",
                                       "MSGBOX|&Ok|Elaborazione terminata"}));
    EXPECT_EQ(fineProcesso, 0);
    ASSERT_TRUE(Attendi([this] { return fineProcesso > 0; }));
    EXPECT_TRUE(MaschereCaricate().isEmpty());
}

// Without any "fine": the form's one engine runs again. The groups of a manual selection are
// runs of it, and so is a later run from the same form; each converts its quotes as the first
// run did (nothing the services kept of an earlier run reaches into it). Either way all six
// quotes end converted, in one invoice per customer.
TEST_F(FineDuranteCorsa, IlSecondoGruppoManualeEvadeComeIlPrimo) {
    Imposta(Corsa::Manuale);
    Form().comOk->click();
    frmPreEvaManu* s = Selezione();
    ASSERT_NE(s, nullptr);
    SpuntaGruppo(*s);
    s->ComProsegui->click();
    ASSERT_EQ(Selezione(), s);
    ASSERT_EQ(s->DatLi(0).Testo(0, u"NumRif"), "12");
    SpuntaGruppo(*s);
    s->ComProsegui->click();
    EXPECT_EQ(Selezione(), nullptr);
    EXPECT_EQ(Riquadri(), (QStringList{"MSGBOX|&Ok|Elaborazione terminata",
                                       "MSGBOX|&Ok|Elaborazione terminata"}));
    CorsaIntera(Corsa::Fatture);
}

TEST_F(FineDuranteCorsa, UnaCorsaAutomaticaDopoUnaManualeEvadeTutto) {
    Esegui(Corsa::Manuale, [] {});  // Rossi's group; Bianchi's cancelled
    Esegui(Corsa::Fatture, [] {});  // Bianchi's quotes, all that is left
    EXPECT_EQ(Riquadri(), (QStringList{"MSGBOX|&Ok|Elaborazione terminata",
                                       "MSGBOX|&Ok|Elaborazione terminata"}));
    CorsaIntera(Corsa::Fatture);
}

// A close-only group of a manual run, then an automatic invoice run from the same form: the
// group's flag stays with that group. The automatic run invoices Bianchi's quotes (42 chairs
// at 45 and 3 tables at 380: 3.030 + VAT 22 % 666,60 = 3.696,60) and delivers them; Rossi's
// stay as the group left them, closed with nothing delivered.
TEST_F(FineDuranteCorsa, UnGruppoSoloASaldoNonChiudeLaCorsaSeguente) {
    Imposta(Corsa::Manuale);
    Form().comOk->click();
    frmPreEvaManu* s = Selezione();
    ASSERT_NE(s, nullptr);
    SpuntaGruppo(*s, "N");
    if (HasFatalFailure()) {
        return;
    }
    ModelloGriglia& corpo = s->DatLi(1);
    ASSERT_EQ(corpo.rowCount(), 6);
    for (int r = 0; r < corpo.rowCount(); ++r) {
        ASSERT_TRUE(corpo.setData(corpo.index(r, corpo.Colonna(u"QtaDaEva")), "0"));
        ASSERT_TRUE(corpo.setData(corpo.index(r, corpo.Colonna(u"ASaldo")), "S"));
    }
    s->ComProsegui->click();
    ASSERT_EQ(Selezione(), s);
    ASSERT_EQ(s->DatLi(0).Testo(0, u"NumRif"), "12");
    s->ComAnnulla->click();
    ASSERT_EQ(Selezione(), nullptr);

    Imposta(Corsa::Fatture);
    Form().comOk->click();
    EXPECT_EQ(Riquadri(), (QStringList{"MSGBOX|&Ok|Elaborazione terminata",
                                       "MSGBOX|&Ok|Elaborazione terminata"}));
    for (int n : {12, 14, 16}) {
        EXPECT_TRUE(ControllaPreventivo(db, n, 0)) << n;
    }
    EXPECT_EQ(db.Conta("FatTest"), 1);
    EXPECT_EQ(db.Conta("FatTest",
                       "Anno = 2026 and ContoCli = '000002' and TotMerce = 3030 and TotIva = "
                       "666.6 and TotDocum = 3696.6"),
              1);
    EXPECT_EQ(db.Conta("FatDett"), 6);
    for (int n : {11, 13, 15}) {
        EXPECT_EQ(db.Valore(QStringLiteral("select Stato from PreVenTest where Anno = 2026 and "
                                           "NumRif = %1")
                                .arg(n))
                      .testo(),
                  "E")
            << n;
        EXPECT_EQ(Righe(db,
                        QStringLiteral("select RigLiv, QtaEvasa, StatoRiga from PreVenDett "
                                       "where Anno = 2026 and NumRif = %1 order by RigLiv")
                            .arg(n),
                        {"RigLiv", "QtaEvasa", "StatoRiga"}),
                  (QStringList{"1|0|E", "2|0|E"}))
            << n;
        EXPECT_EQ(db.Conta("FatDett", QStringLiteral("Descrizione like '%prev %1'").arg(n)), 0)
            << n;
    }
    EXPECT_EQ(db.Conta("MovMagTes"), 0);
    EXPECT_EQ(db.Conta("DocDaElab"), 0);
    EXPECT_EQ(db.Conta("LockGest"), 0);
    EXPECT_EQ(db.Conta("PreVenEvaTest"), 0);
}

}  // namespace
