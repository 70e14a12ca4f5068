// The movement header writer on one engine: numbering, the fields stored, the lock, the
// refusals and the retries, and a number another workstation stores meanwhile (the test
// program starts a copy of itself as that workstation: test AiutoMovMag.Esegui, skipped
// unless started so). SQLite instance in MovMagTestata_test.cpp, PostgreSQL in
// MovMagTestata_pg_test.cpp.
#pragma once

#include "AmbienteStock.h"
#include "common/AltraPostazione.h"
#include "common/NumeroErrore.h"
#include "common/ProvaAmbiente.h"
#include "frame/StatoDb.h"
#include "stock/MovMagTestata.h"
#include "suite/db/AmbitoTrans.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/Errore.h"

#include <gtest/gtest.h>

#include <QThread>

namespace {

const char* const kAzioneMovMag = "EVASPRE_MOVMAG_AZIONE";

// ---- The other workstation ----

// Stores movement 2026/1 in a transaction, says "DENTRO", and commits a moment later.
TEST(AiutoMovMag, Esegui) {
    if (qEnvironmentVariable(kAzioneMovMag).isEmpty()) {
        GTEST_SKIP() << "only as the other process of the two-process tests";
    }
    GestConnessione conn;
    const BaseDati db(conn, conn.ApriDb(qEnvironmentVariable("EVASPRE_MOVMAG_DB")));
    {
        AmbitoTrans ambito = db.IniziaTrans();
        db.EseguiSql(
            QStringLiteral("insert into MovMagTes (Anno, NumReg, AutMan) "
                           "values (2026, 1, 'M')"));
        SegnalaRiga(QStringLiteral("DENTRO"));
        QThread::sleep(3);
        ambito.Conferma();
    }
    SegnalaRiga(QStringLiteral("CONFERMATO"));
}

// ---- This side ----

// The arguments the retail-receipt conversion passes for quote 2026/21.
ArgTestMovMag ArgomentiVendita() {
    ArgTestMovMag a;
    a.psGestione = QStringLiteral("5");
    a.psPadreTipo = QStringLiteral("P");
    a.piAnnoPadre = 2026;
    a.plNumRegPadre = 21;
    a.ptDataReg = Data::daGma(2026, 4, 2);
    a.psMagCausale = QStringLiteral("VBA");
    a.psMagazzinoProv = QStringLiteral("01");
    a.psMagazzinoDest = QStringLiteral("0101000001");
    a.psGruppoCliFor = QStringLiteral("01");
    a.psMastroCliFor = QStringLiteral("01");
    a.psContoCliFor = QStringLiteral("000001");
    a.psListino = QStringLiteral("L1");
    a.psMoneta = QStringLiteral("Euro");
    a.psFattDocumento = QStringLiteral("PRE");
    a.pdCambio = 1;
    a.psChiaveLock = QStringLiteral("Standard");
    return a;
}

const QStringList kCampiTestata{QStringLiteral("Anno"),          QStringLiteral("NumReg"),
                                QStringLiteral("DataReg"),       QStringLiteral("FattDocumento"),
                                QStringLiteral("PreDoc"),        QStringLiteral("NumDoc"),
                                QStringLiteral("DataDoc"),       QStringLiteral("MagCausale"),
                                QStringLiteral("MagazzinoProv"), QStringLiteral("MagazzinoDest"),
                                QStringLiteral("GruppoCliFor"),  QStringLiteral("MastroCliFor"),
                                QStringLiteral("ContoCliFor"),   QStringLiteral("Listino"),
                                QStringLiteral("Moneta"),        QStringLiteral("Cambio"),
                                QStringLiteral("CambioDocOrig"), QStringLiteral("AutMan"),
                                QStringLiteral("Note"),          QStringLiteral("ImportoSpese")};

const QStringList kCampiLock{
    QStringLiteral("Tipo"),      QStringLiteral("Anno"),      QStringLiteral("NumReg"),
    QStringLiteral("Utente"),    QStringLiteral("Stato"),     QStringLiteral("Gestione"),
    QStringLiteral("PadreTipo"), QStringLiteral("PadreAnno"), QStringLiteral("PadreNumReg")};

class TestataMovMag : public ProvaAmbiente<AmbienteStock> {
protected:
    QStringList Testate() {
        return a->Righe(QStringLiteral("select * from MovMagTes order by Anno, NumReg"),
                        kCampiTestata);
    }
    QStringList Lock() {
        return a->Righe(QStringLiteral("select * from LockGest order by Tipo, Anno, NumReg"),
                        kCampiLock);
    }

    GestRecordset recs;
};

// The first movement of a year: number 1, every field given, the lock with its parent, the
// header recordset left open on the new row.
TEST_P(TestataMovMag, PrimoDellAnnoConOgniCampo) {
    ArgTestMovMag arg = ArgomentiVendita();
    arg.psPreDoc = QStringLiteral("B");
    arg.plNumDoc = 121;
    arg.pvDataDoc = Data::daGma(2026, 3, 30);
    arg.psImportoSpese = QStringLiteral("12,5");
    ScriviTestMovMag(a->az, arg, recs);

    EXPECT_EQ(arg.piAnno, 2026);
    EXPECT_EQ(arg.plNumReg, 1);
    EXPECT_EQ(Testate(), QStringList{QStringLiteral(
                             "2026|1|02/04/2026|PRE|B|121|30/03/2026|VBA|01|0101000001|01|01|"
                             "000001|L1|Euro|1|0|A|-|12,5")});
    EXPECT_EQ(Lock(), QStringList{QStringLiteral("M|2026|1|mario|0|5|P|2026|21")});
    ASSERT_TRUE(recs.Aperto(arg.psChiaveRs));
    EXPECT_EQ(recs.LeggiCampo(arg.psChiaveRs, u"NumReg").intero(), 1);
    EXPECT_EQ(arg.psUtenteLock, QString());
}

// Which document reference is stored: none without prefix, number or text number; the text
// number in place of the numeric one; the registration date when no document date is given.
// No expense text leaves ImportoSpese alone.
TEST_P(TestataMovMag, RiferimentoDocumento) {
    struct Caso {
        const char* preDoc;
        int32_t numDoc;
        const char* numDocTesto;
        const char* atteso;  // PreDoc|NumDoc|DataDoc|ImportoSpese
    };
    const Caso casi[] = {
        {"", 0, "", "-|-|-|-"},
        {"", 5, "", "-|5|02/04/2026|-"},
        {"A", 0, "", "A|0|02/04/2026|-"},
        {"", 5, "77", "-|77|02/04/2026|-"},
    };
    for (const Caso& c : casi) {
        a->db.Esegui(QStringLiteral("delete from MovMagTes"));
        a->db.Esegui(QStringLiteral("delete from LockGest"));
        ArgTestMovMag arg = ArgomentiVendita();
        arg.psPreDoc = QString::fromLatin1(c.preDoc);
        arg.plNumDoc = c.numDoc;
        arg.psNumDoc = QString::fromLatin1(c.numDocTesto);
        GestRecordset r;
        ScriviTestMovMag(a->az, arg, r);
        EXPECT_EQ(a->Righe(QStringLiteral("select * from MovMagTes"),
                           {QStringLiteral("PreDoc"), QStringLiteral("NumDoc"),
                            QStringLiteral("DataDoc"), QStringLiteral("ImportoSpese")}),
                  QStringList{QString::fromLatin1(c.atteso)})
            << c.preDoc << "/" << c.numDoc << "/" << c.numDocTesto;
        gRsLock.reset();
    }
}

// The year comes from the registration date; the number follows the highest of that year.
TEST_P(TestataMovMag, AnnoENumeroDallaData) {
    a->db.Inserisci(QStringLiteral("MovMagTes"), QStringLiteral(R"(
        Anno | NumReg | AutMan
        2025 | 7      | M
        2026 | 1      | M
        2026 | 3      | M
        2027 | 40     | M)"));
    struct Caso {
        Data data;
        int16_t anno;
        int32_t numero;
    };
    const Caso casi[] = {
        {Data::daGma(2026, 12, 31), 2026, 4},
        {Data::daGma(2025, 6, 15), 2025, 8},
        {Data::daGma(2027, 1, 1), 2027, 41},
        {Data::daGma(2027, 12, 31), 2027, 42},  // a year after the end still is next year
    };
    for (const Caso& c : casi) {
        ArgTestMovMag arg = ArgomentiVendita();
        arg.ptDataReg = c.data;
        GestRecordset r;
        ScriviTestMovMag(a->az, arg, r);
        EXPECT_EQ(arg.piAnno, c.anno) << c.data.testo().toStdString();
        EXPECT_EQ(arg.plNumReg, c.numero) << c.data.testo().toStdString();
    }
    EXPECT_EQ(a->db.Conta(QStringLiteral("LockGest"), QStringLiteral("Tipo = 'M'")), 4);
}

// A date in no fiscal year of the warehouse: refused, nothing written.
TEST_P(TestataMovMag, DataFuoriEsercizioRifiutata) {
    struct Caso {
        Data data;
        const char* messaggio;
    };
    const Caso casi[] = {
        {Data::daGma(2024, 12, 31), "La data di stampa è precedente all' esercizio"},
        {Data::daGma(2028, 1, 2), "La data di stampa è successiva all' esercizio"},
    };
    for (const Caso& c : casi) {
        ArgTestMovMag arg = ArgomentiVendita();
        arg.ptDataReg = c.data;
        try {
            ScriviTestMovMag(a->az, arg, recs);
            ADD_FAILURE() << "accepted " << c.data.testo().toStdString();
        } catch (const Errore& e) {
            EXPECT_EQ(e.numero(), ErrTipo);
            EXPECT_EQ(e.descrizione(), QString::fromUtf8(c.messaggio));
        }
        EXPECT_EQ(arg.piAnno, 0);
    }
    EXPECT_EQ(a->db.Conta(QStringLiteral("MovMagTes")), 0);
    EXPECT_EQ(a->db.Conta(QStringLiteral("LockGest")), 0);
}

// A number refused at every attempt (here by a unique index every new header hits): the
// writer numbers again a bounded number of times, then gives up with the duplicate error.
TEST_P(TestataMovMag, DuplicatoSempreFinisceConErrore) {
    a->db.Inserisci(QStringLiteral("MovMagTes"), QStringLiteral(R"(
        Anno | NumReg | AutMan
        2025 | 1      | A)"));
    a->db.Esegui(QStringLiteral("create unique index MovMagTes_SoloUno on MovMagTes (AutMan)"));
    ArgTestMovMag arg = ArgomentiVendita();
    EXPECT_EQ(NumeroErrore([&] { ScriviTestMovMag(a->az, arg, recs); }), ErrChiaveDuplicata);
    EXPECT_EQ(a->db.Conta(QStringLiteral("MovMagTes"), QStringLiteral("Anno = 2026")), 0);
    EXPECT_EQ(a->db.Conta(QStringLiteral("LockGest")), 0);
}

// A failure of another kind at the update reaches the caller with its number.
TEST_P(TestataMovMag, GuastoDelServerFinisceConErrore) {
    if (SuServer()) {
        a->db.Esegui(QStringLiteral(
            "create function guasto() returns trigger as $$ begin raise exception 'guasto'; "
            "end $$ language plpgsql"));
        a->db.Esegui(
            QStringLiteral("create trigger guasto before insert on MovMagTes for each "
                           "row execute function guasto()"));
    } else {
        a->db.Esegui(
            QStringLiteral("create trigger guasto before insert on MovMagTes begin "
                           "select raise(abort, 'guasto'); end"));
    }
    ArgTestMovMag arg = ArgomentiVendita();
    EXPECT_EQ(NumeroErrore([&] { ScriviTestMovMag(a->az, arg, recs); }), ErrDriver);
    EXPECT_EQ(a->db.Conta(QStringLiteral("MovMagTes")), 0);
    EXPECT_EQ(a->db.Conta(QStringLiteral("LockGest")), 0);
}

// A lock row another user left on the new movement: the header is stored, the other's lock
// stays, and the caller is told who holds it.
TEST_P(TestataMovMag, MovimentoBloccatoDaAltri) {
    a->db.Inserisci(QStringLiteral("LockGest"), QStringLiteral(R"(
        Tipo | Anno | NumReg | Utente | Stato
        M    | 2026 | 1      | luigi  | 3)"));
    ArgTestMovMag arg = ArgomentiVendita();
    try {
        ScriviTestMovMag(a->az, arg, recs);
        ADD_FAILURE() << "no error";
    } catch (const Errore& e) {
        EXPECT_EQ(e.numero(), ErrDatiBloccati);
        EXPECT_EQ(e.descrizione(), QStringLiteral("Movimento 2026/1 in uso da luigi"));
    }
    EXPECT_EQ(arg.psUtenteLock, QStringLiteral("luigi"));
    EXPECT_EQ(a->db.Conta(QStringLiteral("MovMagTes")), 1);
    EXPECT_EQ(Lock(), QStringList{QStringLiteral("M|2026|1|luigi|3|-|-|-|-")});
}

// Another workstation stores number 1 while this one takes it: this header gets number 2.
TEST_P(TestataMovMag, NumeroPresoDaAltraPostazione) {
    AltraPostazione luigi(QStringLiteral("AiutoMovMag.Esegui"),
                          {{QString::fromLatin1(kAzioneMovMag), QStringLiteral("inserisci")},
                           {QStringLiteral("EVASPRE_MOVMAG_DB"), a->db.Nome()}});
    ASSERT_TRUE(luigi.Attendi("DENTRO"));
    ArgTestMovMag arg = ArgomentiVendita();
    ScriviTestMovMag(a->az, arg, recs);
    EXPECT_TRUE(luigi.Attendi("CONFERMATO"));
    luigi.Termina();
    EXPECT_EQ(arg.plNumReg, 2);
    EXPECT_EQ(a->Righe(QStringLiteral("select * from MovMagTes order by NumReg"),
                       {QStringLiteral("NumReg"), QStringLiteral("AutMan")}),
              (QStringList{QStringLiteral("1|M"), QStringLiteral("2|A")}));
    EXPECT_EQ(Lock(), QStringList{QStringLiteral("M|2026|2|mario|0|5|P|2026|21")});
}

}  // namespace
