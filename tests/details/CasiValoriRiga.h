// The second half of a target row and the closing of a quote row, on the detail evasion's
// fixture (ProvaDettagli.h): values and twins worked by hand (euro 2 decimals, lire 0 at
// 1936,27), the fields by target kind, RAEE links, the quote rows' delivered quantities and
// states, and the committed stock of sales orders. SQLite in ValoriRiga_test.cpp, PostgreSQL
// in ValoriRiga_pg_test.cpp.
#pragma once

#include "ProvaDettagli.h"
#include "company/ContestoAzienda.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class ValoriRigaTest : public DettagliTest {
protected:
    void SetUp() override {
        DettagliTest::SetUp();
        if (Finita()) {
            return;
        }
        ValuteEImpegni();
        ctx.az.gbArrUnitIntermedio = false;
        // Row 3 (7 of 7, delivered whole) carries values that do not agree with each other.
        db->Esegui(
            "update PreVenDett set ValTotale = 22.4, ValLire = 99999, ValEuro = 22.41 "
            "where NumRif = 30 and RigLiv = 3");
        db->Esegui(
            "update PreVenTest set MagazzProv = 'M1', PrezziIvati = 'N', "
            "Contratto = 'C-77' where NumRif = 30");
    }
    // Rows 1-3 of quote 30 (row 4 is delivered later).
    void SoloRighe1a3() {
        e.ovDataConsDa = Data::daGma(2026, 4, 1);
        e.ovDataConsA = Data::daGma(2026, 6, 30);
    }
    void Evadi(int numRif, int documento) {
        SuPreventivoEDocumento(numRif, documento);
        d.EvadoPreDett(e, esci, create, false);
        EXPECT_FALSE(esci) << e.osErrori.toStdString();
    }
    // Columns of the target rows of the current family's document n made from quote rows.
    QStringList Campi(int documento, const QStringList& colonne) {
        return Righe(QStringLiteral("select * from %1 where Anno = 2026 and NumRif = %2 and "
                                    "TipoRiga = 'A' order by RigDet")
                         .arg(AccessoEvaPrev::Stato(e).msTabDett)
                         .arg(documento),
                     colonne);
    }
    QStringList Quote(int numRif) {
        return Righe(QStringLiteral("select * from PreVenDett where Anno = 2026 and NumRif = %1 "
                                    "order by RigLiv")
                         .arg(numRif),
                     {"RigLiv", "QtaEvasa", "StatoRiga", "FlagStato"});
    }
    QStringList Impegni() {
        return Righe("select * from ArticoliProg order by Articolo, Anno",
                     {"Anno", "Magazzino", "Articolo", "QtaImpCli", "ValImpCli", "ValImpCliLire"});
    }
};

// Row 1, 6 of 10 now: 12.50 less 10+5 (14.5%) = 10.6875 x 6 = 64.125 -> 64.13; euro quote:
// ValEuro the value itself, ValLire 64.13 x 1936.27 = 124172.9951 -> 124173. Row 3 whole at
// the quote's own rate: its three values as stored, even though they disagree.
TEST_P(ValoriRigaTest, ValoriEGemelli) {
    SoloRighe1a3();
    Evadi(30, 6);
    EXPECT_EQ(Campi(6, {"Articolo", "Qta", "ValTotale", "ValEuro", "ValLire"}),
              (QStringList{"ART1|6|64,13|64,13|124173", "SFUSO|7|22,4|22,41|99999"}));
    EXPECT_EQ(e.oiNumErrori, 0);
}

// A foreign currency whose rate the run changed: the header's 1.25 instead of the quote's
// 1.08. Row 3 keeps its value, twins converted: 22.40 / 1.25 = 17.92, lire 17.92 x 1936.27 =
// 34697.9584 -> 34698. Row 1: 64.13 / 1.25 = 51.304 -> 51.30; lire from 51.304: 99338.396
// -> 99338.
TEST_P(ValoriRigaTest, CambioDellaTestata) {
    db->Esegui("update PreVenTest set Moneta = 'USD', Cambio = 1.08 where NumRif = 30");
    db->Esegui("update FatTest set Cambio = 1.25 where NumRif = 6");
    SoloRighe1a3();
    Evadi(30, 6);
    EXPECT_EQ(Campi(6, {"Articolo", "ValTotale", "ValEuro", "ValLire"}),
              (QStringList{"ART1|64,13|51,3|99338", "SFUSO|22,4|17,92|34698"}));
}

// An invalid chain is no failure: the row goes on at 12.50 x 6 = 75.00, and the run log
// names the quote and the row.
TEST_P(ValoriRigaTest, ScontoNonValidoNelRegistro) {
    db->Esegui("update PreVenDett set ScontoTot = '10++5' where NumRif = 30 and RigLiv = 1");
    SoloRighe1a3();
    Evadi(30, 6);
    EXPECT_EQ(Campi(6, {"Articolo", "ValTotale"}), (QStringList{"ART1|75", "SFUSO|22,4"}));
    EXPECT_EQ(e.oiNumErrori, 1);
    EXPECT_TRUE(e.osErrori.contains(u"\"10++5\" non valido nella riga 1 del preventivo 30/2026"))
        << e.osErrori.toStdString();
}

// Fields by target kind: provenance for orders only, the contract for invoices and delivery
// notes, "Riepilogativa" for invoices; the copies and the notes' print flags for all; the
// placeholder date 01/01/100 stored empty.
TEST_P(ValoriRigaTest, CampiPerTipoDocumento) {
    db->Esegui(
        "update PreVenDett set Iva = '22', GruppoVen = '40', MastroVen = '01', "
        "ContoVen = '000003', PercProvv1 = 2.5, DescPers3 = 'tre', NotaSopra = 'sopra', "
        "NotaSopraStamp = 'e', NotaSottoStamp = 'A', CentroDiCosto = 'CC1', "
        "DataCompDa = '0100-01-01', DataCompA = '2026-12-31' "
        "where NumRif = 30 and RigLiv = 1");
    db->Esegui(
        "update PreVenDett set NotaSopraStamp = 'X', DescPers1 = 'suo' "
        "where NumRif = 30 and RigLiv = 2");
    const QStringList colonne{
        "Iva",         "GruppoVen",      "ContoVen",          "PercProvv1",    "DescPers3",
        "NotaSopra",   "NotaSopraStamp", "NotaSottoStamp",    "CentroDiCosto", "DataCompDa",
        "DataCompA",   "TipoProv",       "FattDocumentoProv", "AnnoRifProv",   "NumRifProv",
        "RigaRifProv", "Contratto",      "Riepilogativa"};
    struct Caso {
        const char *tipo, *prefisso;
        int documento;
        const char* notaAttiva;
        const char *riga1, *descrittiva;
    };
    const Caso casi[] = {
        {"F", "Fat", 6, "", "22|40|000003|2,5|tre|sopra|A|N|CC1|-|31/12/2026|-|-|-|-|-|C-77|N",
         "SSN"},
        {"B", "Ddt", 7, "S", "22|40|000003|2,5|tre|sopra|S|N|CC1|-|31/12/2026|-|-|-|-|-|C-77|-",
         "suo"},
        {"O", "OrdVen", 8, "",
         "22|40|000003|2,5|tre|sopra|A|N|CC1|-|31/12/2026|P|PRE|2026|30|1|-|-", "suo"},
    };
    SoloRighe1a3();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.tipo);
        Famiglia(c.tipo, c.prefisso);
        host.parametri.insert("Personal.EvasionePrev.§NotaSoSotAttEEva",
                              QString::fromLatin1(c.notaAttiva));
        db->Esegui(
            "update PreVenDett set QtaEvasa = 4, StatoRiga = NULL, FlagStato = NULL "
            "where NumRif = 30 and RigLiv = 1");
        Evadi(30, c.documento);
        const QString tab = AccessoEvaPrev::Stato(e).msTabDett;
        EXPECT_EQ(Righe(QStringLiteral("select * from %1 where NumRif = %2 and Articolo = 'ART1'")
                            .arg(tab)
                            .arg(c.documento),
                        colonne),
                  QStringList{QString::fromUtf8(c.riga1)});
        // The descriptive row of an invoice carries "PreXmlGen"; elsewhere its own text. Its
        // print flag "X" is not copied.
        EXPECT_EQ(Righe(QStringLiteral("select * from %1 where NumRif = %2 and Descrizione = "
                                       "'Consegna al piano'")
                            .arg(tab)
                            .arg(c.documento),
                        {"DescPers1", "NotaSopraStamp"}),
                  QStringList{QString::fromLatin1(c.descrittiva) + QStringLiteral("|-")});
    }
}

// RAEE links, quote 31 (target RigLiv by description):
//   a1 waits for r2, which comes next: a1 is updated to r2's row;
//   a3 comes after r2: linked at once;  a4 names row 9, never evaded: keeps -9;
//   r6 is printed before a5 (RigDet 5 and 6): a5 is linked at once.
TEST_P(ValoriRigaTest, CollegamentiRaee) {
    db->Inserisci("PreVenTest", R"(
        Anno | NumRif | FattDocumento | NumDoc | DataDoc    | DataRif    | GruppoCli | MastroCli | ContoCli | Moneta | Cambio | Pagamento | RagOrd
        2026 | 31     | PRE           | 131    | 2026-03-02 | 2026-03-02 | 01        | 01        | 000001   | Euro   | 1      | RD        | S)");
    db->Inserisci("PreVenDett", R"(
        Anno | NumRif | RigLiv | RigDet | TipoRiga | Articolo | Descrizione | Qta | QtaEvasa | FatCon | RigLivRAEE
        2026 | 31     | 1      | 1      | A        | ART1     | a1          | 1   | 0        | 1      | 2
        2026 | 31     | 2      | 2      | A        | ART2     | r2          | 1   | 0        | 1      | 0
        2026 | 31     | 3      | 3      | A        | ART1     | a3          | 1   | 0        | 1      | 2
        2026 | 31     | 4      | 4      | A        | ART1     | a4          | 1   | 0        | 1      | 9
        2026 | 31     | 5      | 6      | A        | ART1     | a5          | 1   | 0        | 1      | 6
        2026 | 31     | 6      | 5      | A        | ART2     | r6          | 1   | 0        | 1      | 0)");
    Evadi(31, 6);
    const auto rigLiv = [&](const char* descrizione) {
        return db
            ->Valore(QStringLiteral("select RigLiv from FatDett where NumRif = 6 and "
                                    "Descrizione = '%1'")
                         .arg(QLatin1String(descrizione)))
            .intero();
    };
    const auto raee = [&](const char* descrizione) {
        return db
            ->Valore(QStringLiteral("select RigLivRAEE from FatDett where NumRif = 6 and "
                                    "Descrizione = '%1'")
                         .arg(QLatin1String(descrizione)))
            .intero();
    };
    ASSERT_GT(rigLiv("r2"), 0);
    EXPECT_EQ(raee("a1"), rigLiv("r2"));
    EXPECT_EQ(raee("a3"), rigLiv("r2"));
    EXPECT_EQ(raee("a4"), -9);
    EXPECT_EQ(raee("a5"), rigLiv("r6"));
    EXPECT_EQ(raee("r2"), 0);
    EXPECT_EQ(raee("r6"), 0);
}

// What the quote rows delivered, manual run into an invoice: 4 + 6 reaches Qta 10 ("E");
// 3 of 7 ("P"); row 4 closed at balance with nothing delivered ("E", no target row); the
// description is not booked. Every row is finished ("0"). An invoice commits no stock.
TEST_P(ValoriRigaTest, StatoRighePreventivo) {
    e.obEvasManule = true;
    db->Inserisci("PreVenEvaDett", R"(
        Utente | Anno | NumRif | RigDet | RigLiv | Livello1 | Livello2 | QtaDaEva | ASaldo
        mario  | 2026 | 30     | 1      | 1      | " "      | " "      | 6        | N
        mario  | 2026 | 30     | 2      | 2      | " "      | " "      | 0        | S
        mario  | 2026 | 30     | 3      | 3      | " "      | " "      | 3        | N
        mario  | 2026 | 30     | 4      | 4      | " "      | " "      | 0        | S)");
    Evadi(30, 6);
    EXPECT_EQ(Quote(30), (QStringList{"1|10|E|0", "2|-|-|0", "3|3|P|0", "4|0|E|0"}));
    EXPECT_EQ(create, 3);
    EXPECT_EQ(db->Conta("ArticoliProg"), 0);
}

// An open quote records no delivery (its rows stay as they were) but its rows are finished.
TEST_P(ValoriRigaTest, PreventivoApertoNonRegistra) {
    AccessoEvaPrev::Stato(e).msPrevAperto = QStringLiteral("S");
    SoloRighe1a3();
    Famiglia("O", "OrdVen");
    Evadi(30, 8);
    EXPECT_EQ(Quote(30), (QStringList{"1|4|-|0", "2|-|-|0", "3|0|-|0", "4|0|-|-"}));
    EXPECT_EQ(db->Conta("ArticoliProg"), 0);
}

// A sales order commits ART1 once per row: the year's progressive row is created, the later
// year's updated; SFUSO keeps no stock and is not booked. 6 units of 64.13 / 124173.
TEST_P(ValoriRigaTest, OrdineImpegnaLaMerce) {
    db->Inserisci("ArticoliProg", R"(
        Anno | Magazzino | Articolo | Livello1 | Livello2 | QtaImpCli | ValImpCli | ValImpCliLire
        2027 | M1        | ART1     | ~ç~      | ~ç~      | 2         | 20        | 38725)");
    Famiglia("O", "OrdVen");
    SoloRighe1a3();
    Evadi(30, 8);
    EXPECT_EQ(Impegni(),
              (QStringList{"2026|M1|ART1|6|64,13|124173", "2027|M1|ART1|8|84,13|162898"}));
    EXPECT_EQ(Quote(30), (QStringList{"1|10|E|0", "2|-|-|0", "3|7|E|0", "4|0|-|-"}));
}

// 8 delivered on a residual of 6: the order row holds 8 worth 8 x 10.6875 = 85.50 (lire
// 85.50 x 1936.27 = 165551.085 -> 165551); 6 are committed, with 6/8 of the values: 64.125
// and 124163.25.
TEST_P(ValoriRigaTest, OrdineOltreIlResiduo) {
    e.obEvasManule = true;
    db->Inserisci("PreVenEvaDett", R"(
        Utente | Anno | NumRif | RigDet | RigLiv | Livello1 | Livello2 | QtaDaEva | ASaldo
        mario  | 2026 | 30     | 1      | 1      | " "      | " "      | 8        | N)");
    Famiglia("O", "OrdVen");
    Evadi(30, 8);
    EXPECT_EQ(Campi(8, {"Qta", "ValTotale", "ValLire"}), QStringList{"8|85,5|165551"});
    EXPECT_EQ(Impegni(), QStringList{"2026|M1|ART1|6|64,125|124163,25"});
}

}  // namespace
