/*
 * Tests UtilDbase::RiparaDb on SQLite files damaged on purpose. CreaDatabase builds a table with a
 * text index and returns the index's first page. Sovrascrivi then overwrites bytes of the file
 * directly. In one test an index page is damaged, and RiparaDb must rebuild the database so that
 * every row can be read again, keeping the damaged file beside it with a ".danneggiato" suffix. In
 * the other test the header is damaged, and RiparaDb must return ErrDbDanneggiato and leave the
 * file unchanged.
 */
#include "suite/db/GestConnessione.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/Schema.h"
#include "suite/db/ScriviSchema.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/Errore.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// The first test asserts that the index's first page is past page 1, so the damage it writes falls
// on the index and not on the start of the file.
constexpr int kRighe = 3000;

class RiparaDbTest : public ::testing::Test {
protected:
    // A database with a table and an index over several pages, closed cleanly so that
    // nothing waits in the WAL file. Returns the first page of the index.
    int CreaDatabase() {
        GestConnessione c;
        c.CreaDb(file);
        CreaTabelle(Schema::DaTesto(R"(
table Voci
    Id     integer
    Testo  text(40)
    primary key Id
    index Testo Testo
)",
                                    "prova"),
                    c, file);
        AmbitoTrans t = c.IniziaTrans();
        for (int i = 0; i < kRighe; ++i) {
            c.EseguiSql(file,
                        QStringLiteral("INSERT INTO Voci VALUES (%1, 'voce numero %1')").arg(i));
        }
        t.Conferma();
        // The page size is read from the database so that the overwrite in the first test covers
        // exactly one page.
        dimensionePagina = Valore(c, "SELECT page_size AS n FROM pragma_page_size").intero();
        // Pages are numbered from 1, so page n starts at byte (n-1) times the page size. For
        // example, page 5 with 4096-byte pages starts at byte 16384.
        return Valore(c, "SELECT rootpage AS n FROM sqlite_schema WHERE name = 'Voci_Testo'")
            .intero();
    }
    static Variant Valore(GestConnessione& c, const QString& sql) {
        GestRecordset rs;
        return rs.LeggiCampo(rs.ApriRs(c, {}, {}, sql, false, kRsSoloLettura), u"n");
    }
    // Writes quanti copies of one byte at posizione straight into the file, outside SQLite.
    void Sovrascrivi(qint64 posizione, int quanti) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(posizione);
        f.write(QByteArray(quanti, '\xA5'));
    }
    // Returns the number of the Errore that f throws, or 0 when f returns normally.
    int NumeroErrore(const std::function<void()>& f) {
        try {
            f();
        } catch (const Errore& e) {
            return e.numero();
        }
        return 0;
    }

    int dimensionePagina = 0;
    QTemporaryDir cartella;
    QString file = cartella.filePath("azienda.db");
};

TEST_F(RiparaDbTest, UnIndiceDanneggiatoERiparatoPerCopia) {
    const int pagina = CreaDatabase();
    ASSERT_GT(pagina, 1);
    ASSERT_FALSE(QFile::exists(file + "-wal"));
    Sovrascrivi(static_cast<qint64>(pagina - 1) * dimensionePagina, dimensionePagina);
    {
        GestConnessione c;
        c.ApriDb(file);
        // A read through the damaged index reports the damaged database.
        EXPECT_EQ(NumeroErrore([&] {
                      Valore(c, "SELECT count(*) AS n FROM Voci WHERE Testo = 'voce numero 7'");
                  }),
                  ErrDbDanneggiato);
    }
    // Afterwards all kRighe rows are back, and a search for the text in capitals finds row 2999.
    EXPECT_EQ(UtilDbase::RiparaDb(file), 0);
    EXPECT_TRUE(QFile::exists(file + ".danneggiato"));
    GestConnessione c;
    c.ApriDb(file);
    EXPECT_EQ(Valore(c, "SELECT count(*) AS n FROM Voci"), Variant(kRighe));
    EXPECT_EQ(Valore(c, "SELECT Id AS n FROM Voci WHERE Testo = 'VOCE NUMERO 2999'"),
              Variant(2999));
    GestRecordset rs;
    EXPECT_EQ(rs.LeggiCampo(rs.ApriRs(c, {}, {}, "PRAGMA integrity_check", false, kRsSoloLettura),
                            u"integrity_check"),
              Variant("ok"));
    // A sound file is left as it is.
    EXPECT_EQ(UtilDbase::RiparaDb(file), 0);
    // A second repair of the sound file must not create a further backup copy beside the first.
    EXPECT_FALSE(QFile::exists(file + ".danneggiato.1"));
}

TEST_F(RiparaDbTest, UnFileConIntestazioneGuastaNonERiparato) {
    CreaDatabase();
    // The header's fields after its "SQLite format 3" mark.
    Sovrascrivi(16, 84);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray prima = f.readAll();
    f.close();
    {
        GestConnessione c;
        EXPECT_EQ(NumeroErrore([&] { c.ApriDb(file); }), ErrDbDanneggiato);
    }
    // The repair is refused. The checks that follow require the same bytes as before and no backup
    // or ".riparazione" file left behind.
    EXPECT_EQ(UtilDbase::RiparaDb(file), ErrDbDanneggiato);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), prima);
    EXPECT_FALSE(QFile::exists(file + ".danneggiato"));
    EXPECT_FALSE(QFile::exists(file + ".riparazione"));
    // A file that is not there is not repaired either.
    EXPECT_EQ(UtilDbase::RiparaDb(cartella.filePath("manca.db")), ErrDbDanneggiato);
}

}  // namespace
