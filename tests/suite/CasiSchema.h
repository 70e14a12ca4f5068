// Demo rows and makedb on every engine: the SQLite instance is in Schema_test.cpp, the
// PostgreSQL one in Schema_pg_test.cpp.
#pragma once

#include "common/DbProva.h"
#include "common/ProcessoMenuHost.h"
#include "frame/StatoDb.h"
#include "frame/StatoFrame.h"
#include "suite/db/ApriBackend.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/Schema.h"
#include "suite/values/Errore.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

using SchemaSuMotore = ProvaMotore;

// The schema text's demo block goes through the recordset layer, so the Italian amount "1.234,56"
// is stored as 1234.56, that is 12345600 ten-thousandths. A quoted cell keeps its spaces and its
// bar, and an empty cell or NULL stores Null.
TEST_P(SchemaSuMotore, RigheDemoScritteDalLivelloDeiRecordset) {
    DbProva db(Opzioni({"LockGest"}));
    db.CreaTabelle(R"(
table Prova
    Codice   text(8)
    Valore   amount
    Giorno   date
    Attivo   flag
    Note     text
    primary key Codice

demo Prova
    Codice | Valore   | Giorno     | Attivo | Note
    A      | 1.234,56 | 31/12/2025 | -1     | " con | barra "
    B      |          | 2026-01-02 | 0      | NULL
)");
    EXPECT_EQ(db.Valore("SELECT Valore FROM Prova WHERE Codice = 'A'"),
              Variant(Currency::daDecimillesimi(12345600)));
    EXPECT_EQ(db.Valore("SELECT Giorno FROM Prova WHERE Codice = 'A'"),
              Variant(Data::daGma(2025, 12, 31)));
    EXPECT_EQ(db.Valore("SELECT Note FROM Prova WHERE Codice = 'A'"), Variant(" con | barra "));
    EXPECT_EQ(db.Conta("Prova", "Codice = 'B' AND Valore IS NULL AND Note IS NULL AND Attivo = 0"),
              1);
    // A value that does not fit its column names the demo block.
    try {
        // "molto" is no amount, so the insert throws ErrTipo, and its description starts with
        // "prova:1".
        db.Inserisci("Prova", "Codice | Valore\nC | molto");
        // Reached only if Inserisci did not throw.
        ADD_FAILURE();
    } catch (const Errore& e) {
        EXPECT_EQ(e.numero(), ErrTipo);
        EXPECT_TRUE(e.descrizione().startsWith("prova:1")) << e.descrizione().toStdString();
    }
}

// makedb on a file, or on a database of the tests' server.
class Makedb : public ProvaMotore {
protected:
    void SetUp() override {
        ProvaMotore::SetUp();
        // On a server the target is a database named with the process id rather than a file.
        // Dropping it first removes any database of that name left from an earlier run.
        if (!Finita() && SuServer()) {
            destinazione = QStringLiteral("evaspre_mk%1").arg(QCoreApplication::applicationPid());
            EliminaDatabase(destinazione);
        }
    }
    // Only the server database is dropped here; a file target goes with the temporary folder.
    void TearDown() override {
        if (SuServer() && !Finita()) {
            EliminaDatabase(destinazione);
        }
    }
    // Waits up to 60 seconds. A process that did not exit normally gives -1, so a crash never
    // passes as an exit code.
    int Esegui(const QStringList& argomenti, QString* errori = nullptr) {
        QProcess p;
        p.start(kMakeDb, argomenti);
        p.waitForFinished(60000);
        if (errori) {
            *errori = QString::fromLocal8Bit(p.readAllStandardError());
        }
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    // Each call opens its own connection and a read-only recordset and reads column "n", so every
    // query must alias its result as n.
    Variant Valore(const QString& sql) {
        GestConnessione c;
        c.ApriDb(destinazione);
        GestRecordset rs;
        return rs.LeggiCampo(rs.ApriRs(c, destinazione, {}, sql, false, kRsSoloLettura), u"n");
    }
    QTemporaryDir cartella;
    // Declared after cartella, so the folder already exists when this default file path is built.
    QString destinazione = cartella.filePath("azienda.db");
};

TEST_P(Makedb, CreaRifiutaUnDatabaseEsistenteEForceLoSostituisce) {
    // The LockGest row added next shows that the refused second run leaves the existing data
    // untouched.
    ASSERT_EQ(Esegui({destinazione}), 0);
    EXPECT_EQ(Valore("SELECT count(*) AS n FROM LibriIva"), Variant(0));
    {
        GestConnessione c;
        c.ApriDb(destinazione);
        c.EseguiSql(destinazione,
                    "INSERT INTO LockGest (Tipo, Anno, NumReg) VALUES ('P', 2026, 1)");
    }
    QString errori;
    EXPECT_EQ(Esegui({destinazione}, &errori), 1);
    EXPECT_TRUE(errori.contains("esiste già")) << errori.toStdString();
    EXPECT_EQ(Valore("SELECT count(*) AS n FROM LockGest"), Variant(1));

    // --force replaces the database, emptying LockGest, and --demo loads the demo rows.
    ASSERT_EQ(Esegui({"--force", "--demo", destinazione}), 0);
    EXPECT_EQ(Valore("SELECT count(*) AS n FROM LockGest"), Variant(0));
    EXPECT_EQ(Valore("SELECT count(*) AS n FROM LibriIva WHERE RegimeMargine = 's'"), Variant(1));
    if (!SuServer()) {
        EXPECT_FALSE(QFile::exists(destinazione + "-wal"));
    } else {
        // Codes compare as on SQLite: ASCII letters fold, nothing else does.
        EXPECT_EQ(Valore("SELECT count(*) AS n FROM pg_database WHERE datname = current_database() "
                         "AND datctype = 'C' AND datcollate = 'C'"),
                  Variant(1));
    }

    // No target, or an unknown option, gives exit code 2.
    EXPECT_EQ(Esegui({}), 2);
    EXPECT_EQ(Esegui({"--forse", destinazione}), 2);
}

}  // namespace
