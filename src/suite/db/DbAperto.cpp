/*
 * Serves one open database: caller statements pass through Istruzione, which may lift literals
 * into bound values, and Preparata, a cache of at most 64 prepared statements that drops the least
 * recently used. Nested scopes map level 1 to a real transaction and deeper levels to savepoints
 * named by level. m_epoca is bumped whenever rows held by recordsets may be stale, and a rollback
 * reruns the recordsets written since the scope began.
 */
#include "suite/db/DbAperto.h"

#include "suite/db/Recordset.h"
#include "suite/values/Errore.h"

#include <algorithm>

namespace {

constexpr size_t CapienzaCache = 64;

// Only the first word after trimming counts, in any case: "  drop table t" matches, while a CREATE
// further in does not.
bool CambiaSchema(const QString& sql) {
    const QStringView t = QStringView(sql).trimmed();
    for (const char* parola : {"CREATE", "DROP", "ALTER"}) {
        if (t.startsWith(QLatin1String(parola), Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

}  // namespace

DbAperto::DbAperto(QString nome, std::unique_ptr<BackendDb> backend)
    : m_nome(std::move(nome)), m_backend(std::move(backend)) {}

DbAperto::~DbAperto() {
    // An open transaction is rolled back; scopes and recordsets that outlive the
    // connection find it gone.
    if (!m_ambiti.empty()) {
        // A destructor must not throw, so a failed rollback is ignored.
        try {
            m_backend->Annulla();
        } catch (...) {
        }
    }
    for (auto& a : m_ambiti) {
        a->db = nullptr;
    }
    for (Recordset* rs : m_recordset) {
        rs->Distacca();
    }
    m_cache.clear();
    m_tabelle.clear();
}

IstruzioneDb& DbAperto::Istruzione(const QString& sql) {
    // On success, literal i of m_letterali.valori is bound at index i of the statement prepared
    // from m_letterali.testo.
    if (m_backend->LegaLetterali() && m_letterali.Separa(sql, m_backend->FormaLetterali())) {
        IstruzioneDb* st = nullptr;
        try {
            st = &Preparata(m_letterali.testo);
        } catch (const Errore&) {
            // A place where the engine takes no placeholder: the text as it was written
            // (whose own failure, if any, is the one to report).
            return Preparata(sql);
        }
        for (size_t i = 0; i < m_letterali.valori.size(); ++i) {
            const LetteraleLegato& v = m_letterali.valori[i];
            Cella c;
            switch (v.tipo) {
                case LetteraleLegato::Intero:
                    c = Cella::DaIntero(v.intero);
                    break;
                case LetteraleLegato::Doppio:
                    c = Cella::DaDoppio(v.doppio);
                    break;
                case LetteraleLegato::Testo:
                case LetteraleLegato::Decimale:
                    // The bytes stay in m_letterali until the next statement is asked for.
                    c = Cella::DaTesto(m_letterali.testi.data() + v.inizio,
                                       static_cast<uint32_t>(v.lunghezza));
                    break;
            }
            st->LegaCella(static_cast<int>(i), c, TipoCampo::Sconosciuto);
        }
        return *st;
    }
    return Preparata(sql);
}

IstruzioneDb& DbAperto::Preparata(const QString& sql) {
    // A hit moves the entry to the front with splice, which keeps the iterators in m_indiceCache
    // valid; on a miss, a Prepara that throws leaves the cache as it was.
    auto it = m_indiceCache.find(sql);
    if (it != m_indiceCache.end()) {
        m_cache.splice(m_cache.begin(), m_cache, it.value());
        return *m_cache.front().st;
    }
    auto st = m_backend->Prepara(sql);
    if (m_cache.size() >= CapienzaCache) {
        m_indiceCache.remove(m_cache.back().sql);
        m_cache.pop_back();
    }
    // The front entry is the one FormaIstruzione reads, and its forms start empty.
    m_cache.push_front(VoceCache{sql, std::move(st), {}});
    m_indiceCache.insert(sql, m_cache.begin());
    return *m_cache.front().st;
}

int64_t DbAperto::Esegui(const QString& sql) {
    // Tested before running; the schema is forgotten only after a run that did not throw.
    const bool ddl = CambiaSchema(sql);
    IstruzioneDb& st = Istruzione(sql);
    int64_t cambiate = 0;
    try {
        while (st.Passo()) {
        }
        cambiate = st.SolaLettura() ? 0 : st.RigheCambiate();
        const bool scrive = !st.SolaLettura();
        st.Azzera();
        if (scrive) {
            // Rows that recordsets hold may no longer be the latest.
            ++m_epoca;
        }
    } catch (...) {
        // A failed run still resets the statement for its next use and bumps the epoch, since part
        // of it may have written.
        st.Azzera();
        ++m_epoca;
        throw;
    }
    if (ddl) {
        DimenticaSchema();
    }
    return cambiate;
}

TabellaDb* DbAperto::Tabella(const QString& nome) {
    // Keyed by lower-case name, so case is ignored; a table that does not exist is not kept, so
    // every lookup of it asks the backend again.
    const QString chiave = nome.toLower();
    auto it = m_tabelle.find(chiave);
    if (it != m_tabelle.end()) {
        return it->second.get();
    }
    auto t = std::make_unique<TabellaDb>();
    t->info = m_backend->LeggiTabella(nome);
    if (!t->info.esiste()) {
        return nullptr;
    }
    TabellaDb* p = t.get();
    m_tabelle.emplace(chiave, std::move(t));
    return p;
}

void DbAperto::DimenticaSchema() {
    m_tabelle.clear();
    m_cache.clear();
    m_indiceCache.clear();
    ++m_generazioneSchema;
    ++m_epoca;
}

AmbitoTrans DbAperto::Inizia() {
    auto stato = std::make_shared<StatoAmbito>();
    stato->db = this;
    // With two scopes open the new one is level 3, savepoint evaspre_3; timbroInizio is the write
    // counter now, for RieseguiToccati.
    stato->livello = static_cast<int>(m_ambiti.size()) + 1;
    stato->timbroInizio = m_scritture;
    if (stato->livello == 1) {
        m_backend->Inizia();
        // Other connections may have written since the rows were read.
        ++m_epoca;
    } else {
        m_backend->CreaPunto(QStringLiteral("evaspre_%1").arg(stato->livello));
    }
    // Pushed only after the backend call succeeded, so a failed begin leaves no level behind.
    m_ambiti.push_back(stato);
    return AmbitoTrans(std::move(stato));
}

void DbAperto::ChiudiDa(int livello) {
    // Closes livello and every scope above it, nulling db so AmbitoTrans values holding them turn
    // inert; with levels 1 to 3 open, livello 2 leaves level 1.
    while (static_cast<int>(m_ambiti.size()) >= livello) {
        m_ambiti.back()->db = nullptr;
        m_ambiti.pop_back();
    }
}

void DbAperto::Conferma(StatoAmbito& ambito) {
    const int livello = ambito.livello;
    if (static_cast<int>(m_ambiti.size()) > livello) {
        // Scopes begun inside this one and never committed are rolled back.
        Annulla(*m_ambiti[static_cast<size_t>(livello)]);
    }
    try {
        if (livello == 1) {
            m_backend->Conferma();
        } else {
            m_backend->RilasciaPunto(QStringLiteral("evaspre_%1").arg(livello));
        }
    } catch (...) {
        // A failed commit or release rolls the scope back, closing it, before the error goes on.
        Annulla(ambito);
        throw;
    }
    ChiudiDa(livello);
    // A released savepoint's changes stay in the open transaction, so only the level-1 commit
    // bumps the epoch.
    if (livello == 1) {
        ++m_epoca;
    }
}

void DbAperto::Annulla(StatoAmbito& ambito) {
    const int livello = ambito.livello;
    const uint64_t timbro = ambito.timbroInizio;
    // Closed and bumped before the backend call, so the scope ends and touched recordsets rerun
    // even when the rollback throws.
    ChiudiDa(livello);
    ++m_epoca;
    try {
        if (livello == 1) {
            m_backend->Annulla();
        } else {
            m_backend->TornaAlPunto(QStringLiteral("evaspre_%1").arg(livello));
        }
    } catch (...) {
        RieseguiToccati(timbro);
        throw;
    }
    RieseguiToccati(timbro);
}

void DbAperto::RieseguiToccati(uint64_t timbro) noexcept {
    // A copy: running a query again never opens or closes recordsets, but stay safe.
    const std::vector<Recordset*> elenco = m_recordset;
    for (Recordset* rs : elenco) {
        // With timbroInizio 5, a recordset last written at stamp 7 reruns; one at stamp 5 does
        // not.
        if (rs->UltimaScrittura() > timbro) {
            rs->RieseguiDopoAnnullamento();
        }
    }
}

void DbAperto::Registra(Recordset* rs) {
    rs->ImpostaIndiceDb(m_recordset.size());
    m_recordset.push_back(rs);
}

void DbAperto::Rimuovi(Recordset* rs) {
    // A run holds thousands open (its locks): the last one takes the place of the one that goes.
    const size_t i = rs->IndiceDb();
    // Ignores a recordset not registered here. Removing B from [A, B, C] moves C into B's slot,
    // giving [A, C] with C's index 1.
    if (i < m_recordset.size() && m_recordset[i] == rs) {
        m_recordset[i] = m_recordset.back();
        m_recordset[i]->ImpostaIndiceDb(i);
        m_recordset.pop_back();
    }
}

// ---- AmbitoTrans ----

AmbitoTrans& AmbitoTrans::operator=(AmbitoTrans&& altro) noexcept {
    if (this != &altro) {
        // The scope held now is rolled back before the other is taken over; self-assignment is
        // skipped.
        AnnullaSilenzioso();
        m_stato = std::move(altro.m_stato);
    }
    return *this;
}

AmbitoTrans::~AmbitoTrans() {
    AnnullaSilenzioso();
}

void AmbitoTrans::AnnullaSilenzioso() noexcept {
    // Serves the destructor and move assignment, which must not throw, so rollback errors are
    // dropped.
    try {
        Annulla();
    } catch (...) {
    }
}

void AmbitoTrans::Conferma() {
    if (m_stato && m_stato->db) {
        m_stato->db->Conferma(*m_stato);
    }
}

void AmbitoTrans::Annulla() {
    if (m_stato && m_stato->db) {
        m_stato->db->Annulla(*m_stato);
    }
}

bool AmbitoTrans::Aperto() const {
    return m_stato && m_stato->db;
}

int AmbitoTrans::Livello() const {
    return Aperto() ? m_stato->livello : 0;
}
