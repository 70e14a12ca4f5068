#pragma once

#include "suite/db/BackendDb.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>

struct sqlite3;

// A SQLite database file through the C API: WAL journal, synchronous=NORMAL, a busy
// timeout, IMMEDIATE transactions. SQLite's result codes become the program's numbers.
class BackendSqlite : public BackendDb {
public:
    // Opens the file; it must exist unless `crea`. A file without SQLite's header (an empty
    // one too) is refused with 3146, untouched; one with the header whose first page is
    // damaged raises 3343.
    static std::unique_ptr<BackendSqlite> Apri(const QString& percorso, bool crea = false,
                                               int attesaSecondi = 60);
    ~BackendSqlite() override;

    const Dialetto& dialetto() const override;
    bool SuServer() const override { return false; }
    bool ScrittoreEsclusivo() const override { return true; }

    std::unique_ptr<IstruzioneDb> Prepara(const QString& sql) override;
    bool LegaLetterali() const override { return true; }

    void Inizia() override;
    void Conferma() override;
    void Annulla() override;
    void CreaPunto(const QString& nome) override;
    void RilasciaPunto(const QString& nome) override;
    void TornaAlPunto(const QString& nome) override;

    InfoTabella LeggiTabella(const QString& nome) override;
    QStringList Tabelle() override;
    void ImpostaAttesa(int secondi) override;

    // Runs statements that take no values and return nothing (pragmas, transaction control).
    void EseguiDiretto(const char* sql);
    sqlite3* handle() const { return m_db; }

private:
    explicit BackendSqlite(sqlite3* db) : m_db(db) {}
    InfoTabella LeggiTabellaDalDb(const QString& nome);
    sqlite3* m_db;
    // Tables read, by lower-case name, while the schema's version is m_versioneTabelle.
    std::unique_ptr<IstruzioneDb> m_versioneSchema;
    QHash<QString, InfoTabella> m_tabelle;
    int64_t m_versioneTabelle = -1;
};

// Raises the program's error for a SQLite result code (extended codes) and its message.
[[noreturn]] void SollevaErroreSqlite(int codice, const QString& messaggio);

// Repairs a damaged SQLite file: 0 when it is sound or was repaired by copying every
// readable row into a new file that takes its place (the damaged one kept beside it as
// "<file>.danneggiato"), 3343 when not even that was possible (the file is left as it was).
int RiparaFileSqlite(const QString& percorso);
