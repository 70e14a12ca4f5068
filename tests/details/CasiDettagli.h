// The detail evasion of one quote into an invoice, on a small company built in the test. Run
// once per engine: SQLite in Dettagli_test.cpp, PostgreSQL in Dettagli_pg_test.cpp.
#pragma once

#include "ProvaDettagli.h"
#include "run/AmbienteRun.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Rows numbered on after the invoice's own (38 and 40, each its own maximum, this year's
// only), copied with the quantities worked out by hand; the row outside the delivery range is
// neither marked nor copied.
TEST_P(DettagliTest, RigheCopiateDopoQuelleDellaFattura) {
    e.ovDataConsDa = Data::daGma(2026, 4, 1);
    e.ovDataConsA = Data::daGma(2026, 6, 30);
    SuPreventivoEDocumento(30, 5);
    d.EvadoPreDett(e, esci, create, false);

    EXPECT_FALSE(esci);
    EXPECT_EQ(e.osErrori, u"");
    EXPECT_EQ(create, 3);
    // Sedia: 10 - 4 = 6 now, 6 / 4 a pack = 1.5 -> 2 packages. The description has neither
    // quantity nor price. Ghiaia: all 7 in KG with its factor; 2 packages x 7 / 7.
    EXPECT_EQ(RigheFattura(5, 38), (QStringList{"39|41|A|ART1|Sedia|NR|6|1|2|12,5|10|10+5|S|3|0",
                                                "40|42|D|-|Consegna al piano|-|-|0|0|-|-|-|-|-|0",
                                                "41|43|A|SFUSO|Ghiaia|KG|7|2,5|2|3,2|-|-|N|1|0"}));
    // Every copied row is finished; the one outside the range was never taken.
    EXPECT_EQ(Segni(30), (QStringList{"1|0", "2|0", "3|0", "4|-"}));
    EXPECT_EQ(AccessoEvaPrev::Stato(e).msPasso, u"Evasione dettagli: Chiusura recordset");
    // The other year's invoice is untouched.
    EXPECT_EQ(db->Conta("FatDett", "Anno = 2025"), 1);
}

// Manual run: the user's quantity even past the residual, a closed description copied, a
// closed row with nothing to deliver ("s") left out, another user's line ignored.
TEST_P(DettagliTest, SceltaManuale) {
    e.obEvasManule = true;
    db->Inserisci("PreVenEvaDett", R"(
        Utente | Anno | NumRif | RigDet | RigLiv | Livello1 | Livello2 | QtaDaEva | ASaldo
        mario  | 2026 | 30     | 1      | 1      | " "      | " "      | 8        | N
        mario  | 2026 | 30     | 2      | 2      | " "      | " "      | 0        | S
        mario  | 2026 | 30     | 3      | 3      | " "      | " "      | 0        | s
        luigi  | 2026 | 30     | 4      | 4      | " "      | " "      | 1        | N)");
    SuPreventivoEDocumento(30, 6);
    d.EvadoPreDett(e, esci, create, false);

    EXPECT_FALSE(esci);
    EXPECT_EQ(create, 2);
    // 8 of a residual of 6: 8 / 4 a pack = 2 packages.
    EXPECT_EQ(RigheFattura(6), (QStringList{"1|1|A|ART1|Sedia|NR|8|1|2|12,5|10|10+5|S|3|0",
                                            "2|2|D|-|Consegna al piano|-|-|0|0|-|-|-|-|-|0"}));
}

// Levels managed: a row's level records make one target row, of the levels' residuals 4 + 4
// + 0 (XL was delivered before); the next row gets its own.
TEST_P(DettagliTest, LivelliDiUnaRigaUnaSolaRiga) {
    AccessoEvaPrev::ImpostaGesTaglie(e, QStringLiteral("S"));
    // The header carries the rate of the quote's currency (USD).
    db->Esegui("update FatTest set Cambio = 1.08 where NumRif = 6");
    SuPreventivoEDocumento(3, 6);
    d.EvadoPreDett(e, esci, create, false);

    EXPECT_FALSE(esci);
    EXPECT_EQ(e.osErrori, u"");
    EXPECT_EQ(create, 2);
    EXPECT_EQ(Righe("select RigDet, Articolo, Qta from FatDett where NumRif = 6 order by RigDet",
                    {"RigDet", "Articolo", "Qta"}),
              (QStringList{"1|MAGLIA|8", "2|ART1|2"}));
}

// Where the long description is printed, with "StDesLunDaDoc" set: the placement of the run's
// document type (osDoveDesLunga) when the run names one; when it does not, that of the type
// the quote's own type converts into (PRE -> FAT). A placement above 2 leaves each row its own
// (3, 1 and none); without the setting every row keeps its own.
TEST_P(DettagliTest, DoveStampoDesLungaDallaCorsaODalPreventivo) {
    struct Caso {
        const char* nome;
        bool daDoc;
        const char* tipoDoc;  // the run's document type
        const char* dove;     // its placement
        int doveFat;          // FAT's placement
        QStringList attese;   // the goods rows', by RigDet
    };
    const Caso casi[] = {
        {"DallaCorsa", true, "FAT", "2", 3, {"2", "2", "2"}},
        {"DalTipoDelPreventivo", true, "", "2", 1, {"1", "1", "1"}},
        {"TipoDelPreventivoOltre2", true, "", "2", 3, {"3", "1", "-"}},
        {"DallaRiga", false, "FAT", "2", 1, {"3", "1", "-"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        db->Esegui("delete from FatDett where Anno = 2026 and NumRif = 6");
        db->Esegui(
            "update PreVenDett set FlagStato = NULL, StatoRiga = NULL where Anno = 2026 and "
            "NumRif = 30");
        db->Esegui(QStringLiteral("update FattDocumenti set DoveStampoDesLung = %1 where "
                                  "FattDocumento = 'FAT'")
                       .arg(c.doveFat));
        AccessoEvaPrev::Stato(e).mbStDesLunDaDoc = c.daDoc;
        e.osTipoDocEva = QString::fromLatin1(c.tipoDoc);
        e.osDoveDesLunga = QString::fromLatin1(c.dove);
        SuPreventivoEDocumento(30, 6);
        d.EvadoPreDett(e, esci, create, false);
        ASSERT_FALSE(esci) << e.osErrori.toStdString();
        EXPECT_EQ(Righe("select DoveStampoDesLung from FatDett where NumRif = 6 and TipoRiga = 'A' "
                        "order by RigDet",
                        {"DoveStampoDesLung"}),
                  c.attese);
    }
}

// A quote with nothing left: no row, no error, nothing written.
TEST_P(DettagliTest, NessunaRigaDaEvadere) {
    SuPreventivoEDocumento(10, 6);
    d.EvadoPreDett(e, esci, create, false);
    EXPECT_FALSE(esci);
    EXPECT_EQ(create, 0);
    EXPECT_EQ(db->Conta("FatDett", "NumRif = 6"), 0);
    EXPECT_EQ(e.oiNumErrori, 0);
}

// A whole run with the real rows: the third row of quote 1 cannot be read (packages past the
// 16-bit range). That quote is as it was before the run, with one log line quoting the step,
// and the run goes on with quotes 2 and 3.
class RigaGuastaTest : public ProvaRun {};

TEST_P(RigaGuastaTest, PreventivoAnnullatoELaCorsaProsegue) {
    a->db.Esegui(QStringLiteral(
        "update PreVenDett set Colli = 40000 where Anno = 2026 and NumRif = 1 and RigLiv = 3"));
    a->finti.testata->tabella = QStringLiteral("FatTest");
    // The rate of quote 3's USD, as the header phase copies it.
    a->finti.testata->campi[QStringLiteral("Cambio")] = 1.08;
    ServiziEvasione s = a->finti.Servizi();
    s.dettagli = std::make_shared<DettagliEvasione>();
    a->e.ImpostaServizi(s);
    const QStringList prima = a->Preventivo(1);

    a->e.LanciaEvasionePrev();

    EXPECT_EQ(a->Preventivo(1), prima);
    EXPECT_EQ(a->e.oiNumErrori, 1);
    EXPECT_TRUE(a->e.osErrori.contains(u"Ricerca ultimo RigDet e RigLiv"))
        << a->e.osErrori.toStdString();
    EXPECT_TRUE(a->e.osErrori.startsWith(u"Errore n°6 ")) << a->e.osErrori.toStdString();
    EXPECT_EQ(a->Stato(2), u"E");
    EXPECT_EQ(a->Stato(3), u"E");
    // Quote 2: 6 - 2 and 1; quote 3: 10 and 2. Nothing of quote 1.
    EXPECT_EQ(
        a->Righe("select Articolo, Qta from FatDett order by NumRif, RigDet", {"Articolo", "Qta"}),
        (QStringList{"ART1|4", "ART1|1", "MAGLIA|10", "ART1|2"}));
}

}  // namespace
