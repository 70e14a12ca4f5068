#pragma once

#include "suite/db/BackendDb.h"
#include "suite/db/Cella.h"
#include "suite/db/IndiceNomi.h"
#include "suite/values/Errore.h"
#include "suite/values/Variant.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DbAperto;
struct TabellaDb;

// One recordset: the whole result of its query held in memory, with a current row. The
// model the callers see is documented in GestRecordset.h; this class is internal to the
// layer (GestRecordset addresses it by key).
class Recordset {
public:
    Recordset(DbAperto& db, QString sql, int tipo);
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // Runs the query (the one given, or a new one) and stands on the first row.
    void Apri();
    void Imposta(QString sql, int tipo);

    // Reads; a row that Modifica left to be read again is read first.
    Variant LeggiCampo(QStringView campo, int tipo);
    Variant ValoreCampo(QStringView campo);
    void ScriviCampo(QStringView campo, const Variant& valore);

    void Aggiungi();
    void Modifica();
    void Aggiorna();
    void Riaggiorna();
    void Elimina();

    bool Eof() const { return m_pos >= NumRecord(); }
    bool NessunRecord() const { return m_righe.empty(); }
    int NumRecord() const { return static_cast<int>(m_righe.size()); }
    int Posizione() const { return HaCorrente() ? m_pos : -1; }
    void MuoviPrimo();
    void MuoviSucc();
    void MuoviPrec();
    void MuoviUlt();
    void MuoviA(int posizione);
    bool CercaPrimo(QStringView criteri);
    bool NonTrovato() const { return m_nonTrovato; }

    // Column access by number, for copies between recordsets.
    int NumColonne() const { return static_cast<int>(m_colonne.size()); }
    const QString& NomeColonna(int colonna) const {
        return m_colonne[static_cast<size_t>(colonna)].nome;
    }
    int TrovaColonna(QStringView campo) const;
    bool ColonnaScrivibile(int colonna) const;
    Variant ValoreColonna(int colonna);  // Empty without a current row
    void ScriviColonna(int colonna, const Variant& valore);

    // For the connection: the stamp of the last write, the re-run after a rollback, and
    // the end of the connection.
    uint64_t UltimaScrittura() const { return m_ultimaScrittura; }
    // A load that failed (a new query, or the re-run after a rollback) leaves the recordset
    // without rows it can trust: every use but a new query (ImpostaRs) raises that failure
    // until one succeeds.
    void RieseguiDopoAnnullamento() noexcept;
    void ControllaRiletto() const {
        if (m_guasto) {
            throw *m_guasto;
        }
    }
    void Distacca();
    // Its place in the connection's list of recordsets.
    size_t IndiceDb() const { return m_indiceDb; }
    void ImpostaIndiceDb(size_t indice) { m_indiceDb = indice; }
    // The database it reads; raises 3146 once its connection has closed.
    DbAperto& Db() const;

    struct Colonna {
        QString nome;
        QString tabella;
        QString colonnaOrigine;
        TipoCampo tipo = TipoCampo::Sconosciuto;
        int lunghezza = 0;
        int tabellaRs = -1;       // writable table it belongs to, -1 when read-only
        int colonnaTabella = -1;  // its number in that table
    };
    // A table the recordset writes: which of its columns are the table's.
    struct TabellaForma {
        QString nome;
        TabellaDb* db = nullptr;
        std::vector<int> colonne;  // recordset columns of the table, in recordset order
        std::vector<int> chiave;   // recordset columns of its primary key (empty: none)
    };
    // The columns of a statement, their names and the tables written: the same for every
    // recordset opened on the statement, so built once and shared (DbAperto keeps it with the
    // prepared statement).
    struct Forma {
        std::vector<Colonna> colonne;
        IndiceNomi nomi;
        std::vector<TabellaForma> tabelle;
        uint64_t generazione = 0;  // of the schema it was built on
    };

private:
    // The shared columns seen as a vector.
    class VistaColonne {
    public:
        const Colonna& operator[](size_t i) const { return (*m_v)[i]; }
        size_t size() const { return m_v->size(); }
        auto begin() const { return m_v->begin(); }
        auto end() const { return m_v->end(); }
        void Punta(const std::vector<Colonna>& v) { m_v = &v; }

    private:
        const std::vector<Colonna>* m_v = &Vuote();
        static const std::vector<Colonna>& Vuote();
    };
    // A table the recordset writes, with the statements it last used on it.
    struct Tabella {
        const TabellaForma* f = nullptr;  // in m_forma
        uint64_t scrittureViste = 0;
        std::string chiaveInserimento, chiaveAggiornamento;
        IstruzioneDb* inserimento = nullptr;
        IstruzioneDb* aggiornamento = nullptr;
        IstruzioneDb* rilettura = nullptr;
        IstruzioneDb* rileggiBlocco = nullptr;
        IstruzioneDb* eliminazione = nullptr;
    };
    struct Riga {
        Cella* celle;        // NumColonne cells in m_blocchi
        uint64_t epoca = 0;  // when its values were last known to be the database's
    };
    // The epoch of a row that must be read again before its next read.
    static constexpr uint64_t DaRileggere = ~uint64_t{0};
    // Added to the epoch of a row whose lock this transaction holds (on an engine that locks
    // rows: it read the row FOR UPDATE or wrote it).
    static constexpr uint64_t RigaBloccata = uint64_t{1} << 62;
    enum class Modo { Nessuno, Aggiunta, Modifica };

    bool HaCorrente() const { return !m_senzaCorrente && m_pos >= 0 && m_pos < NumRecord(); }
    const Cella* Corrente();
    Cella* CellePerRiga();
    void Ordina(const std::vector<int>& colonne);
    void Carica();
    void CaricaRighe();
    void ScartaRighe();
    void PreparaColonne(IstruzioneDb& st);
    std::shared_ptr<Forma> NuovaForma(IstruzioneDb& st) const;
    void PreparaTabelle(Forma& forma) const;
    void AdottaForma(std::shared_ptr<const Forma> forma);
    void AssicuraTabelle();
    void ControllaScrivibile(const char* operazione) const;
    void ControllaCorrente(const char* operazione) const;
    void CancellaModifica();
    void FineModifica();
    bool RigaAttuale(const Riga& riga) const;
    bool Rileggi(int riga, bool blocca);
    void RileggiPrimaDiLeggere();
    void SegnaScrittura(const std::vector<int>& tabelle, bool rigaAttuale);
    void Inserisci(int tabella, const std::vector<int>& colonne);
    void AggiornaTabella(int tabella, const std::vector<int>& colonne);
    std::string ChiaveColonne(const Tabella& t, const std::vector<int>& colonne) const;
    const Cella& CellaOriginale(int colonna) const;

    DbAperto* m_db;
    size_t m_indiceDb = 0;
    QString m_sql;
    int m_tipo;
    std::shared_ptr<const Forma> m_forma;
    VistaColonne m_colonne;  // m_forma's
    std::vector<Tabella> m_tabelle;

    std::vector<Riga> m_righe;
    BlocchiCelle m_blocchi;
    ArenaTesti m_arena;
    int m_pos = 0;
    bool m_senzaCorrente = false;  // after Elimina, until a move
    bool m_nonTrovato = false;

    Modo m_modo = Modo::Nessuno;
    std::vector<uint8_t> m_cambiato;
    std::vector<int> m_elencoCambiati;
    std::vector<Cella> m_originali;
    // Scratch lists of Aggiorna, kept to spare allocations on every row.
    std::vector<int> m_ordinate;
    std::vector<std::vector<int>> m_perTabella;
    std::vector<int> m_tabelleScritte;
    uint64_t m_ultimaScrittura = 0;
    std::shared_ptr<const Errore> m_guasto;  // why the last load failed
};
