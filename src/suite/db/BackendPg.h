#pragma once

#include "suite/db/ApriBackend.h"
#include "suite/db/BackendDb.h"
#include "suite/db/ValoriServer.h"
#include "suite/values/Errore.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct pg_conn;
struct pg_result;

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

// The program's number of a SQLSTATE: 23505 3022, 40001 3197, 55P03 and 40P01 3260,
// 28P01 and 28000 3059, class 08 and 57P01-57P03 (the session ended by the server) 3151,
// anything else 3146.
int NumeroDaSqlstate(QStringView sqlstate);

// A libpq result, cleared when it goes.
struct LiberaRisultatoPg {
    void operator()(pg_result* r) const;
};
using RisultatoPg = std::unique_ptr<pg_result, LiberaRisultatoPg>;

// A database on a PostgreSQL server through libpq itself. Every session runs with
// standard_conforming_strings on (the layer's literals double quotes only), DateStyle ISO
// and lock_timeout set from the wait in seconds (3260 when it runs out). No isolation
// statement is sent: READ COMMITTED, the server's default. Values travel as text, their
// types left to the server to infer from where they stand, as a literal's would be.
class BackendPg : public BackendDb {
public:
    // A data-source name: a libpq service when one of that name is defined
    // (pg_service.conf), else the database of that name. The SQL login comes from the
    // parameters; what they leave empty comes from libpq's defaults. A refused login raises
    // 3059; a database that is not there, or a server that does not answer, raises 3146.
    static std::unique_ptr<BackendPg> Apri(const QString& nome, const ParametriApertura& parametri);
    // Databases on the server, reached through its maintenance database ("postgres"). A new
    // one is created with LC_COLLATE and LC_CTYPE 'C' and the citext extension; an existing
    // one is refused with 3146 unless `sostituisci`, which drops it first. Dropping ends the
    // user's own sessions still on it; other users' sessions make it fail (3146).
    static bool EsisteDatabase(const QString& nome, const ParametriApertura& parametri);
    static std::unique_ptr<BackendPg> CreaDatabase(const QString& nome, bool sostituisci,
                                                   const ParametriApertura& parametri);
    static void EliminaDatabase(const QString& nome, const ParametriApertura& parametri);
    ~BackendPg() override;

    const Dialetto& dialetto() const override;
    bool SuServer() const override { return true; }
    bool ScrittoreEsclusivo() const override { return false; }

    std::unique_ptr<IstruzioneDb> Prepara(const QString& sql) override;
    // A text prepared once serves every statement that differs only in its literals: the
    // parse and plan are saved, and the server's answer is the same as for the text written.
    bool LegaLetterali() const override { return true; }
    FormaSql FormaLetterali() const override { return FormaSql::Postgres; }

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

    pg_conn* conn() const { return m_conn; }
    // A name for a statement prepared on the server, never used before on this session.
    std::string NuovoNome();
    // A prepared statement that is no longer wanted: deallocated with a later round trip.
    void Dealloca(std::string nome);
    // What a statement sends: its preparation, or a run of it (prepared, or by its text).
    struct Invio {
        enum Tipo : uint8_t { Preparazione, Preparata, Testo };
        Tipo tipo = Testo;
        const char* nome = nullptr;   // of the prepared statement
        const char* testo = nullptr;  // of the statement (Preparazione, Testo)
        int numValori = 0;
        const char* const* valori = nullptr;  // as text; null for NULL
    };
    // Sends it with the transaction statements held back for it, in one round trip, and
    // gives its result; raises the first failure, which stopped what followed it. A
    // preparation inside a transaction runs under a savepoint of its own in the same round
    // trip: one that fails leaves the transaction usable.
    RisultatoPg Invia(const Invio& invio);
    // A result as it came back: raises the program's error when it is one (a null result
    // is the connection's own failure). A failure on a connection that is no longer open
    // raises 3151, and so does every later call, with the first failure's text.
    RisultatoPg Controlla(pg_result* risultato);
    [[noreturn]] void Solleva(const pg_result* risultato);
    // The names of a table and its columns (by number) from its oid, read once.
    struct NomiTabella {
        QString tabella;
        QHash<int, QString> colonne;
    };
    const NomiTabella& NomiDi(unsigned oid);
    // How a value of the PostgreSQL type (by oid) is read, and the kind of a table column
    // of that type; types that are not built in are looked up by name when `cerca`.
    FamigliaValore FamigliaDi(unsigned oidTipo, TipoCampo* tipoColonna, bool cerca = true);
    // Forgets what it knows of tables (after a change of schema).
    void DimenticaTabelle() { m_nomi.clear(); }

private:
    explicit BackendPg(pg_conn* conn);
    static std::unique_ptr<BackendPg> Connetti(const ConnessionePg& connessione, int secondiAttesa);
    static std::unique_ptr<BackendPg> ApriManutenzione(const ParametriApertura& parametri);
    // Statements of the layer's own that take no values, several in one round trip, after
    // the transaction statements held back.
    void EseguiDiretto(const QString& sql);
    // Sends a statement alone (no pipeline).
    pg_result* InviaSolo(const Invio& invio);
    // Drops a database, from a session on another one.
    void EliminaDatabaseDa(const QString& nome);
    // Raises the loss of the connection, once it was lost.
    void ControllaConnessione() const;
    // The program's error of a failed result (null: the connection's own failure); `persa`:
    // the connection is gone, whatever the server said.
    Errore ErroreDa(const pg_result* risultato, bool persa) const;

    pg_conn* m_conn = nullptr;
    QHash<unsigned, NomiTabella> m_nomi;
    QHash<unsigned, QString> m_tipi;  // type names of types that are not built in
    uint64_t m_prossimoNome = 0;
    std::vector<std::string> m_daDeallocare;
    int m_secondiAttesa = 60;
    bool m_attesaInTransazione = false;
    bool m_inTransazione = false;
    // Transaction statements held back (savepoints and their releases): they go with the
    // next statement, in the same round trip (see CreaPunto).
    std::vector<QByteArray> m_sospese;
    // The failure that lost the connection: every later call raises it again.
    std::optional<Errore> m_interruzione;
};
