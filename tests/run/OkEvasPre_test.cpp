// "&Ok" of the parameter form on the demo company: the form as loaded, the real lookup
// component (rates from the Cambi table), the rate window driven as a user would, and the
// engine's own run with stand-ins for the steps of the other subsystems.
#include "common/ProvaDemo.h"
#include "common/RiquadriFinti.h"
#include "company/ElencoAiuti.h"
#include "company/ParametriAzienda.h"
#include "run/AvvioEvasione.h"
#include "run/ModelloCambi.h"
#include "run/SelezioneManuale.h"
#include "run/frmCambi.h"
#include "run/frmEvasPre.h"
#include "suite/values/Dravek.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

class OkDemo : public ProvaFormDemo {
protected:
    QStringList righeCambi;  // the rows the rate window showed

    // Answers the rate window when it opens: its rows are kept, then `azione` acts on it.
    void QuandoCambi(std::function<void(FrmInpCambi&)> azione) {
        QuandoModale([this, azione](QWidget* w) {
            auto* form = qobject_cast<FrmInpCambi*>(w);
            ASSERT_NE(form, nullptr);
            ModelloCambi& m = form->Modello();
            for (int i = 0; i < m.rowCount(); ++i) {
                QStringList c;
                for (int j = 0; j < 4; ++j) {
                    c << m.index(i, j).data().toString();
                }
                righeCambi << c.join(u'|');
            }
            azione(*form);
        });
    }
    QString Stato(int numRif) {
        return db
            .Valore(QStringLiteral("select Stato from PreVenTest where Anno = 2026 and NumRif = %1")
                        .arg(numRif))
            .testo();
    }
};

TEST_F(OkDemo, OkAvviaUnaCorsaVeraConIlCambioDelDollaro) {
    ASSERT_EQ(f->oiLoadOk(), 1);
    ASSERT_EQ(f->txt(kCampoDocEva)->text(), u"FAT");
    f->OptTipoEva[0]->setChecked(true);
    QuandoCambi([](FrmInpCambi& form) { form.ComChiudi->click(); });
    f->comOk->click();

    EXPECT_EQ(righeCambi, QStringList{"USD|Dollaro USA|02/01/2026|1,0856"});
    for (int n : {1, 2, 3, 5}) {
        EXPECT_EQ(Stato(n), u"E") << n;
    }
    EXPECT_EQ(db.Conta(QStringLiteral("DocFinto")), 4);
    EXPECT_EQ(finti.testata->chiamate, (QStringList{"1:S", "2:S", "3:N", "5:S"}));
    EXPECT_EQ(box->Testi(), QStringList{"Elaborazione terminata"});
    double cambio = 0;
    f->Avvio().Motore()->ogCambi->Funzione21(QStringLiteral("USD"), true, cambio);
    EXPECT_DOUBLE_EQ(cambio, 1.0856);
    // The form stays with its values; "al:" took the evasion date.
    EXPECT_EQ(f->txt(kCampoDataRifA)->text(), u"30/06/2026");
    EXPECT_EQ(f->txt(kCampoTipoDocPrev)->text(), u"PRE");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// With the program's own header phase, rows, closing and footer calculator: quotes 1 and 2
// of Rossi (grouping "S", same terms) share one invoice, quote 3 of Bianchi (grouping "N",
// dollars at the rate confirmed in the window) gets its own, and quote 5 of Studio Ing. Blu
// the third; each open quote row becomes an invoice row of its residual quantity, numbered on
// after the rows already there; the invoices are closed with their footer's totals and
// nothing stays listed or locked.
TEST_F(OkDemo, OkConTestateEChiusuraDelProgramma) {
    f->Avvio().creaMotore = [this] {
        auto e = std::make_shared<scEvaPrev>(ctx.az);
        e->ImpostaServizi(ServiziDemo(finti, true));
        return e;
    };
    f->OptTipoEva[0]->setChecked(true);
    QuandoCambi([](FrmInpCambi& form) { form.ComChiudi->click(); });
    f->comOk->click();

    EXPECT_EQ(box->Testi(), QStringList{"Elaborazione terminata"});
    for (int n : {1, 2, 3, 5}) {
        EXPECT_EQ(Stato(n), u"E") << n;
    }
    EXPECT_EQ(db.Conta(QStringLiteral("FatTest")), 3);
    EXPECT_EQ(db.Conta(QStringLiteral("FatTest"),
                       QStringLiteral("NumRif = 1 and ContoCli = '000001' and Moneta = 'Euro'")),
              1);
    EXPECT_EQ(db.Conta(QStringLiteral("FatTest"),
                       QStringLiteral("NumRif = 2 and ContoCli = '000002' and Moneta = 'USD'")),
              1);
    EXPECT_DOUBLE_EQ(
        db.Valore(QStringLiteral("select Cambio from FatTest where NumRif = 2")).numero(), 1.0856);
    // Invoice 1: 12 x 45 (quote 1) + 4 x 45 (the 4 chairs left of quote 2) = 720, VAT 22 %
    // 158,40, total 878,40. Invoice 2: 10 x 30 = 300 dollars, VAT 66, total 366. No charges.
    EXPECT_EQ(db.Conta(QStringLiteral("FatTest"),
                       QStringLiteral("NumRif = 1 and TotMerce = 720 and TotImpon = 720 and "
                                      "TotIva = 158.4 and TotDocum = 878.4 and TotSpese = 0")),
              1);
    EXPECT_EQ(db.Conta(QStringLiteral("FatTest"),
                       QStringLiteral("NumRif = 2 and TotMerce = 300 and TotImpon = 300 and "
                                      "TotIva = 66 and TotDocum = 366 and TotSpese = 0")),
              1);
    // Invoice 3: 2 x 380 + 4 x 45 = 940, VAT 206,80; withholding base the tables' 760; the
    // stamp of three bank receipts, 2 x 3 = 6, exempt: total 1152,80.
    EXPECT_EQ(db.Conta(QStringLiteral("FatTest"),
                       QStringLiteral("NumRif = 3 and ContoCli = '000003' and TotMerce = 940 and "
                                      "TotImpon = 940 and TotIva = 206.8 and TotDocum = 1152.8 "
                                      "and TotSpese = 0 and ImponRitAcc = 760")),
              1);
    // Quote 2's table was delivered already: only its chairs, 6 less the 2 delivered.
    QStringList righe;
    GestRecordset rs;
    const QString k = rs.ApriRs(db.Conn(), db.Nome(), QString(),
                                QStringLiteral("select * from FatDett order by NumRif, RigDet"),
                                false, kRsSoloLettura);
    for (; !rs.Eof(k); rs.MuoviSucc(k)) {
        QStringList r;
        for (const char16_t* c : {u"NumRif", u"RigDet", u"RigLiv", u"Articolo", u"Qta", u"UM"}) {
            r << rs.LeggiCampo(k, QStringView(c)).testo();
        }
        righe << r.join(u'|');
    }
    EXPECT_EQ(righe,
              (QStringList{"1|1|1|SEDIA01|12|NR", "1|2|2|SEDIA01|4|NR", "2|1|1|MAGLIA01|10|NR",
                           "3|1|1|TAVOLO01|2|NR", "3|2|2|SEDIA01|4|NR"}));
    EXPECT_EQ(db.Conta(QStringLiteral("DocDaElab")), 0);
    EXPECT_EQ(db.Conta(QStringLiteral("LockGest")), 0);
}

TEST_F(OkDemo, ChiudereLaFinestraDeiCambiAnnullaLaCorsa) {
    f->OptTipoEva[0]->setChecked(true);
    QuandoCambi([](FrmInpCambi& form) { form.close(); });
    f->comOk->click();
    EXPECT_EQ(righeCambi.size(), 1);
    EXPECT_EQ(Stato(1), u"");
    EXPECT_EQ(Stato(3), u"");
    EXPECT_EQ(db.Conta(QStringLiteral("DocFinto")), 0);
    EXPECT_EQ(db.Conta(QStringLiteral("LockGest")), 0);
    EXPECT_TRUE(finti.testata->chiamate.isEmpty());
    EXPECT_EQ(box->Testi(), QStringList{});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A manual run goes to the selection form with an engine of its own holding the form engine's
// fields, made at each start, and the form's key; no rate is asked.
class SelezioneRegistrata : public SelezioneManuale {
public:
    std::vector<std::shared_ptr<scEvaPrev>> motori;
    QStringList chiavi;
    void EvasioneManuale() override {
        motori.push_back(ogEvaPre);
        chiavi << osKeySec;
    }
};

TEST_F(OkDemo, IlManualeVaAllaSelezioneConUnMotoreSuo) {
    ASSERT_TRUE(f->OptTipoEva[1]->isChecked());
    auto sel = std::make_shared<SelezioneRegistrata>();
    f->Avvio().selezione = [sel] { return sel; };
    f->comOk->click();
    f->comOk->click();
    ASSERT_NE(f->Avvio().Motore(), nullptr);
    const std::shared_ptr<scEvaPrev> motore = f->Avvio().Motore();
    ASSERT_EQ(sel->motori.size(), 2u);
    EXPECT_NE(sel->motori[0], motore);
    EXPECT_NE(sel->motori[1], motore);
    EXPECT_NE(sel->motori[0], sel->motori[1]);
    EXPECT_EQ(sel->chiavi, (QStringList{"EvPr", "EvPr"}));
    for (const auto& e : {motore, sel->motori[0], sel->motori[1]}) {
        EXPECT_TRUE(e->obEvasManule);
        EXPECT_EQ(e->osTipoDocEva, u"FAT");
    }
    EXPECT_EQ(box->Testi(), QStringList{});
    EXPECT_EQ(Stato(1), u"");
}

// Until the manual selection is plugged in, a manual run says the operation is missing.
TEST_F(OkDemo, SenzaSelezioneManualeLoDice) {
    f->Avvio().selezione = [] { return std::shared_ptr<SelezioneManuale>(); };
    f->comOk->click();
    ASSERT_EQ(box->Testi().size(), 1);
    EXPECT_TRUE(
        box->Testi().at(0).startsWith(u"Errore(438): Operazione non disponibile: EvasioneManuale"))
        << box->Testi().at(0).toStdString();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(f->isEnabled());
}

// A refused "&Ok" tells why and leaves the form as it was, but for "al:".
TEST_F(OkDemo, UnRifiutoLasciaIlFormComEra) {
    f->txt(kCampoDataEva)->setText(QStringLiteral("30/06/2026"));
    f->txt(kCampoNumDocDa)->setText(QStringLiteral("10"));
    f->txt(kCampoNumDocA)->setText(QStringLiteral("9"));
    f->comOk->click();
    EXPECT_EQ(box->Testi(),
              QStringList{"Si prega di inserire i numeri documento in ordine crescente"});
    EXPECT_EQ(f->txt(kCampoDataRifA)->text(), u"30/06/2026");
    EXPECT_EQ(f->txt(kCampoNumDocDa)->text(), u"10");
}

}  // namespace
