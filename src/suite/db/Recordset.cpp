#include "suite/db/Recordset.h"

#include "suite/db/DbAperto.h"
#include "suite/db/ValoriCampo.h"
#include "suite/values/CodiciTipo.h"
#include "suite/values/Errore.h"

#include <QHash>

namespace {

// Resets a statement however the reading ends.
struct AzzeraAllaFine {
    IstruzioneDb& st;
    ~AzzeraAllaFine() { st.Azzera(); }
};

// The exception being handled, as the layer's error.
Errore ErroreInCorso() {
    try {
        throw;
    } catch (const Errore& e) {
        return e;
    } catch (const std::exception& e) {
        return Errore(ErrDriver, QString::fromLocal8Bit(e.what()), QStringLiteral("GestRecordset"));
    } catch (...) {
        return Errore(ErrDriver, QStringLiteral("errore sconosciuto"),
                      QStringLiteral("GestRecordset"));
    }
}

}  // namespace

Recordset::Recordset(DbAperto& db, QString sql, int tipo)
    : m_db(&db), m_sql(std::move(sql)), m_tipo(tipo) {
    m_db->Registra(this);
}

Recordset::~Recordset() {
    if (m_db) {
        m_db->Rimuovi(this);
    }
}

void Recordset::Distacca() {
    m_db = nullptr;
}

DbAperto& Recordset::Db() const {
    if (!m_db) {
        throw Errore(ErrDriver, DescrizioneErrore(ErrDriver),
                     QStringLiteral("La connessione del recordset è stata chiusa"));
    }
    return *m_db;
}

void Recordset::Apri() {
    Carica();
}

void Recordset::Imposta(QString sql, int tipo) {
    m_sql = std::move(sql);
    m_tipo = tipo;
    Carica();
}

void Recordset::Carica() {
    try {
        CaricaRighe();
    } catch (...) {
        // A load that failed (the connection lost, or a failure halfway through the rows)
        // leaves no rows to trust: hold none, and make every later use raise why rather than
        // pass for an empty or short result, until a new query succeeds.
        ScartaRighe();
        m_guasto = std::make_shared<const Errore>(ErroreInCorso());
        throw;
    }
}

void Recordset::ScartaRighe() {
    m_righe.clear();
    m_blocchi.Svuota();
    m_arena.Svuota();
    m_pos = 0;
}

void Recordset::CaricaRighe() {
    DbAperto& db = Db();
    m_guasto.reset();
    FineModifica();
    ScartaRighe();
    m_senzaCorrente = false;
    m_nonTrovato = false;
    IstruzioneDb& st = db.Istruzione(m_sql);
    AzzeraAllaFine azzera{st};
    PreparaColonne(st);
    size_t n = m_colonne.size();
    const uint64_t epoca = db.Epoca();
    bool primo = true;
    while (st.Passo()) {
        if (primo) {
            primo = false;
            // A statement prepared before another connection changed the schema is prepared
            // again by its first step, with the columns of now.
            if (static_cast<size_t>(st.NumColonne()) != n) {
                PreparaColonne(st);
                n = m_colonne.size();
            }
        }
        Cella* celle = m_blocchi.NuovaRiga(n);
        for (size_t i = 0; i < n; ++i) {
            celle[i] = st.LeggiCella(static_cast<int>(i), m_colonne[i].tipo, m_arena);
        }
        m_righe.push_back({celle, epoca});
    }
    if (primo && static_cast<size_t>(st.NumColonne()) != n) {
        PreparaColonne(st);
    }
}

Cella* Recordset::CellePerRiga() {
    return m_blocchi.NuovaRiga(m_colonne.size());
}

const std::vector<Recordset::Colonna>& Recordset::VistaColonne::Vuote() {
    static const std::vector<Colonna> nessuna;
    return nessuna;
}

void Recordset::PreparaColonne(IstruzioneDb& st) {
    DbAperto& db = Db();
    const bool scrivibile = m_tipo != kRsSoloLettura && m_tipo != kRsSoloAvanti;
    std::shared_ptr<const void>& posto = db.FormaIstruzione(scrivibile);
    auto forma = std::static_pointer_cast<const Forma>(posto);
    // The engine prepares a statement again when the schema changes under it.
    if (!forma || forma->generazione != db.GenerazioneSchema() ||
        forma->colonne.size() != static_cast<size_t>(st.NumColonne())) {
        forma = NuovaForma(st);
        posto = forma;
    }
    AdottaForma(std::move(forma));
    const size_t n = m_colonne.size();
    m_cambiato.assign(n, 0);
    m_originali.clear();  // taken by the first Modifica: most recordsets never edit a row
}

std::shared_ptr<Recordset::Forma> Recordset::NuovaForma(IstruzioneDb& st) const {
    auto forma = std::make_shared<Forma>();
    std::vector<Colonna>& colonne = forma->colonne;
    const int n = st.NumColonne();
    colonne.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const InfoColonna info = st.Colonna(i);
        Colonna c;
        c.nome = info.nome;
        c.tabella = info.tabella;
        c.colonnaOrigine = info.colonnaOrigine;
        c.tipo = info.tipo;
        c.lunghezza = info.lunghezza;
        colonne.push_back(std::move(c));
    }
    // A name is found whole: first the names of the result, then Table.Column.
    for (int i = 0; i < n; ++i) {
        forma->nomi.Aggiungi(colonne[static_cast<size_t>(i)].nome, i);
    }
    for (int i = 0; i < n; ++i) {
        const Colonna& c = colonne[static_cast<size_t>(i)];
        if (!c.tabella.isEmpty()) {
            forma->nomi.Aggiungi(c.tabella + u'.' + c.colonnaOrigine, i);
        }
    }
    PreparaTabelle(*forma);
    return forma;
}

void Recordset::PreparaTabelle(Forma& forma) const {
    std::vector<Colonna>& colonne = forma.colonne;
    forma.tabelle.clear();
    for (Colonna& c : colonne) {
        c.tabellaRs = -1;
        c.colonnaTabella = -1;
    }
    forma.generazione = m_db ? m_db->GenerazioneSchema() : 0;
    if (m_tipo == kRsSoloLettura || m_tipo == kRsSoloAvanti || !m_db) {
        return;
    }
    // The tables in the order they first appear in the select list.
    QStringList nomi;
    for (const Colonna& c : colonne) {
        if (!c.tabella.isEmpty() && !nomi.contains(c.tabella, Qt::CaseInsensitive)) {
            nomi << c.tabella;
        }
    }
    for (const QString& nome : nomi) {
        TabellaDb* tdb = m_db->Tabella(nome);
        if (!tdb) {
            continue;
        }
        TabellaForma t;
        t.nome = tdb->info.nome;
        t.db = tdb;
        std::vector<int> colonnaDi(tdb->info.colonne.size(), -1);
        for (size_t i = 0; i < colonne.size(); ++i) {
            const Colonna& c = colonne[i];
            if (c.tabella.compare(nome, Qt::CaseInsensitive) != 0) {
                continue;
            }
            const int k = tdb->info.indiceColonna(c.colonnaOrigine);
            if (k >= 0 && colonnaDi[static_cast<size_t>(k)] < 0) {
                colonnaDi[static_cast<size_t>(k)] = static_cast<int>(i);
                t.colonne.push_back(static_cast<int>(i));
            }
        }
        bool chiaveIntera = !tdb->info.chiave.isEmpty();
        for (const QString& k : tdb->info.chiave) {
            const int ct = tdb->info.indiceColonna(k);
            const int cr = ct >= 0 ? colonnaDi[static_cast<size_t>(ct)] : -1;
            if (cr < 0) {
                chiaveIntera = false;
                break;
            }
            t.chiave.push_back(cr);
        }
        // A table is written when its whole primary key is in the select list; a single
        // table without a primary key takes inserts only.
        const bool soloInserimenti = tdb->info.chiave.isEmpty() && nomi.size() == 1;
        if (!chiaveIntera && !soloInserimenti) {
            continue;
        }
        if (!chiaveIntera) {
            t.chiave.clear();
        }
        const int indice = static_cast<int>(forma.tabelle.size());
        for (int cr : t.colonne) {
            Colonna& c = colonne[static_cast<size_t>(cr)];
            c.tabellaRs = indice;
            c.colonnaTabella = tdb->info.indiceColonna(c.colonnaOrigine);
        }
        forma.tabelle.push_back(std::move(t));
    }
}

void Recordset::AdottaForma(std::shared_ptr<const Forma> forma) {
    m_forma = std::move(forma);
    m_colonne.Punta(m_forma->colonne);
    m_tabelle.clear();
    for (const TabellaForma& tf : m_forma->tabelle) {
        Tabella t;
        t.f = &tf;
        t.scrittureViste = tf.db->scritture;
        m_tabelle.push_back(std::move(t));
    }
}

void Recordset::AssicuraTabelle() {
    // After a change of schema the layer's statements and table descriptions are new.
    if (m_db && m_forma && m_forma->generazione != m_db->GenerazioneSchema()) {
        auto forma = std::make_shared<Forma>(*m_forma);
        PreparaTabelle(*forma);
        AdottaForma(std::move(forma));
    }
}

const Cella* Recordset::Corrente() {
    if (!HaCorrente()) {
        return nullptr;
    }
    if (m_righe[static_cast<size_t>(m_pos)].epoca == DaRileggere) {
        RileggiPrimaDiLeggere();
    }
    return m_righe[static_cast<size_t>(m_pos)].celle;
}

int Recordset::TrovaColonna(QStringView campo) const {
    if (!m_forma) {
        return -1;
    }
    return m_forma->nomi.TrovaCampo(campo);
}

Variant Recordset::LeggiCampo(QStringView campo, int tipo) {
    const Cella* riga = Corrente();
    const int i = TrovaColonna(campo);
    if (!riga || i < 0) {
        return Variant();
    }
    const Cella& c = riga[i];
    if (tipo != 0) {
        return ConvertiTipo(VariantDa(c), tipo);
    }
    if (c.nulla()) {
        return NulloLetto(m_colonne[static_cast<size_t>(i)].tipo);
    }
    return VariantDa(c);
}

Variant Recordset::ValoreCampo(QStringView campo) {
    const Cella* riga = Corrente();
    const int i = TrovaColonna(campo);
    if (!riga || i < 0) {
        return Variant();
    }
    return VariantDa(riga[i]);
}

Variant Recordset::ValoreColonna(int colonna) {
    const Cella* riga = Corrente();
    return riga ? VariantDa(riga[colonna]) : Variant();
}

bool Recordset::ColonnaScrivibile(int colonna) const {
    return m_colonne[static_cast<size_t>(colonna)].tabellaRs >= 0;
}

// ---- Moves ----

void Recordset::MuoviPrimo() {
    CancellaModifica();
    m_pos = 0;
    m_senzaCorrente = false;
}

void Recordset::MuoviSucc() {
    CancellaModifica();
    if (m_senzaCorrente) {
        // After Elimina the position already names the row that followed.
        m_senzaCorrente = false;
        return;
    }
    if (m_pos < NumRecord()) {
        ++m_pos;
    }
}

void Recordset::MuoviPrec() {
    CancellaModifica();
    m_senzaCorrente = false;
    if (m_pos >= 0) {
        --m_pos;
    }
    if (m_pos >= NumRecord()) {
        m_pos = NumRecord() - 1;
    }
}

void Recordset::MuoviUlt() {
    CancellaModifica();
    m_senzaCorrente = false;
    m_pos = NessunRecord() ? 0 : NumRecord() - 1;
}

void Recordset::MuoviA(int posizione) {
    CancellaModifica();
    m_senzaCorrente = false;
    if (posizione < 0) {
        m_pos = -1;
    } else {
        m_pos = posizione < NumRecord() ? posizione : NumRecord();
    }
}

// ---- Re-run after a rollback ----

void Recordset::RieseguiDopoAnnullamento() noexcept {
    try {
        Carica();
    } catch (...) {
        // Carica held no rows and recorded the failure; say when it happened.
        const Errore e = ErroreInCorso();
        m_guasto = std::make_shared<const Errore>(
            e.numero(),
            QStringLiteral("Recordset non riletto dopo l'annullamento della transazione: ") +
                e.descrizione(),
            QStringLiteral("GestRecordset"));
    }
    m_ultimaScrittura = 0;
}
