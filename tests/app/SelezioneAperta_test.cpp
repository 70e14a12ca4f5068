// The manual selection stays open beside the parameter form, which the user goes on using: one
// selection window at a time, a manual "&Ok" starts it afresh, and whatever else the parameter
// form does, the selection's groups run as they were chosen. Worked out by hand: a chair 45, a
// table 380, VAT 22 %.
#include "app/ProgrammaPreventivi.h"
#include "common/RiquadriFinti.h"
#include "frame/Maschere.h"
#include "manualsel/ModelloGriglia.h"
#include "manualsel/frmPreEvaManu.h"
#include "run/AvvioEvasione.h"

#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <ostream>

namespace {

class SelezioneAperta : public ProgrammaPreventivi {
public:
    using ProgrammaPreventivi::Form;
    using ProgrammaPreventivi::Selezione;
    using ProgrammaProva::Attendi;
    using ProgrammaProva::db;
    using ProgrammaProva::fineProcesso;
    using ProgrammaProva::host;
    using ProgrammaProva::Riquadri;

    // "&Ok" of the parameter form on quotes `da` to `a`, invoices, no purchase orders;
    // `prima` sets anything else on the form first.
    void Ok(bool manuale, int da, int a, const std::function<void(frmEvasPre&)>& prima = {}) {
        ImpostaCorsa(da, a, manuale);
        if (prima) {
            prima(Form());
        }
        Form().comOk->click();
    }

    // The selection windows loaded.
    static int Finestre() {
        int n = 0;
        for (QWidget* w : MaschereCaricate()) {
            n += qobject_cast<frmPreEvaManu*>(w) ? 1 : 0;
        }
        return n;
    }

    // The head grid: each quote's number and "Sel.", "11:S,13:N,15:N".
    static QString Teste(frmPreEvaManu& s) {
        ModelloGriglia& m = s.DatLi(0);
        QStringList teste;
        for (int r = 0; r < m.rowCount(); ++r) {
            teste << m.Testo(r, u"NumRif") + u':' + m.Testo(r, s.PosColTesta()[4]);
        }
        return teste.join(u',');
    }

    using ProgrammaPreventivi::Spunta;
    using ProgrammaPreventivi::SpuntaCinque;
    static void Spunta11(frmPreEvaManu& s) { SpuntaCinque(s, 11); }

    // The selection the parameter form's manual "&Ok" on 11 to 16 opens, with quote 11
    // ticked: whole, or with 5 chairs and the table.
    frmPreEvaManu* ApriCon11(bool tutto = false) {
        Ok(true, 11, 16);
        frmPreEvaManu* s = Selezione();
        EXPECT_NE(s, nullptr);
        if (s) {
            if (tutto) {
                Spunta(*s, 11, "S");
            } else {
                Spunta11(*s);
            }
            EXPECT_EQ(db.Conta("LockGest"), 1);
        }
        return s;
    }

    // The program ended, by the host's "fine" or the parameter form's "&Annulla", while the
    // selection is open with quote 11 ticked: the selection released what it held.
    void FineConSelezioneAperta(bool fine) {
        ASSERT_NE(ApriCon11(), nullptr);
        if (fine) {
            EXPECT_EQ(host.Comando("fine"), Variant(QString()));
        } else {
            Form().ComAnnulla->click();
            // The close is deferred to the main window's timer.
            EXPECT_TRUE(Attendi([this] { return fineProcesso > 0; }));
        }
        EXPECT_TRUE(MaschereCaricate().isEmpty());
        EXPECT_EQ(fineProcesso, 1);
        EXPECT_EQ(db.Conta("LockGest"), 0);
        EXPECT_EQ(db.Conta("PreVenEvaTest"), 0);
        EXPECT_EQ(db.Conta("PreVenEvaDett"), 0);
    }

    // What quote n has delivered: "chairs|tables".
    QString Evasi(int n) {
        return Righe(db,
                     QStringLiteral("select QtaEvasa from PreVenDett where Anno = 2026 and NumRif "
                                    "= %1 order by RigLiv")
                         .arg(n),
                     {"QtaEvasa"})
            .join(u'|');
    }

    // What quotes 11 to 16 have delivered, "11 5|1, 12 0|0, ...".
    QString TuttiEvasi() {
        QStringList evasi;
        for (int n = 11; n <= 16; ++n) {
            evasi << QString::number(n) + u' ' + Evasi(n);
        }
        return evasi.join(QStringLiteral(", "));
    }

    // The boxes that told of an internal error.
    QStringList Errori() const { return Riquadri().filter(QStringLiteral("Errore")); }

    // What the user leaves held or listed: "lock 0, testate 0, righe 0, spese 0, DocDaElab 0".
    QString Lasciato() {
        return QStringLiteral("lock %1, testate %2, righe %3, spese %4, DocDaElab %5")
            .arg(db.Conta("LockGest"))
            .arg(db.Conta("PreVenEvaTest"))
            .arg(db.Conta("PreVenEvaDett"))
            .arg(db.Conta("PreVenEvaSpese"))
            .arg(db.Conta("DocDaElab"));
    }

    // The user closes the window through the window system (its title bar, Alt+F4) where the
    // program next lets events in.
    static void ChiudiDopo(QWidget* finestra) {
        const QPointer<QWidget> f(finestra);
        QTimer::singleShot(0, f, [f] {
            if (f && f->windowHandle()) {
                f->windowHandle()->close();
            }
        });
    }

    // The documents of a header table: "account goods VAT total", by account.
    QStringList Documenti(const QString& tabella) {
        return Righe(db,
                     QStringLiteral("select ContoCli, TotMerce, TotIva, TotDocum from ") + tabella +
                         QStringLiteral(" order by ContoCli, NumRif"),
                     {"ContoCli", "TotMerce", "TotIva", "TotDocum"});
    }
};

struct CasoAperta {
    const char* nome;
    std::function<void(SelezioneAperta&)> passi;
};

void PrintTo(const CasoAperta& c, std::ostream* os) {
    *os << c.nome;
}

class SequenzeAperta : public SelezioneAperta, public ::testing::WithParamInterface<CasoAperta> {};

// Each sequence ends with "&Annulla" on the selection (when it is still open): then the user
// holds no quote lock and has no row in the work tables.
TEST_P(SequenzeAperta, FinisceSenzaLockNeRighe) {
    GetParam().passi(*this);
    if (HasFatalFailure()) {
        return;
    }
    if (frmPreEvaManu* s = Selezione()) {
        s->ComAnnulla->click();
    }
    EXPECT_EQ(Selezione(), nullptr);
    EXPECT_EQ(db.Conta("LockGest"), 0);
    for (const char* tabella : {"PreVenEvaTest", "PreVenEvaDett", "PreVenEvaSpese"}) {
        EXPECT_EQ(db.Conta(QString::fromLatin1(tabella)), 0) << tabella;
    }
}

// A second manual "&Ok" on quotes 11 to 16 or 12 to 16: the one window starts afresh on the
// new range, quote 11 released; quote 13 ticked whole then goes alone (13 chairs and a table:
// 585 + 380 = 965, VAT 212,30, 1.177,30).
void DiNuovoManuale(SelezioneAperta& t, int da, const char* teste) {
    frmPreEvaManu* s = t.ApriCon11();
    ASSERT_NE(s, nullptr);
    t.Ok(true, da, 16);
    EXPECT_EQ(SelezioneAperta::Finestre(), 1);
    ASSERT_EQ(SelezioneAperta::Selezione(), s);
    EXPECT_EQ(SelezioneAperta::Teste(*s), QString::fromLatin1(teste));
    EXPECT_EQ(t.db.Conta("LockGest"), 0);
    EXPECT_EQ(t.db.Conta("PreVenEvaDett"), 0);
    EXPECT_TRUE(s->isVisible());
    SelezioneAperta::Spunta(*s, 13, "S");
    s->ComProsegui->click();
    EXPECT_EQ(t.TuttiEvasi(), "11 0|0, 12 0|0, 13 13|1, 14 0|0, 15 0|0, 16 0|0");
    EXPECT_EQ(t.Documenti("FatTest"), QStringList{"000001|965|212,3|1177,3"});
    ASSERT_EQ(SelezioneAperta::Selezione(), s);
    EXPECT_EQ(SelezioneAperta::Teste(*s), "12:N,14:N,16:N");
}

// An "&Ok" that its own checks refuse: the group's invoice keeps the selection's evasion date
// and year (quote 11 whole: 495 + 380 = 875, VAT 192,50, 1.067,50).
void OkRifiutato(SelezioneAperta& t, const char* data, int da, int a, const QString& messaggio) {
    frmPreEvaManu* s = t.ApriCon11(true);
    ASSERT_NE(s, nullptr);
    t.Ok(true, da, a, [data](frmEvasPre& f) {
        f.txt(kCampoDataEva)->setText(QString::fromLatin1(data));
        // The reference date "al:" the first "&Ok" closed at its evasion date, cleared.
        f.txt(kCampoDataRifA)->clear();
    });
    EXPECT_TRUE(t.Riquadri().contains(QStringLiteral("MSGBOX|&Ok|") + messaggio))
        << t.Riquadri().join(u'\n').toStdString();
    ASSERT_EQ(SelezioneAperta::Selezione(), s);
    s->ComProsegui->click();
    EXPECT_EQ(t.Evasi(11), "11|1");
    EXPECT_EQ(t.Documenti("FatTest"), QStringList{"000001|875|192,5|1067,5"});
    EXPECT_EQ(t.db.Conta("FatTest", "Anno = 2026 and DataRif = '2026-12-14'"), 1);
}

// Two clicks, the second queued before the first: while one window handles its button, the
// other's buttons do nothing. The first is the selection's "&Prosegui >>>" (quote 11's group
// runs) or a manual "&Ok" (the selection starts afresh); the program goes on either way.
void DueClic(SelezioneAperta& t, bool duranteProsegui,
             const std::function<void(SelezioneAperta&, frmPreEvaManu&)>& secondo) {
    frmPreEvaManu* s = t.ApriCon11();
    ASSERT_NE(s, nullptr);
    bool tentato = false;
    QTimer::singleShot(0, s, [&t, s, &tentato, secondo] {
        tentato = true;
        secondo(t, *s);
    });
    if (duranteProsegui) {
        s->ComProsegui->click();
        // The group ran as chosen and the next one is on screen.
        EXPECT_EQ(t.Evasi(11), "5|1");
        EXPECT_EQ(t.Documenti("FatTest"), QStringList{"000001|605|133,1|738,1"});
        EXPECT_EQ(SelezioneAperta::Teste(*s), "12:N,14:N,16:N");
    } else {
        t.Ok(true, 11, 16);
        // Started afresh, nothing run.
        EXPECT_EQ(SelezioneAperta::Teste(*s), "11:N,13:N,15:N");
        EXPECT_EQ(t.Evasi(11), "0|0");
        EXPECT_EQ(t.db.Conta("FatTest"), 0);
    }
    EXPECT_TRUE(tentato);
    // Whatever the click could have closed has had the time to.
    t.Attendi([] { return false; }, 300);
    EXPECT_EQ(SelezioneAperta::Selezione(), s);
    EXPECT_EQ(SelezioneAperta::Finestre(), 1);
    EXPECT_TRUE(FormCaricata(QStringLiteral("frmEvasPre")));
    EXPECT_EQ(t.fineProcesso, 0);
    EXPECT_FALSE(t.Riquadri().contains(
        QStringLiteral("MSGBOX|&Ok|Non ci sono Preventivi vendita nell'intervallo")));
}

INSTANTIATE_TEST_SUITE_P(
    Sequenze, SequenzeAperta,
    ::testing::Values(
        CasoAperta{"DiNuovoManualeSulloStessoIntervallo",
                   [](SelezioneAperta& t) { DiNuovoManuale(t, 11, "11:N,13:N,15:N"); }},
        CasoAperta{"DiNuovoManualeDal12",
                   [](SelezioneAperta& t) { DiNuovoManuale(t, 12, "13:N,15:N"); }},
        // Quote 14 held by another user: the automatic run on 12 to 16 stops there ("Esci"),
        // the other user lets it go, and the group runs: quote 11's 5 chairs and table alone
        // (225 + 380 = 605, VAT 133,10, 738,10).
        CasoAperta{"AutomaticaFermataSuUnLock",
                   [](SelezioneAperta& t) {
                       RiquadriRegistrati risposte({QStringLiteral("Preventivi n.rif 14|2")});
                       frmPreEvaManu* s = t.ApriCon11();
                       ASSERT_NE(s, nullptr);
                       t.db.Esegui(
                           "insert into LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione) "
                           "values ('P', 2026, 14, 'luigi', '5', '5')");
                       t.Ok(false, 12, 16);
                       EXPECT_TRUE(risposte.righe.contains(
                           QStringLiteral("MSGBOX|Esci|Preventivi n.rif 14 anno 2026 in uso da "
                                          "luigi")))
                           << risposte.righe.join(u'\n').toStdString();
                       t.db.Esegui("delete from LockGest where Utente = 'luigi'");
                       EXPECT_EQ(SelezioneAperta::Teste(*s), "11:S,13:N,15:N");
                       s->ComProsegui->click();
                       EXPECT_EQ(t.TuttiEvasi(), "11 5|1, 12 0|0, 13 0|0, 14 0|0, 15 0|0, 16 0|0");
                       EXPECT_EQ(t.Documenti("FatTest"), QStringList{"000001|605|133,1|738,1"});
                   }},
        // The automatic run converts 12 to 16 whole (Rossi 13 and 15: 28 chairs and 2 tables,
        // 2.020; Bianchi 12, 14, 16: 42 chairs and 3 tables, 3.030); quote 11's 5 chairs and
        // table then join Rossi's invoice: 2.625, VAT 577,50, 3.202,50.
        CasoAperta{
            "AutomaticaCompleta",
            [](SelezioneAperta& t) {
                frmPreEvaManu* s = t.ApriCon11();
                ASSERT_NE(s, nullptr);
                t.Ok(false, 12, 16);
                EXPECT_EQ(t.TuttiEvasi(), "11 0|0, 12 12|1, 13 13|1, 14 14|1, 15 15|1, 16 16|1");
                s->ComProsegui->click();
                EXPECT_EQ(t.Evasi(11), "5|1");
                EXPECT_EQ(t.Documenti("FatTest"),
                          (QStringList{"000001|2625|577,5|3202,5", "000002|3030|666,6|3696,6"}));
                EXPECT_FALSE(t.Riquadri().contains(
                    QStringLiteral("MSGBOX|&Ok|Non ci sono Preventivi vendita nell'intervallo")));
            }},
        CasoAperta{"DataRifiutataDaUnIntervallo",
                   [](SelezioneAperta& t) {
                       OkRifiutato(t, "15/04/2026", 16, 12,
                                   QStringLiteral("Si prega di inserire i numeri di inserimento "
                                                  "in ordine crescente"));
                   }},
        CasoAperta{"DataRifiutataDopoLAnno",
                   [](SelezioneAperta& t) {
                       OkRifiutato(t, "05/01/2027", 11, 16,
                                   QStringLiteral("La data evasione non può essere sucessiva a "
                                                  "14/12/2026"));
                   }},
        // An automatic run into delivery notes ("DDT" typed and left, as with Tab): Bianchi's
        // 3.030 and Rossi's 2.020; the group still makes its invoice of 605.
        CasoAperta{"AutomaticaInDdt",
                   [](SelezioneAperta& t) {
                       frmPreEvaManu* s = t.ApriCon11();
                       ASSERT_NE(s, nullptr);
                       t.Ok(false, 12, 16, [](frmEvasPre& f) {
                           f.txt(kCampoDocEva)->setText(QStringLiteral("DDT"));
                           f.txt_LostFocus(kCampoDocEva);
                       });
                       EXPECT_EQ(t.Documenti("DdtTest"), (QStringList{"000001|2020|444,4|2464,4",
                                                                      "000002|3030|666,6|3696,6"}));
                       s->ComProsegui->click();
                       EXPECT_EQ(t.Evasi(11), "5|1");
                       EXPECT_EQ(t.Documenti("FatTest"), QStringList{"000001|605|133,1|738,1"});
                       EXPECT_EQ(t.Documenti("DdtTest").size(), 2);
                   }},
        CasoAperta{"DiNuovoManualeSenzaPreventivi",
                   [](SelezioneAperta& t) {
                       ASSERT_NE(t.ApriCon11(), nullptr);
                       t.Ok(true, 20, 25);
                       EXPECT_TRUE(t.Riquadri().contains(
                           QStringLiteral("MSGBOX|&Ok|Non ci sono dati nell'intervallo "
                                          "specificato")))
                           << t.Riquadri().join(u'\n').toStdString();
                       EXPECT_EQ(SelezioneAperta::Selezione(), nullptr);
                       EXPECT_EQ(t.db.Conta("LockGest"), 0);
                       // Closed: the next manual "&Ok" opens it again.
                       t.Ok(true, 11, 16);
                       frmPreEvaManu* s = SelezioneAperta::Selezione();
                       ASSERT_NE(s, nullptr);
                       EXPECT_EQ(SelezioneAperta::Teste(*s), "11:N,13:N,15:N");
                   }},
        CasoAperta{"OkDuranteProsegui",
                   [](SelezioneAperta& t) {
                       DueClic(t, true,
                               [](SelezioneAperta& t, frmPreEvaManu&) { t.Form().comOk->click(); });
                   }},
        CasoAperta{"AnnullaDeiParametriDuranteProsegui",
                   [](SelezioneAperta& t) {
                       DueClic(t, true, [](SelezioneAperta& t, frmPreEvaManu&) {
                           t.Form().ComAnnulla->click();
                       });
                   }},
        CasoAperta{"ProseguiDuranteOk",
                   [](SelezioneAperta& t) {
                       DueClic(t, false,
                               [](SelezioneAperta&, frmPreEvaManu& s) { s.ComProsegui->click(); });
                   }},
        CasoAperta{"AnnullaDellaSelezioneDuranteOk",
                   [](SelezioneAperta& t) {
                       DueClic(t, false,
                               [](SelezioneAperta&, frmPreEvaManu& s) { s.ComAnnulla->click(); });
                   }}),
    [](const ::testing::TestParamInfo<CasoAperta>& info) { return std::string(info.param.nome); });

// A minimised selection comes back with a manual "&Ok", its focus on the first quote's "Sel.".
TEST_F(SelezioneAperta, DiNuovoManualeLaRiporta) {
    frmPreEvaManu* s = ApriCon11();
    ASSERT_NE(s, nullptr);
    s->showMinimized();
    QCoreApplication::processEvents();
    Ok(true, 11, 16);
    ASSERT_EQ(Selezione(), s);
    EXPECT_FALSE(s->windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(s->isVisible());
    const QModelIndex corrente = s->dbgLista[0]->currentIndex();
    EXPECT_EQ(corrente.row(), 0);
    EXPECT_EQ(corrente.column(), s->PosColTesta()[4]);
}

// A manual "&Ok" from the parameter form, the active window, brings the selection behind it
// forward: the user goes on in the selection.
TEST_F(SelezioneAperta, DiNuovoManualeLaPortaDavanti) {
    frmPreEvaManu* s = ApriCon11();
    ASSERT_NE(s, nullptr);
    Form().activateWindow();
    ASSERT_TRUE(
        Attendi([this] { return QGuiApplication::focusWindow() == Form().windowHandle(); }));
    Ok(true, 11, 16);
    ASSERT_EQ(Selezione(), s);
    EXPECT_TRUE(Attendi([s] { return QGuiApplication::focusWindow() == s->windowHandle(); }));
}

TEST_F(SelezioneAperta, FineConLaSelezioneAperta) {
    FineConSelezioneAperta(true);
}

TEST_F(SelezioneAperta, AnnullaDeiParametriConLaSelezioneAperta) {
    FineConSelezioneAperta(false);
}

// The selection's window closed by the user (its title bar, Alt+F4) while one of its handlers
// works and lets events in: the close waits for the handler, which goes on to its end; then the
// window closes as "&Annulla" closes it, with nothing left held or listed. A group of quotes 11
// and 13, 5 chairs and the table each, runs whole: one Rossi invoice of 2 x (225 + 380) = 1.210,
// VAT 22 % 266,20, 1.476,20.
struct CasoChiusura {
    const char* nome;
    bool gruppo;  // the close comes around the group's run; else nothing is run
    std::function<void(SelezioneAperta&, frmPreEvaManu&)> passi;
};

void PrintTo(const CasoChiusura& c, std::ostream* os) {
    *os << c.nome;
}

class ChiusuraDuranteIlLavoro : public SelezioneAperta,
                                public ::testing::WithParamInterface<CasoChiusura> {};

// "&Prosegui >>>" with the close asked for as quote 13's conversion starts, at the host's call
// that each quote makes (quote 11 already converted): the close is queued there.
void ChiusaAlPreventivo13(SelezioneAperta& t, frmPreEvaManu& s, bool serviEventi) {
    QString evasi11;
    t.host.serviEventi = serviEventi;
    t.host.fineDurante = QStringLiteral("Personal.EvasionePrev.§RaggrDataRif");
    t.host.fineVolta = 2;
    t.host.comandoDurante = QStringLiteral("esiste");
    t.host.primaDiFine = [&t, &s, &evasi11] {
        evasi11 = t.Evasi(11);
        SelezioneAperta::ChiudiDopo(&s);
    };
    s.ComProsegui->click();
    t.host.primaDiFine = {};
    EXPECT_EQ(evasi11, "5|1");
}

TEST_P(ChiusuraDuranteIlLavoro, LaChiusuraAttendeIlGestore) {
    const CasoChiusura& c = GetParam();
    Ok(true, 11, 16);
    frmPreEvaManu* s = Selezione();
    ASSERT_NE(s, nullptr);
    SpuntaCinque(*s, 11);
    SpuntaCinque(*s, 13);
    if (HasFatalFailure()) {
        return;
    }
    c.passi(*this, *s);
    EXPECT_EQ(Errori(), QStringList());
    EXPECT_TRUE(Attendi([] { return Selezione() == nullptr; }));
    if (c.gruppo) {
        EXPECT_EQ(TuttiEvasi(), "11 5|1, 12 0|0, 13 5|1, 14 0|0, 15 0|0, 16 0|0");
        EXPECT_EQ(Documenti("FatTest"), QStringList{"000001|1210|266,2|1476,2"});
        EXPECT_EQ(Riquadri(), QStringList{"MSGBOX|&Ok|Elaborazione terminata"});
    } else {
        EXPECT_EQ(TuttiEvasi(), "11 0|0, 12 0|0, 13 0|0, 14 0|0, 15 0|0, 16 0|0");
        EXPECT_EQ(db.Conta("FatTest"), 0);
    }
    EXPECT_EQ(Lasciato(), "lock 0, testate 0, righe 0, spese 0, DocDaElab 0");
    // The program goes on.
    EXPECT_TRUE(FormCaricata(QStringLiteral("frmEvasPre")));
    EXPECT_EQ(fineProcesso, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Chiusure, ChiusuraDuranteIlLavoro,
    ::testing::Values(
        // It arrives where "&Prosegui >>>" lets events in before the run.
        CasoChiusura{"AlProsegui", true,
                     [](SelezioneAperta&, frmPreEvaManu& s) {
                         SelezioneAperta::ChiudiDopo(&s);
                         s.ComProsegui->click();
                     }},
        // Typed right after the access key of "&Prosegui >>>" (Alt+P, then Alt+F4).
        CasoChiusura{"DopoAltP", true,
                     [](SelezioneAperta& t, frmPreEvaManu& s) {
                         s.activateWindow();
                         ASSERT_TRUE(t.Attendi([&s] { return s.isActiveWindow(); }));
                         SelezioneAperta::ChiudiDopo(&s);
                         QTest::keyClick(&s, Qt::Key_P, Qt::AltModifier);
                     }},
        // It arrives where the next group is built.
        CasoChiusura{
            "DuranteLaCorsa", true,
            [](SelezioneAperta& t, frmPreEvaManu& s) { ChiusaAlPreventivo13(t, s, false); }},
        // It arrives inside the run, at its next wait on the host.
        CasoChiusura{
            "InUnAttesaDelHost", true,
            [](SelezioneAperta& t, frmPreEvaManu& s) { ChiusaAlPreventivo13(t, s, true); }},
        // It arrives while a second manual "&Ok" starts the selection afresh.
        CasoChiusura{"AlSecondoOk", false,
                     [](SelezioneAperta& t, frmPreEvaManu& s) {
                         SelezioneAperta::ChiudiDopo(&s);
                         t.Ok(true, 11, 16);
                     }},
        // It arrives while a tick locks quote 15 and copies its rows into the grids.
        CasoChiusura{"AllaSpunta", false,
                     [](SelezioneAperta&, frmPreEvaManu& s) {
                         SelezioneAperta::ChiudiDopo(&s);
                         SelezioneAperta::Spunta(s, 15, "S");
                     }},
        // It arrives while "&Nascondi Livelli" builds the body grid again.
        CasoChiusura{"AiLivelli", false,
                     [](SelezioneAperta&, frmPreEvaManu& s) {
                         SelezioneAperta::ChiudiDopo(&s);
                         s.comLivelli->click();
                     }}),
    [](const ::testing::TestParamInfo<CasoChiusura>& info) {
        return std::string(info.param.nome);
    });

// One Alt+P is one "&Prosegui >>>": the selection clicks the button on its access key at once
// and takes the key, so Qt does not click it a second time once it has shown it pressed. Quote
// 11's group runs once; the next group, shown then, is left alone.
TEST_F(SelezioneAperta, AltPProsegueUnaVolta) {
    frmPreEvaManu* s = ApriCon11();
    ASSERT_NE(s, nullptr);
    s->activateWindow();
    ASSERT_TRUE(Attendi([s] { return s->isActiveWindow(); }));
    const QSignalSpy clic(s->ComProsegui, &QPushButton::clicked);
    QTest::keyClick(s, Qt::Key_P, Qt::AltModifier);
    QTest::qWait(300);
    EXPECT_EQ(clic.count(), 1);
    EXPECT_EQ(TuttiEvasi(), "11 5|1, 12 0|0, 13 0|0, 14 0|0, 15 0|0, 16 0|0");
    EXPECT_EQ(Riquadri(), QStringList{"MSGBOX|&Ok|Elaborazione terminata"});
}

// The parameter form closed by the user while its "&Ok" works: the "&Ok" goes on to its end,
// then the program ends, and the selection a manual "&Ok" opened lets go of what it held. The
// close arrives where the manual "&Ok" builds the selection, or (the host's waits letting events
// in, as the real host's do) inside the run's first wait on the host.
struct CasoParametriChiusi {
    const char* nome;
    bool manuale;
    bool serviEventi;
};

void PrintTo(const CasoParametriChiusi& c, std::ostream* os) {
    *os << c.nome;
}

class ParametriChiusiDuranteLOk : public SelezioneAperta,
                                  public ::testing::WithParamInterface<CasoParametriChiusi> {};

TEST_P(ParametriChiusiDuranteLOk, IlProgrammaFinisceDopoLOk) {
    const CasoParametriChiusi& c = GetParam();
    host.serviEventi = c.serviEventi;
    ChiudiDopo(&Form());
    Ok(c.manuale, 11, 16);
    EXPECT_EQ(Errori(), QStringList());
    EXPECT_TRUE(Attendi([this] { return fineProcesso > 0; }));
    EXPECT_TRUE(MaschereCaricate().isEmpty());
    if (c.manuale) {
        EXPECT_EQ(TuttiEvasi(), "11 0|0, 12 0|0, 13 0|0, 14 0|0, 15 0|0, 16 0|0");
    } else {
        // Every quote converted: Rossi 39 chairs at 45 and 3 tables at 380, 2.895 + VAT 22 %
        // 636,90; Bianchi 42 chairs and 3 tables, 3.030 + 666,60.
        EXPECT_EQ(TuttiEvasi(), "11 11|1, 12 12|1, 13 13|1, 14 14|1, 15 15|1, 16 16|1");
        EXPECT_EQ(Documenti("FatTest"),
                  (QStringList{"000001|2895|636,9|3531,9", "000002|3030|666,6|3696,6"}));
        EXPECT_EQ(Riquadri(), QStringList{"MSGBOX|&Ok|Elaborazione terminata"});
    }
    EXPECT_EQ(Lasciato(), "lock 0, testate 0, righe 0, spese 0, DocDaElab 0");
}

INSTANTIATE_TEST_SUITE_P(
    Chiusure, ParametriChiusiDuranteLOk,
    ::testing::Values(CasoParametriChiusi{"ManualeMentreSiApreLaSelezione", true, false},
                      CasoParametriChiusi{"ManualeInUnAttesaDelHost", true, true},
                      CasoParametriChiusi{"AutomaticaInUnAttesaDelHost", false, true}),
    [](const ::testing::TestParamInfo<CasoParametriChiusi>& info) {
        return std::string(info.param.nome);
    });

}  // namespace
