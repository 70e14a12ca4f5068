// A quote whose chairs row reached the company database without a quantity, converted with
// the rest from the parameter form: the program does not bill chairs nobody counted. That quote
// stays as it was, the run log tells which quote and which field, and the other quote of the
// run is invoiced.
#include "app/ProgrammaPreventivi.h"

#include <QPushButton>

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

}  // namespace
