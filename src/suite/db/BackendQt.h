#pragma once

#include "suite/db/ApriBackend.h"
#include "suite/db/BackendDb.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringView>
#include <memory>

class QSqlError;

// Where a session on the PostgreSQL server goes; what is empty comes from libpq's defaults
// (PGHOST, PGPORT, PGUSER, PGPASSWORD, ~/.pgpass).
struct ConnessionePg {
    QString servizio;  // a libpq service (pg_service.conf)
    QString host, porta, database, utente, password;
    // A data-source name: the service of that name when one is defined, else the database.
    static ConnessionePg DaNome(const QString& nome, const ParametriApertura& parametri);
};

// Why the server refuses a login, found by asking it through libpq: the SQLSTATE of its
// answer (28P01 wrong password or none given, 28000 no access, 3D000 no such database, ...),
// or "" when it accepts the login now or no server answered.
QString SqlstateRifiutoPg(const ConnessionePg& connessione);

// How the value of a result column is read, whatever kind the layer asks for.
enum class FamigliaValore : uint8_t { Testo, Intero, Decimale, Reale, Booleano, Data, DataOra };

// A database on a PostgreSQL server through Qt SQL: Qt's PostgreSQL driver (QPSQL), or Qt's
// ODBC driver and unixODBC toward a PostgreSQL server (detected on connect). The dialect
// is PostgreSQL's either way; so are the catalog queries that describe tables. Every
// session runs with standard_conforming_strings on (the layer's literals double quotes
// only) and lock_timeout set from the wait in seconds (3260 when it runs out). No
// isolation statement is sent: READ COMMITTED, the server's default.
class BackendQt : public BackendDb {
public:
    enum class Via { Postgres, Odbc };

    // A data-source name on the PostgreSQL server: a libpq service when one of that name is
    // defined (pg_service.conf), else the database of that name. The SQL login comes from
    // the parameters; what they leave empty comes from libpq's defaults (PGHOST, PGPORT,
    // PGUSER, PGPASSWORD, ~/.pgpass). A refused login raises 3059; a database that is not
    // there, or a server that does not answer, raises 3146. (ApriPostgres.cpp)
    static std::unique_ptr<BackendQt> ApriPostgres(const QString& nome,
                                                   const ParametriApertura& parametri);
    // A full "ODBC;" connect text or a ".dsn" file, through unixODBC. The password of the
    // parameters (if any) replaces the one of the text; the user is added when the text has
    // none. A wrong password raises 3031; a DBMS other than PostgreSQL is refused with
    // 3146. (ApriOdbc.cpp)
    static std::unique_ptr<BackendQt> ApriOdbc(const QString& nome,
                                               const ParametriApertura& parametri);
    // Databases on the server, reached through its maintenance database ("postgres"). A new
    // one is created with LC_COLLATE and LC_CTYPE 'C' and the citext extension; an existing
    // one is refused with 3146 unless `sostituisci`, which drops it first. Dropping ends the
    // user's own sessions still on it; other users' sessions make it fail (3146).
    static bool EsisteDatabasePg(const QString& nome, const ParametriApertura& parametri);
    static std::unique_ptr<BackendQt> CreaDatabasePg(const QString& nome, bool sostituisci,
                                                     const ParametriApertura& parametri);
    static void EliminaDatabasePg(const QString& nome, const ParametriApertura& parametri);
    ~BackendQt() override;

    const Dialetto& dialetto() const override;
    bool SuServer() const override { return true; }
    bool ScrittoreEsclusivo() const override { return false; }

    std::unique_ptr<IstruzioneDb> Prepara(const QString& sql) override;

    void Inizia() override;
    void Conferma() override;
    void Annulla() override;
    void CreaPunto(const QString& nome) override;
    void RilasciaPunto(const QString& nome) override;
    void TornaAlPunto(const QString& nome) override;

    InfoTabella LeggiTabella(const QString& nome) override;
    QStringList Tabelle() override;
    void ImpostaAttesa(int secondi) override;

    // ---- For the statements ----

    Via via() const { return m_via; }
    QSqlDatabase& db() { return m_db; }
    // The names of a table and its columns (by number) from its oid, read once.
    struct NomiTabella {
        QString tabella;
        QHash<int, QString> colonne;
    };
    const NomiTabella& NomiDi(unsigned oid);
    // How a value of the PostgreSQL type (by oid) is read, and the kind of a table column
    // of that type; types that are not built in are looked up by name when `cerca`.
    FamigliaValore FamigliaDi(unsigned oidTipo, TipoCampo* tipoColonna, bool cerca = true);
    // A failure of Qt SQL as the program's error: the SQLSTATE decides the number.
    [[noreturn]] void Solleva(const QSqlError& errore, const QString& sqlstate);
    // Forgets what it knows of tables (after a change of schema).
    void DimenticaTabelle() { m_nomi.clear(); }

private:
    BackendQt(Via via, const QString& driver);
    static std::unique_ptr<BackendQt> ApriConnessionePg(const ConnessionePg& connessione,
                                                        int secondiAttesa);
    static std::unique_ptr<BackendQt> ApriManutenzione(const ParametriApertura& parametri);
    // Runs a statement that takes no values and returns nothing.
    void EseguiDiretto(const QString& sql);
    // Runs transaction statements of the layer's own, several in one round trip.
    void EseguiSequenza(const QString& sql);
    // Drops a database, from a session on another one.
    void EliminaDatabase(const QString& nome);
    // The session settings every connection starts with.
    void ImpostaSessione(int secondiAttesa);
    // Raises the error of the connection (begin, commit, rollback).
    [[noreturn]] void SollevaDaConnessione(const QString& azione);

    Via m_via;
    QString m_nomeConnessione;
    QSqlDatabase m_db;
    QHash<unsigned, NomiTabella> m_nomi;
    QHash<unsigned, QString> m_tipi;  // type names of types that are not built in
    int m_secondiAttesa = 60;
    bool m_attesaInTransazione = false;
    bool m_inTransazione = false;
    QString m_rilascioSospeso;  // the savepoint whose release is held back (see CreaPunto)
};

// Refuses (3146, with a clear message) a DBMS reached through ODBC that is not PostgreSQL.
void ControllaDbmsOdbc(const QString& nomeDbms);

// The program's number of a SQLSTATE: 23505 3022, 40001 3197, 55P03 and 40P01 3260,
// 28P01 and 28000 3059, anything else 3146.
int NumeroDaSqlstate(QStringView sqlstate);
