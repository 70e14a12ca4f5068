#pragma once

#include "suite/db/AmbitoTrans.h"
#include "suite/db/BackendDb.h"
#include "suite/db/LetteraliSql.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class Recordset;

// A table as the layer writes it: its description and the statements the layer builds on
// it, prepared once. Statements are kept by the set of columns they name.
struct TabellaDb {
    InfoTabella info;
    std::unordered_map<std::string, std::unique_ptr<IstruzioneDb>> inserimenti;
    std::unordered_map<std::string, std::unique_ptr<IstruzioneDb>> aggiornamenti;
    std::unordered_map<std::string, std::unique_ptr<IstruzioneDb>> riletture;
    std::unique_ptr<IstruzioneDb> eliminazione;
    // Bumped by every write through a recordset: tells a recordset whether someone else
    // wrote the table since it last knew its rows to be the latest.
    uint64_t scritture = 0;
};

// State of one transaction scope (see AmbitoTrans).
struct StatoAmbito {
    DbAperto* db = nullptr;  // null once the scope has ended
    int livello = 0;
    uint64_t timbroInizio = 0;
};

// One database open on a connection: its backend, the statement caches, the transaction
// scopes and the recordsets open on it. Internal to the database layer.
class DbAperto {
public:
    DbAperto(QString nome, std::unique_ptr<BackendDb> backend);
    ~DbAperto();
    DbAperto(const DbAperto&) = delete;
    DbAperto& operator=(const DbAperto&) = delete;

    const QString& nome() const { return m_nome; }
    BackendDb& backend() { return *m_backend; }
    const Dialetto& dialetto() const { return m_backend->dialetto(); }

    // A statement that a caller wrote, from a bounded cache (least recently used goes), its
    // literals bound where the backend asks for it. The reference and the values bound hold
    // until the next call.
    IstruzioneDb& Istruzione(const QString& sql);
    // Where the recordsets keep what they build from the columns of the statement that
    // Istruzione returned last (read-only or changeable): shared by every recordset opened on
    // it, dropped with it.
    std::shared_ptr<const void>& FormaIstruzione(bool scrivibile) {
        return m_cache.front().forme[scrivibile ? 1 : 0];
    }
    // Runs a statement to its end; the rows changed.
    int64_t Esegui(const QString& sql);

    // The table as the layer writes it; nullptr when the database has no such table.
    TabellaDb* Tabella(const QString& nome);
    // Bumped when the schema changes (the table descriptions are read again).
    uint64_t GenerazioneSchema() const { return m_generazioneSchema; }

    // ---- Transactions ----
    AmbitoTrans Inizia();
    int Profondita() const { return static_cast<int>(m_ambiti.size()); }
    // Rows read inside a transaction on an engine with one writer at a time stay the
    // latest until the epoch changes (transaction ends, rollbacks, statements of callers).
    bool RigheStabili() const { return !m_ambiti.empty() && m_backend->ScrittoreEsclusivo(); }
    uint64_t Epoca() const { return m_epoca; }

    // ---- Recordsets ----
    void Registra(Recordset* rs);
    void Rimuovi(Recordset* rs);
    // A new stamp for a write by a recordset (compared with the scopes' start stamps).
    uint64_t NuovaScrittura() { return ++m_scritture; }

private:
    friend class AmbitoTrans;
    void Conferma(StatoAmbito& ambito);
    void Annulla(StatoAmbito& ambito);
    void ChiudiDa(int livello);
    void RieseguiToccati(uint64_t timbro) noexcept;
    void DimenticaSchema();
    IstruzioneDb& Preparata(const QString& sql);

    QString m_nome;
    std::unique_ptr<BackendDb> m_backend;

    struct VoceCache {
        QString sql;
        std::unique_ptr<IstruzioneDb> st;
        std::shared_ptr<const void> forme[2];
    };
    std::list<VoceCache> m_cache;
    LetteraliSql m_letterali;  // the literals of the last statement asked for
    QHash<QString, std::list<VoceCache>::iterator> m_indiceCache;

    std::unordered_map<QString, std::unique_ptr<TabellaDb>> m_tabelle;
    uint64_t m_generazioneSchema = 1;

    std::vector<std::shared_ptr<StatoAmbito>> m_ambiti;
    uint64_t m_epoca = 1;
    uint64_t m_scritture = 0;

    std::vector<Recordset*> m_recordset;
};
