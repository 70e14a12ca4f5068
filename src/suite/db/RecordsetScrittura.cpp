// Writing through a recordset: the edit buffer and the statements on each table it writes.
#include "suite/db/DbAperto.h"
#include "suite/db/Dialetto.h"
#include "suite/db/Recordset.h"
#include "suite/db/ValoriCampo.h"
#include "suite/values/CodiciTipo.h"
#include "suite/values/Errore.h"

#include <algorithm>

namespace {

// Resets the statement on every way out of the scope, a raised error included, so a cached
// statement shared through the table is ready for its next use.
struct AzzeraAllaFine {
    IstruzioneDb& st;
    ~AzzeraAllaFine() { st.Azzera(); }
};

// Raises an Errore with the number's standard description and the given origin text.
[[noreturn]] void ErroreRecordset(int numero, const QString& origine) {
    throw Errore(numero, DescrizioneErrore(numero), origine);
}

// WHERE text on the table's primary key with numbered parameters starting at primoParametro: a key
// (id, anno) from 3 gives "id = ?3 AND anno = ?4".
QString CondizioneChiave(const TabellaDb& t, int primoParametro) {
    QStringList parti;
    int p = primoParametro;
    for (const QString& k : t.info.chiave) {
        parti << QStringLiteral("%1 = ?%2").arg(k).arg(p++);
    }
    return parti.join(QStringLiteral(" AND "));
}

}  // namespace

void Recordset::ControllaScrivibile(const char* operazione) const {
    // Refuses read-only and forward-only recordsets, and one with no writable table.
    if (m_tipo == kRsSoloLettura || m_tipo == kRsSoloAvanti || m_tabelle.empty()) {
        ErroreRecordset(ErrDriver, QStringLiteral("%1: il recordset è di sola lettura")
                                       .arg(QString::fromUtf8(operazione)));
    }
}

void Recordset::ControllaCorrente(const char* operazione) const {
    // Raised when nothing is current: past the end, empty, or right after Elimina.
    if (!HaCorrente()) {
        ErroreRecordset(
            ErrNessunRecord,
            QStringLiteral("%1: nessun record corrente").arg(QString::fromUtf8(operazione)));
    }
}

// ---- The edit buffer ----

void Recordset::Aggiungi() {
    // A pending edit is dropped first, so an earlier unsaved added row is popped before the new
    // one goes on.
    CancellaModifica();
    AssicuraTabelle();
    // The check on m_tabelle comes after AssicuraTabelle.
    ControllaScrivibile("Aggiungi");
    Cella* celle = CellePerRiga();
    std::fill_n(celle, m_colonne.size(), Cella());  // a block may come back from another recordset
    // The row is appended and becomes current, but reaches the database only at Aggiorna;
    // CancellaModifica pops it.
    m_righe.push_back({celle, 0});
    m_pos = NumRecord() - 1;
    m_senzaCorrente = false;
    m_modo = Modo::Aggiunta;
}

void Recordset::Modifica() {
    CancellaModifica();
    AssicuraTabelle();
    ControllaScrivibile("Modifica");
    ControllaCorrente("Modifica");
    for (const Tabella& t : m_tabelle) {
        // Every written table needs a primary key, since AggiornaTabella finds the row by it.
        if (t.f->chiave.empty()) {
            ErroreRecordset(ErrDriver, QStringLiteral("Modifica: la tabella %1 non ha chiave "
                                                      "primaria, si possono solo aggiungere righe")
                                           .arg(t.f->nome));
        }
    }
    // Reads after Modifica see the latest committed values. A server reads the row again
    // now, locking it, unless this transaction already holds its lock (then no one else can
    // have changed it); SQLite reads it at the first read that follows (a row another
    // connection may have changed), or not at all when inside the transaction nothing
    // else can have changed it.
    Riga& riga = m_righe[static_cast<size_t>(m_pos)];
    if (!RigaAttuale(riga)) {
        const QString blocco = Db().dialetto().SuffissoBloccoRiga();
        if (blocco.isEmpty()) {
            riga.epoca = DaRileggere;
        } else if (!Rileggi(m_pos, true)) {
            ErroreRecordset(
                ErrDatiCambiati,
                QStringLiteral("Modifica: il record è stato eliminato da un altro utente"));
        }
    }
    // Holds, per changed column, the value to go back to and the key value UPDATE searches by.
    m_originali.resize(m_colonne.size());
    m_modo = Modo::Modifica;
}

void Recordset::ScriviCampo(QStringView campo, const Variant& valore) {
    if (m_modo == Modo::Nessuno) {
        // With nothing current this raises the "no current record" message; otherwise the one
        // asking for Aggiungi or Modifica.
        ControllaCorrente("ScriviCampo");
        ErroreRecordset(ErrNessunRecord,
                        QStringLiteral("ScriviCampo %1: chiamare prima Aggiungi o Modifica")
                            .arg(campo.toString()));
    }
    const int i = TrovaColonna(campo);
    if (i < 0) {
        ErroreRecordset(
            ErrDriver,
            QStringLiteral("ScriviCampo: il campo %1 non è nel recordset").arg(campo.toString()));
    }
    ScriviColonna(i, valore);
}

void Recordset::ScriviColonna(int colonna, const Variant& valore) {
    if (m_modo == Modo::Nessuno) {
        ControllaCorrente("ScriviCampo");
        ErroreRecordset(ErrNessunRecord,
                        QStringLiteral("ScriviCampo: chiamare prima Aggiungi o Modifica"));
    }
    const size_t i = static_cast<size_t>(colonna);
    const Colonna& c = m_colonne[i];
    // tabellaRs is -1 for a computed column (no table) or for a table whose primary key is not
    // wholly in the recordset.
    if (c.tabellaRs < 0) {
        ErroreRecordset(
            ErrDriver,
            c.tabella.isEmpty()
                ? QStringLiteral("ScriviCampo: il campo %1 è calcolato, non si scrive").arg(c.nome)
                : QStringLiteral("ScriviCampo: il campo %1.%2 non si scrive da questo "
                                 "recordset (la sua chiave primaria non vi è intera)")
                      .arg(c.tabella, c.colonnaOrigine));
    }
    // The value is converted before anything is marked, so should the conversion raise, the row
    // and the edit lists stay as they were.
    const Cella nuova = CellaPerColonna(valore, c.tipo, m_arena);
    Cella& cella = m_righe[static_cast<size_t>(m_pos)].celle[i];
    // The original is saved only on the first write to a column, so two writes still leave the
    // database's value to restore and to search by. An added row keeps no originals: cancelling
    // pops it.
    if (!m_cambiato[i]) {
        m_cambiato[i] = 1;
        m_elencoCambiati.push_back(colonna);
        if (m_modo == Modo::Modifica) {
            m_originali[i] = cella;
        }
    }
    cella = nuova;
}

void Recordset::FineModifica() {
    // Clears only the flags listed, sparing a pass over every column.
    for (int c : m_elencoCambiati) {
        m_cambiato[static_cast<size_t>(c)] = 0;
    }
    m_elencoCambiati.clear();
    m_modo = Modo::Nessuno;
}

void Recordset::CancellaModifica() {
    if (m_modo == Modo::Aggiunta) {
        // The added row was never stored: it goes, and no row is current.
        m_righe.pop_back();
        m_pos = NumRecord();
        m_senzaCorrente = false;
    } else if (m_modo == Modo::Modifica && HaCorrente()) {
        Cella* riga = m_righe[static_cast<size_t>(m_pos)].celle;
        for (int c : m_elencoCambiati) {
            riga[c] = m_originali[static_cast<size_t>(c)];
        }
    }
    FineModifica();
}

// The cell as the database still has it: for an edited key column, the old value. With id changed
// from 5 to 7, the UPDATE sets 7 and searches WHERE id = 5.
const Cella& Recordset::CellaOriginale(int colonna) const {
    if (m_modo == Modo::Modifica && m_cambiato[static_cast<size_t>(colonna)]) {
        return m_originali[static_cast<size_t>(colonna)];
    }
    return m_righe[static_cast<size_t>(m_pos)].celle[colonna];
}

void Recordset::Ordina(const std::vector<int>& colonne) {
    // The layer's statements name a table's columns in the table's order.
    m_ordinate.assign(colonne.begin(), colonne.end());
    // Sorted by the column's number in its table, so the names in a statement and the values bound
    // follow one order.
    std::sort(m_ordinate.begin(), m_ordinate.end(), [this](int a, int b) {
        return m_colonne[static_cast<size_t>(a)].colonnaTabella <
               m_colonne[static_cast<size_t>(b)].colonnaTabella;
    });
}

// ---- Storing ----

void Recordset::Aggiorna() {
    // Without an edit, ControllaCorrente raises first if nothing is current.
    if (m_modo == Modo::Nessuno) {
        ControllaCorrente("Aggiorna");
        ErroreRecordset(ErrNessunRecord, QStringLiteral("Aggiorna senza Aggiungi o Modifica"));
    }
    AssicuraTabelle();
    DbAperto& db = Db();
    std::vector<std::vector<int>>& perTabella = m_perTabella;
    perTabella.resize(m_tabelle.size());
    for (auto& elenco : perTabella) {
        elenco.clear();
    }
    // Changed columns grouped by the table they belong to.
    for (int c : m_elencoCambiati) {
        const int t = m_colonne[static_cast<size_t>(c)].tabellaRs;
        if (t >= 0) {
            perTabella[static_cast<size_t>(t)].push_back(c);
        }
    }
    std::vector<int>& tabelle = m_tabelleScritte;
    tabelle.clear();
    for (size_t t = 0; t < perTabella.size(); ++t) {
        if (!perTabella[t].empty()) {
            tabelle.push_back(static_cast<int>(t));
        }
    }
    const bool aggiunta = m_modo == Modo::Aggiunta;
    // An added row with no column written is still inserted, into the first table, with DEFAULT
    // VALUES.
    if (aggiunta && tabelle.empty() && !m_tabelle.empty()) {
        tabelle.push_back(0);
    }
    // A row spread over several tables is written whole or not at all; so is a row on an
    // engine where a failed statement would spoil the caller's transaction.
    const bool conAmbito =
        tabelle.size() > 1 || (db.Profondita() > 0 && db.dialetto().ErroreGuastaTransazione());
    // On any failure the edit is dropped (an added row popped, edited cells restored) and the
    // error passes on; the scope is left without Conferma.
    try {
        AmbitoTrans ambito;
        if (conAmbito) {
            ambito = db.Inizia();
        }
        for (int t : tabelle) {
            if (aggiunta) {
                Inserisci(t, perTabella[static_cast<size_t>(t)]);
            } else {
                AggiornaTabella(t, perTabella[static_cast<size_t>(t)]);
            }
        }
        ambito.Conferma();
    } catch (...) {
        CancellaModifica();
        throw;
    }
    bool attuale = true;
    if (aggiunta) {
        // The row in memory is the database's unless the database filled columns itself.
        attuale = tabelle.size() == m_tabelle.size();
        for (int c = 0; c < NumColonne() && attuale; ++c) {
            const Colonna& col = m_colonne[static_cast<size_t>(c)];
            if (col.tabellaRs >= 0 && !m_cambiato[static_cast<size_t>(c)] &&
                m_tabelle[static_cast<size_t>(col.tabellaRs)]
                    .f->db->info.colonne[static_cast<size_t>(col.colonnaTabella)]
                    .predefinito) {
                attuale = false;
            }
        }
    }
    // A Modifica that wrote no column touched no table and marks nothing.
    if (!tabelle.empty()) {
        SegnaScrittura(tabelle, attuale);
    }
    FineModifica();
}

std::string Recordset::ChiaveColonne(const Tabella& t, const std::vector<int>& colonne) const {
    // One bit per column of the table, marking the columns written; it keys the caches of prepared
    // statements. For a 10-column table written at columns 0 and 9: two bytes, 0x01 then 0x02.
    std::string chiave((t.f->db->info.colonne.size() + 7) / 8, '\0');
    for (int c : colonne) {
        const int k = m_colonne[static_cast<size_t>(c)].colonnaTabella;
        chiave[static_cast<size_t>(k / 8)] |= static_cast<char>(1 << (k % 8));
    }
    return chiave;
}

void Recordset::Inserisci(int tabella, const std::vector<int>& colonne) {
    Tabella& t = m_tabelle[static_cast<size_t>(tabella)];
    Ordina(colonne);
    const std::vector<int>& ordinate = m_ordinate;
    std::string chiave = ChiaveColonne(t, ordinate);
    // The statement last used is kept while the same columns are written; otherwise one is looked
    // up in the table's shared map and prepared only once per set of columns.
    if (!t.inserimento || chiave != t.chiaveInserimento) {
        auto& st = t.f->db->inserimenti[chiave];
        if (!st) {
            QStringList nomi, segni;
            for (size_t i = 0; i < ordinate.size(); ++i) {
                const Colonna& c = m_colonne[static_cast<size_t>(ordinate[i])];
                nomi << t.f->db->info.colonne[static_cast<size_t>(c.colonnaTabella)].nome;
                segni << QStringLiteral("?%1").arg(i + 1);
            }
            const QString sql = nomi.isEmpty()
                                    ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(t.f->nome)
                                    : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                          .arg(t.f->nome, nomi.join(QStringLiteral(", ")),
                                               segni.join(QStringLiteral(", ")));
            st = Db().backend().Prepara(sql);
        }
        t.inserimento = st.get();
        t.chiaveInserimento = std::move(chiave);
    }
    IstruzioneDb& st = *t.inserimento;
    AzzeraAllaFine azzera{st};
    const Cella* riga = m_righe[static_cast<size_t>(m_pos)].celle;
    // Bound in the same sorted order as the column names of the statement.
    for (size_t i = 0; i < ordinate.size(); ++i) {
        const int c = ordinate[i];
        st.LegaCella(static_cast<int>(i), riga[c], m_colonne[static_cast<size_t>(c)].tipo);
    }
    st.Passo();
}

void Recordset::AggiornaTabella(int tabella, const std::vector<int>& colonne) {
    Tabella& t = m_tabelle[static_cast<size_t>(tabella)];
    Ordina(colonne);
    const std::vector<int>& ordinate = m_ordinate;
    std::string chiave = ChiaveColonne(t, ordinate);
    // Same caching as Inserisci, on the table's map of UPDATE statements.
    if (!t.aggiornamento || chiave != t.chiaveAggiornamento) {
        auto& st = t.f->db->aggiornamenti[chiave];
        if (!st) {
            QStringList set;
            for (size_t i = 0; i < ordinate.size(); ++i) {
                const Colonna& c = m_colonne[static_cast<size_t>(ordinate[i])];
                set << QStringLiteral("%1 = ?%2")
                           .arg(t.f->db->info.colonne[static_cast<size_t>(c.colonnaTabella)].nome)
                           .arg(i + 1);
            }
            st = Db().backend().Prepara(
                QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                    .arg(t.f->nome, set.join(QStringLiteral(", ")),
                         CondizioneChiave(*t.f->db, static_cast<int>(ordinate.size()) + 1)));
        }
        t.aggiornamento = st.get();
        t.chiaveAggiornamento = std::move(chiave);
    }
    IstruzioneDb& st = *t.aggiornamento;
    AzzeraAllaFine azzera{st};
    const Cella* riga = m_righe[static_cast<size_t>(m_pos)].celle;
    int p = 0;
    for (const int c : ordinate) {
        st.LegaCella(p++, riga[c], m_colonne[static_cast<size_t>(c)].tipo);
    }
    // The key is bound from the original cells, so an edited key still finds the stored row.
    for (const int c : t.f->chiave) {
        st.LegaCella(p++, CellaOriginale(c), m_colonne[static_cast<size_t>(c)].tipo);
    }
    st.Passo();
    // No row changed means no row had that key: deleted elsewhere. Aggiorna then drops the edit.
    if (st.RigheCambiate() == 0) {
        ErroreRecordset(
            ErrDatiCambiati,
            QStringLiteral("Aggiorna: il record di %1 è stato eliminato da un altro utente")
                .arg(t.f->nome));
    }
}

void Recordset::SegnaScrittura(const std::vector<int>& tabelle, bool rigaAttuale) {
    DbAperto& db = Db();
    // Stamps this recordset's last write with a fresh number from the connection.
    m_ultimaScrittura = db.NuovaScrittura();
    for (int i : tabelle) {
        Tabella& t = m_tabelle[static_cast<size_t>(i)];
        // The rows this recordset holds stay the latest only when it was the last writer.
        const bool vista = t.scrittureViste == t.f->db->scritture;
        ++t.f->db->scritture;
        if (vista) {
            t.scrittureViste = t.f->db->scritture;
        }
    }
    if (HaCorrente()) {
        uint64_t& epoca = m_righe[static_cast<size_t>(m_pos)].epoca;
        // A row still waiting to be read again stays marked, so that read still happens.
        if (epoca != DaRileggere) {
            // Inside a transaction a server holds the lock of every row written, until the
            // end (or a rollback, which changes the epoch): of the whole row when every
            // table of it was written.
            const bool bloccata = db.Profondita() > 0 && tabelle.size() == m_tabelle.size() &&
                                  !db.dialetto().SuffissoBloccoRiga().isEmpty();
            // A row not known to match the database gets epoch 0.
            epoca = rigaAttuale ? db.Epoca() | (bloccata ? RigaBloccata : 0) : 0;
        }
    }
}

bool Recordset::RigaAttuale(const Riga& riga) const {
    // With the connection closed no row counts as current.
    if (!m_db) {
        return false;
    }
    // Rows stay the latest while one writer at a time holds the database, or while this
    // transaction holds the row's lock.
    const bool attuale = m_db->RigheStabili() ? riga.epoca == m_db->Epoca()
                                              : m_db->Profondita() > 0 &&
                                                    riga.epoca == (m_db->Epoca() | RigaBloccata);
    if (!attuale) {
        return false;
    }
    // A write to any of its tables by another recordset makes the rows old as well.
    for (const Tabella& t : m_tabelle) {
        if (t.scrittureViste != t.f->db->scritture) {
            return false;
        }
    }
    return true;
}

bool Recordset::Rileggi(int indiceRiga, bool blocca) {
    DbAperto& db = Db();
    Riga& riga = m_righe[static_cast<size_t>(indiceRiga)];
    bool trovata = true;
    for (Tabella& t : m_tabelle) {
        if (t.f->chiave.empty()) {
            continue;
        }
        // A table of an outer join that found no row for this one: nothing to read again.
        if (std::all_of(t.f->chiave.begin(), t.f->chiave.end(),
                        [&riga](int c) { return riga.celle[c].nulla(); })) {
            continue;
        }
        Ordina(t.f->colonne);
        const std::vector<int>& ordinate = m_ordinate;
        // One statement per mode is enough here: the same columns, all of the table's, are always
        // read.
        IstruzioneDb*& cache = blocca ? t.rileggiBlocco : t.rilettura;
        if (!cache) {
            const std::string chiave =
                (blocca ? std::string("B") : std::string("L")) + ChiaveColonne(t, ordinate);
            auto& st = t.f->db->riletture[chiave];
            if (!st) {
                QStringList nomi;
                for (int c : ordinate) {
                    nomi << t.f->db->info
                                .colonne[static_cast<size_t>(
                                    m_colonne[static_cast<size_t>(c)].colonnaTabella)]
                                .nome;
                }
                st = db.backend().Prepara(
                    QStringLiteral("SELECT %1 FROM %2 WHERE %3%4")
                        .arg(nomi.join(QStringLiteral(", ")), t.f->nome,
                             CondizioneChiave(*t.f->db, 1),
                             blocca ? db.dialetto().SuffissoBloccoRiga() : QString()));
            }
            cache = st.get();
        }
        IstruzioneDb& st = *cache;
        AzzeraAllaFine azzera{st};
        int p = 0;
        for (const int c : t.f->chiave) {
            // The key is bound from the row's cells as they are now.
            st.LegaCella(p++, riga.celle[c], m_colonne[static_cast<size_t>(c)].tipo);
        }
        // A missing row marks the whole read as failed, but the other tables are still read.
        if (!st.Passo()) {
            trovata = false;
            continue;
        }
        for (size_t j = 0; j < ordinate.size(); ++j) {
            const int c = ordinate[j];
            riga.celle[c] =
                st.LeggiCella(static_cast<int>(j), m_colonne[static_cast<size_t>(c)].tipo, m_arena);
        }
    }
    // The epoch moves only when every table found its row; the lock flag only for a locking read
    // inside a transaction.
    if (trovata) {
        riga.epoca = db.Epoca() | (blocca && db.Profondita() > 0 ? RigaBloccata : 0);
    }
    return trovata;
}

void Recordset::RileggiPrimaDiLeggere() {
    Riga& riga = m_righe[static_cast<size_t>(m_pos)];
    // Values written since Modifica stay; the re-read values become the ones to go back to.
    std::vector<std::pair<int, Cella>> scritte;
    if (m_modo == Modo::Modifica) {
        for (int c : m_elencoCambiati) {
            scritte.emplace_back(c, riga.celle[c]);
        }
    }
    const bool trovata = Rileggi(m_pos, false);
    // A vanished row gets epoch 0, so RigaAttuale no longer counts it as current; outside an edit
    // it keeps its old values and no error is raised.
    if (!trovata) {
        riga.epoca = 0;
        if (m_modo == Modo::Modifica) {
            CancellaModifica();
            ErroreRecordset(
                ErrDatiCambiati,
                QStringLiteral("Modifica: il record è stato eliminato da un altro utente"));
        }
        return;
    }
    // The freshly read values become the ones to restore and to search by; the written values go
    // back in place.
    for (const auto& [c, cella] : scritte) {
        m_originali[static_cast<size_t>(c)] = riga.celle[c];
        riga.celle[c] = cella;
    }
}

void Recordset::Riaggiorna() {
    CancellaModifica();
    AssicuraTabelle();
    // Nothing current, or nothing writable, leaves nothing to read.
    if (!HaCorrente() || m_tabelle.empty()) {
        return;
    }
    // The result is not checked: a row deleted elsewhere keeps the values already held.
    Rileggi(m_pos, false);
}

void Recordset::Elimina() {
    // Taken before CancellaModifica, which resets m_modo.
    const bool eraAggiunta = m_modo == Modo::Aggiunta;
    CancellaModifica();
    AssicuraTabelle();
    ControllaScrivibile("Elimina");
    // The unsaved added row has already been popped by CancellaModifica; the call still raises.
    if (eraAggiunta) {
        ErroreRecordset(ErrNessunRecord,
                        QStringLiteral("Elimina: la riga aggiunta non era salvata"));
    }
    ControllaCorrente("Elimina");
    // On a join the row of the driving table goes: the first table the recordset writes.
    Tabella& t = m_tabelle.front();
    if (t.f->chiave.empty()) {
        ErroreRecordset(
            ErrDriver,
            QStringLiteral("Elimina: la tabella %1 non ha chiave primaria").arg(t.f->nome));
    }
    if (!t.eliminazione) {
        // One DELETE statement per table, shared by every recordset on it.
        if (!t.f->db->eliminazione) {
            t.f->db->eliminazione =
                Db().backend().Prepara(QStringLiteral("DELETE FROM %1 WHERE %2")
                                           .arg(t.f->nome, CondizioneChiave(*t.f->db, 1)));
        }
        t.eliminazione = t.f->db->eliminazione.get();
    }
    {
        IstruzioneDb& st = *t.eliminazione;
        AzzeraAllaFine azzera{st};
        int p = 0;
        const Cella* riga = m_righe[static_cast<size_t>(m_pos)].celle;
        for (const int c : t.f->chiave) {
            st.LegaCella(p++, riga[c], m_colonne[static_cast<size_t>(c)].tipo);
        }
        st.Passo();
    }
    // Runs before the erase, while the deleted row is still current, so its epoch is set to 0; the
    // write is counted on the first table only.
    SegnaScrittura({0}, false);
    // m_pos now indexes the row that followed, or the end.
    m_righe.erase(m_righe.begin() + m_pos);
    // No row is current until a move; MuoviSucc reaches the row that followed.
    m_senzaCorrente = true;
}
