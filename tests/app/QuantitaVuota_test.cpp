// A quote whose chairs row reached the company database without a quantity, converted with
// the rest from the parameter form: the program does not bill chairs nobody counted. That quote
// stays as it was and the run log tells which quote and which field; into invoices the other
// quote of the run is invoiced, into retail receipts the run stops there.
#include "app/PostazioneProva.h"
#include "app/ProgrammaPreventivi.h"

#include <QPushButton>
#include <ostream>

namespace {

class QtaVuotaDalProgramma : public ProgrammaPreventivi {
protected:
    // What a run may change of quote n: its state, its rows' delivered quantities, states and
    // marks.
    QStringList StatoPreventivo(int n) {
        return Righe(db,
                     QStringLiteral("select Stato from PreVenTest where Anno = 2026 and NumRif = "
                                    "%1")
                         .arg(n),
                     {"Stato"}) +
               Righe(db,
                     QStringLiteral("select RigLiv, Qta, QtaEvasa, StatoRiga, FlagStato from "
                                    "PreVenDett where Anno = 2026 and NumRif = %1 order by RigLiv")
                         .arg(n),
                     {"RigLiv", "Qta", "QtaEvasa", "StatoRiga", "FlagStato"});
    }
};

// Quote 11's 11 chairs without their quantity, an automatic run of quotes 11 and 12. Bianchi's
// invoice by hand: 12 chairs at 45 = 540 and a table at 380, goods 920, VAT 22 % 202,40, total
// 1.122,40.
TEST_F(QtaVuotaDalProgramma, IlPreventivoRestaComeEraEIlSeguenteEFatturato) {
    db.Esegui("update PreVenDett set Qta = NULL where Anno = 2026 and NumRif = 11 and RigLiv = 1");
    const QStringList prima = StatoPreventivo(11);
    ASSERT_EQ(prima, (QStringList{"-", "1|-|0|-|-", "2|1|0|-|-"}));

    ImpostaCorsa(11, 12, false);
    Form().comOk->click();

    EXPECT_EQ(Riquadri(),
              (QStringList{"MSGBOX|&Ok|Errore n°94 : Preventivo n.rif 11 anno 2026 non evaso: "
                           "quantità mancante (PreVenDett.Qta) nella riga 1 in Evasione "
                           "dettagli: lettura delle righe del preventivo di Evasione Preventivi\\n",
                           "MSGBOX|&Ok|Elaborazione terminata"}));
    EXPECT_EQ(StatoPreventivo(11), prima);
    EXPECT_EQ(Righe(db, "select ContoCli, TotMerce, TotIva, TotDocum from FatTest",
                    {"ContoCli", "TotMerce", "TotIva", "TotDocum"}),
              QStringList{"000002|920|202,4|1122,4"});
    EXPECT_EQ(Righe(db, "select Descrizione, Qta, ValTotale from FatDett order by RigDet",
                    {"Descrizione", "Qta", "ValTotale"}),
              (QStringList{"Sedia prev 12|12|540", "Tavolo prev 12|1|380"}));
    EXPECT_TRUE(ControllaPreventivo(db, 12, 0));
    EXPECT_EQ(db.Conta("LockGest"), 0);
    EXPECT_EQ(db.Conta("DocDaElab"), 0);
}

// Retail receipts, automatic or manual (quote 11 ticked with 5 chairs and its table), with or
// without purchase orders for all the articles: the run stops at quote 11 before anything of
// it is written. Quote 11 stays as it was, marks included, free for the next run; no movement,
// staged row or purchase order of it; quote 12 not reached. Once the chairs' quantity is filled
// in, the next run converts quote 11.
struct CasoCorrispettivo {
    const char* nome;
    bool manuale;
    bool acquisti;
};

void PrintTo(const CasoCorrispettivo& c, std::ostream* os) {
    *os << c.nome;
}

class CorrispettivoSenzaQuantita : public QtaVuotaDalProgramma,
                                   public ::testing::WithParamInterface<CasoCorrispettivo> {
protected:
    // "&Ok" on quotes 11 and 12 into retail receipts; in a manual run quote 11 ticked with 5
    // chairs and its table and its group run.
    void Corsa(const CasoCorrispettivo& c) {
        ImpostaCorsa(11, 12, c.manuale, true);
        if (c.acquisti) {
            Form().OptCreaAcq[1]->setChecked(true);  // all the articles
        }
        Form().comOk->click();
        if (c.manuale) {
            frmPreEvaManu* s = Selezione();
            ASSERT_NE(s, nullptr);
            SpuntaCinque(*s, 11);
            s->ComProsegui->click();
        }
    }
    // What there is of quote 11 in the movements and purchase orders: "movements|staged
    // rows|posted rows|order rows".
    QString Di11() {
        return QStringLiteral("%1|%2|%3|%4")
            .arg(db.Conta("MovMagTes", "FattDocumento = 'PRE' and NumDoc = 11"))
            .arg(db.Conta("MovMagDettApp", "NumRifProv = 11"))
            .arg(db.Conta("MovMagDett", "NumRifProv = 11"))
            .arg(db.Conta("OrdAcqDett", "NumRifProv = 11"));
    }
};

TEST_P(CorrispettivoSenzaQuantita, IlPreventivoRestaComeEraELaCorsaSiFerma) {
    const CasoCorrispettivo& c = GetParam();
    if (c.acquisti) {
        PreparaAcquisti(db);
    }
    db.Esegui("update PreVenDett set Qta = NULL where Anno = 2026 and NumRif = 11 and RigLiv = 1");
    const QStringList prima11 = StatoPreventivo(11);
    const QStringList prima12 = StatoPreventivo(12);

    Corsa(c);

    EXPECT_EQ(Riquadri(),
              QStringList{"MSGBOX|&Ok|Errore n°94 : Preventivo n.rif 11 anno 2026 non evaso: "
                          "quantità mancante (PreVenDett.Qta) nella riga 1 in Evasione dettagli a "
                          "corrispettivo di Evasione Preventivi\\n"});
    EXPECT_EQ(StatoPreventivo(11), prima11);
    EXPECT_EQ(StatoPreventivo(12), prima12);
    EXPECT_EQ(Di11(), "0|0|0|0");
    EXPECT_EQ(db.Conta("OrdAcqTes"), 0);
    EXPECT_EQ(db.Conta("LockGest"), 0);
    EXPECT_EQ(db.Conta("DocDaElab"), 0);

    // The chairs counted, the same run again: quote 11 leaves in a movement of its own, the 11
    // chairs and the table, or what the user typed.
    db.Esegui("update PreVenDett set Qta = 11 where Anno = 2026 and NumRif = 11 and RigLiv = 1");
    Corsa(c);
    EXPECT_EQ(Riquadri().mid(1), QStringList{"MSGBOX|&Ok|Elaborazione terminata"});
    const QStringList scarico = c.manuale ? QStringList{"SEDIA01|5", "TAVOLO01|1"}
                                          : QStringList{"SEDIA01|11", "TAVOLO01|1"};
    EXPECT_EQ(Righe(db,
                    "select Articolo, Qta from MovMagDett where NumRifProv = 11 order by "
                    "RigaRifProv",
                    {"Articolo", "Qta"}),
              scarico);
    const QStringList evaso = c.manuale ? QStringList{"P", "1|11|5|P|0", "2|1|1|E|0"}
                                        : QStringList{"E", "1|11|11|E|0", "2|1|1|E|0"};
    EXPECT_EQ(StatoPreventivo(11), evaso);
    if (c.acquisti) {
        // Bought now, once: every article of the quote, from supplier 000901.
        EXPECT_EQ(Righe(db,
                        "select Articolo, Qta from OrdAcqDett where NumRifProv = 11 order by "
                        "Articolo",
                        {"Articolo", "Qta"}),
                  (QStringList{"SEDIA01|11", "TAVOLO01|1"}));
    }
    EXPECT_EQ(db.Conta("LockGest"), 0);
}

INSTANTIATE_TEST_SUITE_P(Corrispettivi, CorrispettivoSenzaQuantita,
                         ::testing::Values(CasoCorrispettivo{"Automatica", false, false},
                                           CasoCorrispettivo{"Manuale", true, false},
                                           CasoCorrispettivo{"ConAcquisti", false, true}),
                         [](const ::testing::TestParamInfo<CasoCorrispettivo>& info) {
                             return std::string(info.param.nome);
                         });

}  // namespace
