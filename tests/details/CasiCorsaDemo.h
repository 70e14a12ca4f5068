// A whole run on the demo company with the program's own header phase, rows and closing (the
// footer a stand-in), the expenses ticked as the manual selection leaves them. Run once per
// engine: SQLite in CorsaDemo_test.cpp, PostgreSQL in CorsaDemo_pg_test.cpp.
#pragma once

#include "common/ProvaDemo.h"
#include "common/TeskAiutoFinto.h"

#include <gtest/gtest.h>

namespace {

// The professional customer's quote 5 with its pension-fund row ticked, as the manual
// selection leaves it, run with the program's own services (its footer included), and what it
// becomes (worked out by hand at CorsaDemoTest.FatturaDelProfessionista).
void FatturaDelProfessionista(DbProva& db, scEvaPrev& e, const BoxRun& box) {
    db.Inserisci("PreVenEvaSpese", R"(
        Utente | Anno | NumRif | Riga | Selez
        mario  | 2026 | 5      | 1    | S)");
    e.olNumRifDa = 5;
    e.olNumRifA = 5;
    e.ImpostaServizi(ServiziProgramma());
    e.LanciaEvasionePrev();

    EXPECT_EQ(e.osErrori, QString());
    EXPECT_EQ(box.Testi(), QStringList{"Elaborazione terminata"});
    const auto righe = [&db](const QString& sql, const QStringList& colonne) {
        GestRecordset rs;
        const QString k = rs.ApriRs(db.Conn(), db.Nome(), QString(), sql, false, kRsSoloLettura);
        QStringList r;
        for (; !rs.Eof(k); rs.MuoviSucc(k)) {
            QStringList c;
            for (const QString& n : colonne) {
                c << rs.LeggiCampo(k, n).testo();
            }
            r << c.join(u'|');
        }
        rs.ChiudiRs(k);
        return r;
    };
    EXPECT_EQ(righe("select * from FatSpese", {"Riga", "Spesa", "CassaPrev", "Percentuale"}),
              QStringList{"1|CPA|S|4"});
    EXPECT_EQ(righe("select * from FatTest",
                    {"NumRif", "ContoCli", "Pagamento", "Bolli", "PercRitAcc", "TotMerce",
                     "TotSpese", "TotImpon", "TotIva", "TotDocum", "ImponRitAcc"}),
              QStringList{"1|000003|RB3|S|20|940|30,4|970,4|213,49|1189,89|760"});
    EXPECT_EQ(righe("select * from FatTestFe", {"NumRif", "FENumeroBollo", "FEImportoBollo"}),
              QStringList{"1|SI|6"});
    EXPECT_EQ(db.Conta("PreVenTest", "NumRif = 5 and Stato = 'E'"), 1);
}

// A retail-receipt run of the demo's quotes: the lookups answer what the demo's tables hold
// (the quote type's return reason VBA, a counter sale), and the company has a counter-sale
// customer.
void PreparaCorrispettivo(TeskAiutoFinto& aiuto, MenuClientFinto& host, scEvaPrev& e) {
    aiuto.Aggiungi(QStringLiteral("FattDocumento"), QStringLiteral("PRE"), QString(),
                   {{QStringLiteral("MagCausale"), QString()},
                    {QStringLiteral("MagCausaleRientro"), QStringLiteral("VBA")}});
    aiuto.Aggiungi(QStringLiteral("MagCausale"), QStringLiteral("VBA"), QString(),
                   {{QStringLiteral("Dest"), QStringLiteral("C")}});
    host.parametri.insert("CauCon.ContoCliCorr", QStringLiteral("999999"));
    e.obEvACorrisp = true;
    e.osTipoDocEva.clear();
}

// What the retail run of quotes 1 and 2 leaves: each a movement of reason VBA, posted at once
// (12 and then the 4 left of 6 chairs out of warehouse 01), each quote closed, no lock left.
void CorrispettiviPostati(DbProva& db) {
    EXPECT_EQ(db.Conta("MovMagTes", "MagCausale = 'VBA'"), 2);
    EXPECT_EQ(db.Conta("MovMagDettApp"), 0);
    EXPECT_EQ(db.Valore(QStringLiteral("select sum(QtaAggMag) from MovMagDett where Articolo "
                                       "= 'SEDIA01'"))
                  .numero(),
              16.0);
    EXPECT_EQ(db.Valore(QStringLiteral("select sum(QtaSCarico) from ArticoliProg where "
                                       "Articolo = 'SEDIA01' and Magazzino = '01'"))
                  .numero(),
              16.0);
    EXPECT_EQ(db.Conta("PreVenTest", "NumRif in (1, 2) and Stato = 'E'"), 2);
    EXPECT_EQ(db.Conta("LockGest"), 0);
}

class CorsaDemoTest : public ProvaDemo {
protected:
    void Prepara() override {
        ProvaDemo::Prepara();
        host.parametri.insert("Ditta.EleRegIvaVen", QStringLiteral("AM"));
        // The demo's quotes 1 and 2, in Euro: no rate to ask.
        e.olNumRifA = 2;
        e.ImpostaServizi(ServiziDemo(finti));
    }
};

// Quotes 1 and 2 of Rossi share one invoice. Mario ticked transport and packing of quote 1 and
// transport of quote 2 (packing of quote 2 left unticked, and ticked by luigi): the transport
// adds up on one row (25 + 15), the packing comes once.
TEST_P(CorsaDemoTest, SpeseSpuntateNellaFattura) {
    db->Inserisci("PreVenEvaSpese", R"(
        Utente | Anno | NumRif | Riga | Selez
        mario  | 2026 | 1      | 1    | S
        mario  | 2026 | 1      | 2    | S
        mario  | 2026 | 2      | 1    | S
        mario  | 2026 | 2      | 2    | N
        luigi  | 2026 | 2      | 2    | S)");
    e.LanciaEvasionePrev();

    EXPECT_EQ(box->Testi(), QStringList{"Elaborazione terminata"});
    EXPECT_EQ(db->Conta("FatTest"), 1);
    GestRecordset rs;
    const QString k = rs.ApriRs(db->Conn(), db->Nome(), QString(),
                                "select * from FatSpese order by Riga", false, kRsSoloLettura);
    QStringList spese;
    for (; !rs.Eof(k); rs.MuoviSucc(k)) {
        spese << rs.LeggiCampo(k, u"Riga").testo() + u'|' + rs.LeggiCampo(k, u"Spesa").testo() +
                     u'|' + rs.LeggiCampo(k, u"Importo").testo();
    }
    EXPECT_EQ(spese, (QStringList{"1|TRA|40", "2|IMB|10"}));
    EXPECT_EQ(db->Conta("FatDett"), 2);
}

// The long description's placement in a whole run with "StDesLunDaDoc" set: the run's
// document type's (FAT, 2) on every goods row of the invoice, not the rows' own (3) nor that of
// the type the quote's type converts into (DDT, 1).
TEST_P(CorsaDemoTest, DescrizioneLungaDalTipoDocumentoDellaCorsa) {
    host.parametri.insert(QStringLiteral("Personal.EvasionePrev.§StDesLunDaDoc"),
                          QStringLiteral("S"));
    db->Esegui("update FattDocumenti set DoveStampoDesLung = 2 where FattDocumento = 'FAT'");
    db->Esegui("update FattDocumenti set DoveStampoDesLung = 1 where FattDocumento = 'DDT'");
    db->Esegui("update FattDocumenti set FattDocEvasione = 'DDT' where FattDocumento = 'PRE'");
    db->Esegui("update PreVenDett set DoveStampoDesLung = 3");
    e.LanciaEvasionePrev();

    EXPECT_EQ(box->Testi(), QStringList{"Elaborazione terminata"});
    EXPECT_EQ(db->Conta("FatDett", "TipoRiga = 'A'"), 2);
    EXPECT_EQ(db->Righe("select distinct DoveStampoDesLung from FatDett where TipoRiga = 'A'",
                        {"DoveStampoDesLung"}),
              QStringList{"2"});
}

// The professional customer's quote 5 with its pension-fund row ticked, as the manual
// selection leaves it, closed by the program's own footer. By hand: 2 tables at 380 = 760,
// subject to withholding, and 4 chairs at 45 = 180, not subject: goods 940. Withholding base
// 760 (tax 20 % = 152, not part of the total). The row stays a pension row: 4 % of the base
// 760 = 30,40, an expense at 22 % (as an ordinary 4 % expense it would be 4 % of 940 = 37,60).
// Taxable 970,40, VAT 213,488 -> 213,49, total before the stamp 1183,89. To pay 1183,89 - 152
// = 1031,89 in three bank receipts of about 343,96, over 77,47: the second bracket, 2 a
// receipt, 6 on the exempt code 15. Total 1189,89; the electronic invoice declares 6.
TEST_P(CorsaDemoTest, FatturaDelProfessionista) {
    FatturaDelProfessionista(*db, e, *box);
}

// A close-only run from the manual selection: mario closed row 1 of quote 1 (nothing
// delivered) and row 2 of quote 2 (2 of 6 delivered) "a saldo", as the manual selection leaves
// them. Both rows are closed with
// their quantities as they were, both quotes are evaded, and no document is made.
TEST_P(CorsaDemoTest, SoloASaldoChiudeLeRigheScelte) {
    db->Inserisci("PreVenEvaTest", R"(
        Utente | Anno | NumRif | Selez
        mario  | 2026 | 1      | S
        mario  | 2026 | 2      | S)");
    db->Inserisci("PreVenEvaDett", R"(
        Utente | Anno | NumRif | RigDet | RigLiv | Livello1 | Livello2 | QtaDaEva | ASaldo
        mario  | 2026 | 1      | 1      | 1      | " "      | " "      | 0        | S
        mario  | 2026 | 2      | 2      | 2      | " "      | " "      | 0        | S)");
    e.obEvasManule = true;
    e.obSoloASaldo = true;
    e.LanciaEvasionePrev();

    EXPECT_EQ(box->Testi(), QStringList{"Elaborazione terminata"});
    GestRecordset rs;
    const QString k = rs.ApriRs(
        db->Conn(), db->Nome(), QString(),
        "select * from PreVenDett where Anno = 2026 and NumRif <= 2 order by NumRif, RigLiv", false,
        kRsSoloLettura);
    QStringList righe;
    for (; !rs.Eof(k); rs.MuoviSucc(k)) {
        righe << rs.LeggiCampo(k, u"NumRif").testo() + u'|' + rs.LeggiCampo(k, u"RigLiv").testo() +
                     u'|' + rs.LeggiCampo(k, u"QtaEvasa").testo() + u'|' +
                     rs.LeggiCampo(k, u"StatoRiga").testo();
    }
    rs.ChiudiRs(k);
    EXPECT_EQ(righe, (QStringList{"1|1|0|E", "2|1|1|E", "2|2|2|E"}));
    EXPECT_EQ(db->Valore("select count(*) from PreVenTest where Anno = 2026 and NumRif <= 2 and "
                         "Stato = 'E'")
                  .intero(),
              2);
    EXPECT_EQ(db->Conta("FatTest"), 0);
}

// A retail-receipt run of quotes 1 and 2: each becomes a movement of the demo's counter-sale
// reason, posted at once (12 and then the 4 left of 6 chairs out of warehouse 01), and each
// quote is closed. The lookups answer what the demo's tables hold.
TEST_P(CorsaDemoTest, CorrispettivoPostaEChiude) {
    AiutoProva aiuto;
    PreparaCorrispettivo(aiuto.finto, host, e);
    e.LanciaEvasionePrev();
    EXPECT_EQ(e.oiNumErrori, 0) << e.osErrori.toStdString();
    CorrispettiviPostati(*db);
}

// The two runs above on a company context of the test's own, with nothing of the program's
// within reach: the database is open on a connection of the test's (there is no primary
// connection), the host is the test's (the frame has no host link) and the program's own
// context is linked to neither. A step that reached past the context it is handed, for a
// transaction, a schema check, a host parameter or a personal setting, would fail the run.
class CorsaContestoProprioTest : public ProvaMotore {
protected:
    void SetUp() override {
        ProvaMotore::SetUp();
        if (Finita()) {
            return;
        }
        DbProva::Opzioni o = Opzioni({}, true);
        o.primaria = false;
        db.emplace(o);
        PreparaHost(host, QStringLiteral("mario"));
        EsercizioProva(host);
        host.parametri.insert("Ditta.EleRegIvaVen", QStringLiteral("AM"));
        az.db = db->Base();
        az.host = &host;
        ASSERT_EQ(&AziendaPrg(), &AziendaProgramma());
        ASSERT_FALSE(AziendaPrg().db.Valida());
        PreparaMotore(e, finti);
        // The demo's quotes 1 and 2, in Euro: no rate to ask.
        e.olNumRifA = 2;
    }
    void TearDown() override { frmInElab::Scarica(); }

    GlobaleProva<std::unique_ptr<GestConnessione>> connessione{gConn, nullptr};
    GlobaleProva<QString> nomeDb{gsNomeDb, QString()};
    GlobaleProva<MenuClient*> menu{gMenuClient, nullptr};
    GlobaleProva<BaseDati> dbProgramma{AziendaProgramma().db, BaseDati()};
    GlobaleProva<MenuClient*> hostProgramma{AziendaProgramma().host, nullptr};
    GlobaleProva<QString> chiavePrg{gsKeyPrg, QString::fromLatin1(kKeyPrg)};
    GlobaleProva<QString> chiaveSec{gsKeySec, QString::fromLatin1(kKeySec)};
    Installato<Riquadri, BoxRun> box{ImpostaRiquadri, std::make_unique<BoxRun>()};
    std::optional<DbProva> db;
    MenuClientFinto host;
    ContestoAzienda az;
    ServiziFinti finti;
    scEvaPrev e{az};
    // The run's lock recordset, closed first (before the database goes).
    GlobaleProva<std::unique_ptr<GestRecordset>> rsLock{gRsLock, nullptr};
};

TEST_P(CorsaContestoProprioTest, FatturaDelProfessionista) {
    FatturaDelProfessionista(*db, e, *box);
}

TEST_P(CorsaContestoProprioTest, CorrispettivoPostaEChiude) {
    AiutoProva aiuto;
    e.ImpostaServizi(ServiziDemo(finti));
    PreparaCorrispettivo(aiuto.finto, host, e);
    e.LanciaEvasionePrev();
    EXPECT_EQ(e.oiNumErrori, 0) << e.osErrori.toStdString();
    CorrispettiviPostati(*db);
}

}  // namespace
