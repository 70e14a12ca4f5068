#include "suite/Schema.h"
#include "common/DbProva.h"
#include "frame/StatoDb.h"
#include "frame/StatoFrame.h"
#include "suite/Dialetto.h"
#include "suite/Errore.h"
#include "suite/GestRecordset.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

TEST(Schema, UnaTabellaDiventaLeSueIstruzioniSqlite) {
    const Schema s = Schema::DaTesto(R"(
# a comment
table Prova
    Codice   text(8)
    Note     text
    Valore   amount
    Misura   double
    Numero   integer
    Giorno   date
    Quando   timestamp
    Attivo   flag
    primary key Codice, Numero
    index Giorno Giorno, Quando
    unique index Misura Misura
)",
                                     "prova.tables");
    ASSERT_EQ(s.Tabelle().size(), 1u);
    const QStringList sql = Dialetto::Sqlite().CreaTabella(s.Tabelle().front());
    ASSERT_EQ(sql.size(), 3);
    EXPECT_EQ(sql[0],
              "CREATE TABLE Prova (Codice VARCHAR(8) COLLATE NOCASE NOT NULL CHECK (length(Codice) "
              "<= 8), Note TEXT COLLATE NOCASE, Valore REAL, Misura DOUBLE PRECISION, Numero "
              "INTEGER NOT NULL, Giorno DATE, Quando TIMESTAMP, Attivo SMALLINT, PRIMARY KEY "
              "(Codice, Numero))");
    EXPECT_EQ(sql[1], "CREATE INDEX Prova_Giorno ON Prova (Giorno, Quando)");
    EXPECT_EQ(sql[2], "CREATE UNIQUE INDEX Prova_Misura ON Prova (Misura)");
}

TEST(Schema, GliErroriNominanoFileERiga) {
    struct Caso {
        const char* testo;
        const char* atteso;
    };
    const Caso casi[] = {
        {"table A\n    X integr\n", "f.tables:2: tipo sconosciuto"},
        {"table A\n    X integer\n    X text\n", "f.tables:3: colonna X già definita"},
        {"table A\n    X integer\ntable A\n    Y integer\n", "f.tables:3: tabella A già definita"},
        {"    X integer\n", "f.tables:1: riga rientrata"},
        {"tabella A\n", "f.tables:1: atteso"},
        {"table A\n    X integer\n    primary key Y\n", "la tabella A non ha la colonna Y"},
        {"table A\n    X amount(3)\n", "f.tables:2: tipo sconosciuto"},
        {"demo A\n    X | Y\n    1\n", "f.tables:3: 1 valori per 2 colonne"},
        {"demo A\n    X\n    \"aperte\n", "f.tables:3: virgolette non chiuse"},
    };
    for (const Caso& c : casi) {
        try {
            Schema::DaTesto(QString::fromUtf8(c.testo), "f.tables");
            ADD_FAILURE() << c.testo;
        } catch (const Errore& e) {
            EXPECT_EQ(e.numero(), ErrDriver);
            EXPECT_TRUE(e.descrizione().contains(QString::fromUtf8(c.atteso)))
                << e.descrizione().toStdString();
        }
    }
}

TEST(Schema, LoSchemaIncorporatoHaLeTabelleDellaSuite) {
    const Schema& s = Schema::Incorporato();
    const TabellaSchema* lock = s.Tabella(u"lockgest");
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->chiave, (QStringList{"Tipo", "Anno", "NumReg"}));
    EXPECT_EQ(lock->colonne.size(), 11u);
    const TabellaSchema* libri = s.Tabella(u"LibriIva");
    ASSERT_NE(libri, nullptr);
    EXPECT_EQ(libri->chiave, (QStringList{"Anno", "TipoReg", "Pref"}));
}

TEST(Schema, RigheDemoScritteDalLivelloDeiRecordset) {
    DbProva db;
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
        db.Inserisci("Prova", "Codice | Valore\nC | molto");
        ADD_FAILURE();
    } catch (const Errore& e) {
        EXPECT_EQ(e.numero(), ErrTipo);
        EXPECT_TRUE(e.descrizione().startsWith("prova:1")) << e.descrizione().toStdString();
    }
}

class Makedb : public ::testing::Test {
protected:
    int Esegui(const QStringList& argomenti, QString* errori = nullptr) {
        QProcess p;
        p.start(QStringLiteral(EVASPRE_BIN_DIR "/makedb"), argomenti);
        p.waitForFinished(60000);
        if (errori) {
            *errori = QString::fromLocal8Bit(p.readAllStandardError());
        }
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    Variant Valore(const QString& sql) {
        GestConnessione c;
        c.ApriDb(file);
        GestRecordset rs;
        return rs.LeggiCampo(rs.ApriRs(c, file, {}, sql, false, 4), u"n");
    }
    QTemporaryDir cartella;
    QString file = cartella.filePath("azienda.db");
};

TEST_F(Makedb, CreaRifiutaUnDatabaseEsistenteEForceLoSostituisce) {
    ASSERT_EQ(Esegui({file}), 0);
    EXPECT_EQ(Valore("SELECT count(*) AS n FROM LibriIva"), Variant(0));
    {
        GestConnessione c;
        c.ApriDb(file);
        c.EseguiSql(file, "INSERT INTO LockGest (Tipo, Anno, NumReg) VALUES ('P', 2026, 1)");
    }
    QString errori;
    EXPECT_EQ(Esegui({file}, &errori), 1);
    EXPECT_TRUE(errori.contains("esiste già")) << errori.toStdString();
    EXPECT_EQ(Valore("SELECT count(*) AS n FROM LockGest"), Variant(1));

    ASSERT_EQ(Esegui({"--force", "--demo", file}), 0);
    EXPECT_EQ(Valore("SELECT count(*) AS n FROM LockGest"), Variant(0));
    EXPECT_EQ(Valore("SELECT count(*) AS n FROM LibriIva WHERE RegimeMargine = 's'"), Variant(1));
    EXPECT_FALSE(QFile::exists(file + "-wal"));

    EXPECT_EQ(Esegui({}), 2);
    EXPECT_EQ(Esegui({"--forse", file}), 2);
}

}  // namespace
