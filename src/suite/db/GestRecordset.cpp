/*
 * Keeps open recordsets under text keys and forwards each call to the recordset of its key. Lookup
 * goes through a two-entry cache of recent keys before the map; any recordset that is replaced or
 * closed is first dropped from the cache so it is never reached after it is destroyed. Most
 * forwarding calls go through Rs, which also calls ControllaRiletto on the recordset before
 * returning it. The copy operations pair columns by name and add rows to the destination one at a
 * time.
 */
#include "suite/db/GestRecordset.h"

#include "suite/db/BaseDati.h"
#include "suite/db/DbAperto.h"
#include "suite/db/GestConnessione.h"
#include "suite/db/Recordset.h"
#include "suite/values/Errore.h"

GestRecordset::GestRecordset() = default;
GestRecordset::~GestRecordset() = default;

Recordset& GestRecordset::Rs(const QString& chiave) {
    Recordset& rs = Trova(chiave);
    rs.ControllaRiletto();
    return rs;
}

// Finds the recordset of a key without the ControllaRiletto step; an unknown key raises ErrIndice.
Recordset& GestRecordset::Trova(const QString& chiave) {
    // The same keys are asked many times in a row (a row read from one, written to another):
    // try the last two first.
    for (const Recente& r : m_recenti) {
        // The cache keeps pointers to the map's key and recordset, which stay valid until their
        // entry is erased.
        if (r.rs && *r.chiave == chiave) {
            return *r.rs;
        }
    }
    if (const auto it = m_rs.find(chiave); it != m_rs.end()) {
        // A hit in the map shifts the older entry out and puts this key first.
        m_recenti[1] = m_recenti[0];
        m_recenti[0] = {&it->first, it->second.get()};
        return *it->second;
    }
    throw Errore(
        ErrIndice, DescrizioneErrore(ErrIndice),
        QStringLiteral("GestRecordset: nessun recordset aperto con la chiave \"%1\"").arg(chiave));
}

QString GestRecordset::ApriRs(const BaseDati& db, const QString& chiave, const QString& sql,
                              bool flag, int tipo, const Variant& opzione) {
    return ApriRs(db.Conn(), db.Nome(), chiave, sql, flag, tipo, opzione);
}

QString GestRecordset::ApriRs(GestConnessione& conn, const QString& nomeDb, const QString& chiave,
                              const QString& sql, bool, int tipo, const Variant&) {
    auto rs = std::make_unique<Recordset>(conn.Db(nomeDb), sql, tipo);
    // The recordset is opened before a key is taken, so a failing open stores nothing and replaces
    // nothing.
    rs->Apri();
    QString k = chiave;
    if (k.isEmpty()) {
        // Generated keys are "RS1", "RS2", ..., skipping any that are in use.
        do {
            k = QStringLiteral("RS%1").arg(++m_contatore);
        } while (Aperto(k));
    }
    // A recordset still open under the key is replaced.
    std::unique_ptr<Recordset>& voce = m_rs[k];
    // The old recordset, if any, leaves the cache before the assignment destroys it.
    Dimentica(voce.get());
    voce = std::move(rs);
    return k;
}

void GestRecordset::ImpostaRs(const QString& chiave, const QString& sql, int tipo, const Variant&) {
    // Uses Trova, so no ControllaRiletto is done before Imposta.
    Trova(chiave).Imposta(sql, tipo);
}

void GestRecordset::ChiudiRs(const QString& chiave) {
    // An empty or unknown key is ignored.
    if (chiave.isEmpty()) {
        return;
    }
    const auto it = m_rs.find(chiave);
    if (it == m_rs.end()) {
        return;
    }
    Dimentica(it->second.get());
    m_rs.erase(it);
}

void GestRecordset::ChiudiTutti() {
    // The cache is emptied before the recordsets it points at are destroyed.
    for (Recente& r : m_recenti) {
        r = {};
    }
    m_rs.clear();
}

void GestRecordset::Dimentica(const Recordset* rs) {
    for (Recente& r : m_recenti) {
        // A null pointer clears nothing.
        if (rs && r.rs == rs) {
            r = {};
        }
    }
}

bool GestRecordset::Aperto(const QString& chiave) const {
    return m_rs.find(chiave) != m_rs.end();
}

Variant GestRecordset::LeggiCampo(const QString& chiave, QStringView campo, int tipo) {
    return Rs(chiave).LeggiCampo(campo, tipo);
}

Variant GestRecordset::ValoreCampo(const QString& chiave, QStringView campo) {
    return Rs(chiave).ValoreCampo(campo);
}

void GestRecordset::ScriviCampo(const QString& chiave, QStringView campo, const Variant& valore) {
    Rs(chiave).ScriviCampo(campo, valore);
}

void GestRecordset::Aggiungi(const QString& chiave) {
    Rs(chiave).Aggiungi();
}

void GestRecordset::Modifica(const QString& chiave) {
    Rs(chiave).Modifica();
}

void GestRecordset::Aggiorna(const QString& chiave) {
    Rs(chiave).Aggiorna();
}

void GestRecordset::Riaggiorna(const QString& chiave) {
    Rs(chiave).Riaggiorna();
}

void GestRecordset::Elimina(const QString& chiave) {
    Rs(chiave).Elimina();
}

bool GestRecordset::Eof(const QString& chiave) {
    return Rs(chiave).Eof();
}

bool GestRecordset::NessunRecord(const QString& chiave) {
    return Rs(chiave).NessunRecord();
}

void GestRecordset::MuoviPrimo(const QString& chiave) {
    Rs(chiave).MuoviPrimo();
}

void GestRecordset::MuoviSucc(const QString& chiave) {
    Rs(chiave).MuoviSucc();
}

void GestRecordset::MuoviPrec(const QString& chiave) {
    Rs(chiave).MuoviPrec();
}

void GestRecordset::MuoviUlt(const QString& chiave) {
    Rs(chiave).MuoviUlt();
}

void GestRecordset::MuoviA(const QString& chiave, int posizione) {
    Rs(chiave).MuoviA(posizione);
}

bool GestRecordset::CercaPrimo(const QString& chiave, QStringView criteri) {
    return Rs(chiave).CercaPrimo(criteri);
}

bool GestRecordset::NonTrovato(const QString& chiave) {
    return Rs(chiave).NonTrovato();
}

int GestRecordset::NumRecord(const QString& chiave) {
    return Rs(chiave).NumRecord();
}

int GestRecordset::Posizione(const QString& chiave) {
    return Rs(chiave).Posizione();
}

std::vector<std::pair<int, int>> GestRecordset::Mappa(const Recordset& da, const Recordset& a) {
    std::vector<std::pair<int, int>> mappa;
    // One pair (source column, destination column) for each writable destination column whose name
    // the source also has. With a source (Cod, Des) and a writable destination (Des, Qta), the
    // result is {(1, 0)}.
    for (int c = 0; c < a.NumColonne(); ++c) {
        if (!a.ColonnaScrivibile(c)) {
            continue;
        }
        const int s = da.TrovaColonna(a.NomeColonna(c));
        if (s >= 0) {
            mappa.emplace_back(s, c);
        }
    }
    return mappa;
}

void GestRecordset::CopiaCorrente(Recordset& da, Recordset& a,
                                  const std::vector<std::pair<int, int>>& mappa) {
    // Each copy adds a new row and saves it at once.
    a.Aggiungi();
    for (const auto& [s, d] : mappa) {
        a.ScriviColonna(d, da.ValoreColonna(s));
    }
    a.Aggiorna();
}

int GestRecordset::CopiaRiga(const QString& chiaveDa, const QString& chiaveA, bool, bool, bool) {
    Recordset& da = Rs(chiaveDa);
    Recordset& a = Rs(chiaveA);
    // A negative position means there is no current row.
    if (da.Posizione() < 0) {
        throw Errore(ErrNessunRecord, DescrizioneErrore(ErrNessunRecord),
                     QStringLiteral("CopiaRiga: nessun record corrente da copiare"));
    }
    CopiaCorrente(da, a, Mappa(da, a));
    return 0;
}

int GestRecordset::CopiaTutto(const QString& chiaveDa, const QString& chiaveA, bool, bool, bool) {
    Recordset& da = Rs(chiaveDa);
    Recordset& a = Rs(chiaveA);
    const auto mappa = Mappa(da, a);
    // At end of file the count stands for "past the last row", so the source goes back to end of
    // file afterwards.
    const int posizione = da.Eof() ? da.NumRecord() : da.Posizione();
    // The transaction is on the destination's database; the source is only read.
    AmbitoTrans ambito = a.Db().Inizia();
    try {
        for (int r = 0; r < da.NumRecord(); ++r) {
            da.MuoviA(r);
            CopiaCorrente(da, a, mappa);
        }
        ambito.Conferma();
    } catch (...) {
        da.MuoviA(posizione);
        throw;
    }
    da.MuoviA(posizione);
    return 0;
}
