// The descriptive rows that open a quote's block: which are written under the customer's and
// the company's settings, their exact texts and fields, the free header texts. Run once per
// engine: SQLite in RigheRiferimento_test.cpp, PostgreSQL in RigheRiferimento_pg_test.cpp.
#pragma once

#include "ProvaDettagli.h"

#include <gtest/gtest.h>

namespace {

class RiferimentoTest : public DettagliTest {
protected:
    // Evades quote 2026/30 into document n of the current kind; the descriptive rows written
    // before the quote's own rows, with the columns named.
    QStringList Descrittive(int documento, const QStringList& colonne) {
        DettagliEvasione d;
        esci = false;
        SuPreventivoEDocumento(30, documento);
        d.EvadoPreDett(e, esci, create, false);
        EXPECT_FALSE(esci) << e.osErrori.toStdString();
        const StatoEvaPrev& s = AccessoEvaPrev::Stato(e);
        return Righe(QStringLiteral("select * from %1 where Anno = 2026 and NumRif = %2 and "
                                    "TipoRiga = 'D' and NotaSopra is not null order by RigDet")
                         .arg(s.msTabDett)
                         .arg(documento),
                     colonne);
    }
    void Cliente(const char* stRifOrd, const char* stRifCli) {
        db->Esegui(QStringLiteral("update PianoConti set StRifOrd = '%1', StRifCli = '%2' where "
                                  "Conto = '000001'")
                       .arg(QLatin1String(stRifOrd), QLatin1String(stRifCli)));
    }
    void Parametro(const char* nome, const char* valore) {
        host.parametri.insert(QString::fromUtf8(nome), QString::fromUtf8(valore));
    }
};

// Settings of the customer (and of the company where the customer says "T") x the customer's
// reference filled or not x the quote printed or not, with the texts written.
TEST_P(RiferimentoTest, RigheDiRiferimentoPerImpostazione) {
    struct Caso {
        const char* nome;
        const char* stRifOrd;
        const char* stRifCli;
        const char* parRifOrd;  // "Fat.StRifOrd"
        const char* parRifCli;  // "Fat.StRifCli"
        const char* rifCli;
        const char* riepDoc;
        const char* preDoc;
        int numDoc;
        QStringList testi;
    };
    const Caso casi[] = {
        {"Entrambe",
         "S",
         "S",
         "",
         "",
         "Ord. 77",
         "Off",
         "a",
         130,
         {"Off N. A/130 DEL 02/03/2026", "Ord. 77"}},
        {"SenzaRiferimentoCliente",
         "P",
         "S",
         "",
         "",
         "",
         "Off",
         "",
         130,
         {"Off N. 130 DEL 02/03/2026"}},
        // The customer's row comes only with the quote's.
        {"NessunaSenzaQuellaDelPreventivo", "N", "S", "", "", "Ord. 77", "Off", "", 130, {}},
        {"ClienteNo", "S", "N", "", "", "Ord. 77", "Off", "", 130, {"Off N. 130 DEL 02/03/2026"}},
        {"DallAzienda",
         "T",
         "T",
         "P",
         "S",
         "Ord. 77",
         "Off",
         "",
         130,
         {"Off N. 130 DEL 02/03/2026", "Ord. 77"}},
        {"AziendaNo", "t", "S", "N", "S", "Ord. 77", "Off", "", 130, {}},
        // Not printed yet: the reference number and date; a blank label is "Prev".
        {"NonStampato", "S", "S", "", "", "", " ", "", 0, {"Prev RIF. N. 30 DEL 01/03/2026"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        db->Esegui("delete from FatDett where NumRif = 6");
        // Each case delivers the quote's rows again.
        db->Esegui(
            "update PreVenDett set QtaEvasa = 0, StatoRiga = NULL, FlagStato = NULL "
            "where Anno = 2026 and NumRif = 30");
        db->Esegui(
            "update PreVenDett set QtaEvasa = 4 where Anno = 2026 and NumRif = 30 and "
            "RigLiv = 1");
        Cliente(c.stRifOrd, c.stRifCli);
        Parametro("Fat.StRifOrd", c.parRifOrd);
        Parametro("Fat.StRifCli", c.parRifCli);
        db->Esegui(QStringLiteral("update FattDocumenti set RiepDoc = '%1' where FattDocumento = "
                                  "'PRE'")
                       .arg(QLatin1String(c.riepDoc)));
        db->Esegui(
            QStringLiteral("update PreVenTest set RifCli = '%1', PreDoc = '%2', NumDoc = %3, "
                           "DataRif = '2026-03-01' where Anno = 2026 and NumRif = 30")
                .arg(QLatin1String(c.rifCli), QLatin1String(c.preDoc))
                .arg(c.numDoc));
        EXPECT_EQ(Descrittive(6, {"NotaSopra"}), c.testi);
        // They count among the rows created, before the quote's four.
        EXPECT_EQ(create, c.testi.size() + 4);
    }
}

// The fields of the rows, after the invoice's own rows (38 and 40): the formats and print
// flags the settings give, the invoice-only fields, the "N" flags of the quote's row only;
// the quote's rows follow them.
TEST_P(RiferimentoTest, CampiENumeriDopoLeRigheDellaFattura) {
    Cliente("S", "S");
    db->Esegui("update PreVenTest set RifCli = 'Ord. 77' where NumRif = 30");
    Parametro("Fat.FormatoRigaRifDdt", "RIFD");
    Parametro("Fat.FormatoRigaRifCli", "RIFC");
    Parametro("Personal.EvasionePre.§StRigaRifOrd", "S");
    Parametro("Personal.EvasionePrev.§PreXmlGen", "XG");
    const QStringList colonne = {"RigDet",        "RigLiv",     "FormatoRiga", "NotaSopraStamp",
                                 "Riepilogativa", "DescPers1",  "FlScontoPag", "Promozione",
                                 "Omaggio",       "SoggRitAcc", "Qta",         "ValUnitario"};
    EXPECT_EQ(Descrittive(5, colonne),
              (QStringList{"39|41|RIFD|S|N|XG|N|N|N|N|-|-", "40|42|RIFC|A|N|XG|-|-|-|-|-|-"}));
    EXPECT_EQ(
        Righe("select RigDet, RigLiv, Articolo from FatDett where Anno = 2026 and NumRif = 5 and "
              "RigDet > 40 order by RigDet",
              {"RigDet", "RigLiv", "Articolo"}),
        (QStringList{"41|43|ART1", "42|44|-", "43|45|SFUSO", "44|46|ART1"}));

    // A delivery note has neither the summary flag nor the custom description.
    Famiglia("B", "Ddt");
    EXPECT_EQ(Descrittive(7, {"RigDet", "FormatoRiga", "NotaSopra"}),
              (QStringList{"1|RIFD|N N. 130 DEL 02/03/2026", "2|RIFC|Ord. 77"}));
    EXPECT_EQ(db->Conta("DdtDett", "NotaSopra is not null and DescPers1 is not null"), 0);
}

// The free header texts: those with a label and "S" to carry, one row each, or joined into
// one row (beginning with a blank) with "U"; none with "N". Numbered after the document's
// rows even without reference rows.
TEST_P(RiferimentoTest, TestiLiberiDellaTestata) {
    Cliente("N", "S");
    db->Esegui(
        "update PreVenTest set LiberoTest1 = 'rosso', LiberoTest2 = 'x', LiberoTest3 = "
        "'2x3', LiberoTest4 = 'fragile' where NumRif = 30");
    StatoEvaPrev& s = AccessoEvaPrev::Stato(e);
    s.masDescLibTest = {QStringLiteral("Colore"), QStringLiteral(" "), QStringLiteral("Misure"),
                        QStringLiteral("Note")};
    s.masRigaDaEva = {QStringLiteral("S"), QStringLiteral("S"), QStringLiteral("s"),
                      QStringLiteral("N")};
    Parametro("Fat.FormatoRigaLiberi", "LIB");

    s.msComeEva = QStringLiteral("S");
    EXPECT_EQ(Descrittive(5, {"RigDet", "RigLiv", "FormatoRiga", "NotaSopra"}),
              (QStringList{"39|41|LIB|Colore: rosso", "40|42|LIB|Misure: 2x3"}));

    db->Esegui("delete from FatDett where NumRif = 6");
    s.msComeEva = QStringLiteral("u");
    EXPECT_EQ(Descrittive(6, {"NotaSopra"}), QStringList{" Colore: rosso Misure: 2x3"});

    db->Esegui("delete from FatDett where NumRif = 6");
    s.msComeEva = QStringLiteral("N");
    EXPECT_EQ(Descrittive(6, {"NotaSopra"}), QStringList{});

    // Joined, with nothing to carry: no row.
    db->Esegui("delete from FatDett where NumRif = 6");
    s.msComeEva = QStringLiteral("U");
    s.masRigaDaEva = {QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"),
                      QStringLiteral("N")};
    EXPECT_EQ(Descrittive(6, {"NotaSopra"}), QStringList{});
}

}  // namespace
