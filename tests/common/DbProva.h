#pragma once

#include "suite/GestConnessione.h"
#include "suite/Variant.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// A company database for a test, built from the schema files (schema/*.tables):
//
//     DbProva db({"LockGest"});                 // only LockGest; {} = every table
//     db.Inserisci("LockGest", "Tipo | Anno | NumReg\n P | 2026 | 7");
//     db.CreaTabelle("table Prova\n    Id integer\n    primary key Id\n");  // test-only tables
//     ... code under test on gConn / gsNomeDb ...
//     EXPECT_EQ(db.Conta("LockGest", "Utente = 'mario'"), 1);
//
// The database is a temporary SQLite file, open on a connection of its own that also
// becomes the primary connection `gConn`, with `gsNomeDb` set to its name; when the object
// goes, both are given back as they were and the file is removed. (The engine is a
// parameter so that the same fixtures can run on a database server.)
class DbProva {
public:
    enum class Motore { Sqlite };
    struct Opzioni {
        QStringList tabelle;   // empty: every table of the schema
        bool demo = false;     // also the schema's demo rows
        bool primaria = true;  // becomes gConn / gsNomeDb
        Motore motore = Motore::Sqlite;
    };

    explicit DbProva(const QStringList& tabelle = {}, bool demo = false);
    explicit DbProva(const Opzioni& opzioni);
    ~DbProva();
    DbProva(const DbProva&) = delete;
    DbProva& operator=(const DbProva&) = delete;

    GestConnessione& Conn() { return *m_c; }
    // The name the database is open under (gsNomeDb).
    const QString& Nome() const { return m_nome; }
    // A folder that lives as long as the database, for other files of the test.
    QString Cartella() const { return m_cartella.path(); }

    // Runs a statement on the database; the rows it changed.
    int64_t Esegui(const QString& sql);
    // The first column of the first row of a select (Empty when there is none).
    Variant Valore(const QString& sql);
    // Rows of a table, optionally under a condition.
    int Conta(const QString& tabella, const QString& condizione = {});
    // Creates tables written in the schema-file format (their demo rows included).
    void CreaTabelle(const QString& testoSchema);
    // Adds rows written as a demo block: a header of column names, then values, "|"
    // between them, one row a line.
    void Inserisci(const QString& tabella, const QString& righe);
    // Another connection on the same database (for concurrency tests).
    std::unique_ptr<GestConnessione> NuovaConnessione() const;

private:
    QTemporaryDir m_cartella;
    std::unique_ptr<GestConnessione> m_conn;  // while it is not gConn
    GestConnessione* m_c = nullptr;
    QString m_nome;
    bool m_primaria = true;
    std::unique_ptr<GestConnessione> m_connPrecedente;
    QString m_nomePrecedente;
};
