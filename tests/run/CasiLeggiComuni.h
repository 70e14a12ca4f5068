// The run-wide setup: target family, document-type values, host parameters, progress window.
// Run once per engine: SQLite in LeggiComuni_test.cpp, PostgreSQL in LeggiComuni_pg_test.cpp.
#pragma once

#include "AccessoEvaPrev.h"
#include "AmbienteRun.h"
#include "suite/db/Schema.h"

#include <gtest/gtest.h>

namespace {

// Adds a table of evasion document types. Each row gives the type letter, where long descriptions
// are printed, the accompanying-invoice flag, the VAT prefix and the warehouse reason.
class LeggiComuniTest : public ProvaRun {
protected:
    void SetUp() override {
        ProvaRun::SetUp();
        if (Finita()) {
            return;
        }
        // Tipo is lowercase for DDTB and ORDO, and the family test still expects DdtTest and
        // OrdVenTest for them.
        a->db.Inserisci("FattDocumenti", R"(
            FattDocumento | Tipo | DoveStampoDesLung | FattAccomp | PrefRegIva | MagCausale
            DDTB          | b    | 2                 |            |            |
            ORDO          | o    | 1                 |            |            |
            ALT           | X    | 1                 |            |            |
            PRM           | P    | 1                 |            |            | V01
            FATA          | F    | 3                 | S          | B          |)");
        // The warehouse reasons belong to the lookup tables of the company.
        if (!Schema::Incorporato().Tabella(u"MagCausali")) {
            // Creates the table only when the embedded schema does not define it, using the
            // schema's text format for a table.
            a->db.CreaTabelle(
                QStringLiteral("table MagCausali\n    MagCausale text(5)\n    "
                               "CarScar text(1)\n    primary key MagCausale\n"));
        }
        // Reason V01, named by type PRM, with CarScar 'S'.
        a->db.Inserisci("MagCausali", "MagCausale | CarScar\nV01 | S");
    }
    // The flag is passed by reference, but its value after the call is never checked here.
    bool Leggi() {
        bool ripri = false;
        return a->e.LeggiComuniOK(ripri);
    }
    // The run's private state, reached through the AccessoEvaPrev helper.
    StatoEvaPrev& S() { return AccessoEvaPrev::Stato(a->e); }
    // The host stub records every parameter read as "LeggiParametro|" followed by the name.
    bool Chiesto(const QString& parametro) {
        return a->host.chiamate.contains(QStringLiteral("LeggiParametro|") + parametro);
    }
};

// One setup case: the document type, the receipt flag and the sales VAT prefix going in; then the
// expected result, header table and lock type, and the only message shown, or nullptr for none.
struct CasoFamiglia {
    const char* tipoDoc;
    bool corrispettivo;
    const char* regIvaVen;
    bool ok;
    const char* testa;
    const char* lock;
    const char* messaggio;
};

TEST_P(LeggiComuniTest, FamigliaDelDocumentoDiEvasione) {
    // FATA needs a VAT prefix, so it fails when RegIvaVen is empty. ALT, whose type is X, fails
    // unless the evasion goes to receipts; then it succeeds with an empty header table and lock
    // type.
    const CasoFamiglia casi[] = {
        {"FATA", false, "A", true, "FatTest", "F", nullptr},
        {"FATA", false, "", false, "", "", "Manca nella tabella ditta il prefisso iva vendite"},
        {"DDTB", false, "", true, "DdtTest", "D", nullptr},
        {"ORDO", false, "", true, "OrdVenTest", "O", nullptr},
        {"ALT", false, "A", false, "", "",
         "Tipo documento di evasione non di tipo fattura,ddt,ordine"},
        {"ALT", true, "A", true, "", "", nullptr},
    };
    // A lock row of the same user. Because it must survive every case, the count stays at 1.
    a->LockDi(QStringLiteral("mario"), 40);
    a->db.Esegui(QStringLiteral("update LockGest set Gestione = 'P'"));
    for (const CasoFamiglia& c : casi) {
        SCOPED_TRACE(std::string(c.tipoDoc) + (c.corrispettivo ? " corrispettivo" : ""));
        a->box->boxes.clear();
        a->host.parametri[QStringLiteral("Ditta.RegIvaVen")] = QString::fromLatin1(c.regIvaVen);
        a->e.osTipoDocEva = QString::fromLatin1(c.tipoDoc);
        a->e.obEvACorrisp = c.corrispettivo;
        // Closes the window and clears the temporary rows the previous case left, so that each
        // setup starts as a fresh run.
        AccessoEvaPrev::Avanz(a->e).Chiudi();
        a->e.CancellaAppoggioTemp(QStringLiteral("mario"), QStringLiteral("scEvaPrev"));
        EXPECT_EQ(Leggi(), c.ok);
        EXPECT_EQ(a->box->Testi(),
                  c.messaggio ? QStringList{QString::fromUtf8(c.messaggio)} : QStringList{});
        if (c.ok) {
            EXPECT_EQ(S().msTabTesta, QString::fromLatin1(c.testa));
            EXPECT_EQ(S().msTipoLock, QString::fromLatin1(c.lock));
        }
        // The progress window only for a run that starts.
        EXPECT_EQ(AccessoEvaPrev::Avanz(a->e).Visibile(), c.ok);
        // The user's other lock rows are never the setup's to delete.
        EXPECT_EQ(a->db.Conta(QStringLiteral("LockGest")), 1);
    }
}

TEST_P(LeggiComuniTest, ValoriDelTipoEParametri) {
    a->e.osTipoDocEva = QStringLiteral("FATA");
    // Lowercase 's' is expected to come back as 'S'.
    a->host.parametri[QStringLiteral("Mag.GesTaglie")] = QStringLiteral("s");
    a->host.parametri[QStringLiteral("Fat.ComeEva")] = QStringLiteral("S");
    a->host.parametri[QStringLiteral("Fat.DescLibTest2")] = QStringLiteral("Cantiere");
    a->host.parametri[QStringLiteral("Fat.RigaDaEva4")] = QStringLiteral("S");
    // A stale error count and log, which the setup must reset.
    a->e.miNumErrori = 4;
    a->e.msErrori = QStringLiteral("vecchio");
    ASSERT_TRUE(Leggi());
    EXPECT_EQ(a->e.osDocEvaTipo, u"F");
    EXPECT_EQ(a->e.osDoveDesLunga, u"3");
    EXPECT_EQ(S().msFattAccomp, u"S");
    EXPECT_EQ(S().msPrefRegIva, u"B");
    EXPECT_EQ(S().msGesTaglie, u"S");
    // No quote type is set in this test, so no warehouse sign is read.
    EXPECT_EQ(S().msCarScarPre, QString());
    // The arrays are zero-based: parameter Fat.DescLibTest2 lands at index 1, and Fat.RigaDaEva4
    // at index 3.
    EXPECT_EQ(S().masDescLibTest[1], u"Cantiere");
    EXPECT_EQ(S().masRigaDaEva[3], u"S");
    EXPECT_EQ(a->e.miNumErrori, 0);
    EXPECT_EQ(a->e.msErrori, QString());
    // The stored selection, and the progress window ready.
    EXPECT_EQ(a->Selezione(), 28);
    // Trimmed, because only the title's text is checked and not any spacing around it.
    EXPECT_EQ(AccessoEvaPrev::Avanz(a->e).Titolo().trimmed(), u"Evasione Preventivi");
    EXPECT_EQ(AccessoEvaPrev::Avanz(a->e).TestoMessaggio(), u"Evasione Preventivi in corso");
}

TEST_P(LeggiComuniTest, SenzaDescrizioniLibereQuandoComeEvaN) {
    // Lowercase 'n' is enough to skip the free-description and row parameters. An unknown
    // GesTaglie value 'X' reads as 'N'.
    a->host.parametri[QStringLiteral("Fat.ComeEva")] = QStringLiteral("n");
    a->host.parametri[QStringLiteral("Mag.GesTaglie")] = QStringLiteral("X");
    // PRM names reason V01, whose CarScar in MagCausali is 'S'.
    a->e.osFattDocPre = QStringLiteral("PRM");
    ASSERT_TRUE(Leggi());
    // Covers all four names of each kind of parameter.
    for (int i = 1; i <= 4; ++i) {
        EXPECT_FALSE(Chiesto(QStringLiteral("Fat.DescLibTest%1").arg(i)));
        EXPECT_FALSE(Chiesto(QStringLiteral("Fat.RigaDaEva%1").arg(i)));
    }
    EXPECT_EQ(S().msGesTaglie, u"N");
    // The quote type's warehouse reason gives the sign.
    EXPECT_EQ(S().msCarScarPre, u"S");
}

}  // namespace
