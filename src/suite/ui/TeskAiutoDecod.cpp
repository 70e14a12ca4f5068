/*
 * Implements the desktop help component. Each public call resolves a lookup name to its catalogue
 * definition, reads the table's columns from the database named at Inizializza, builds SQL through
 * the query helpers and reads rows through the single recordset manager m_rs, closing each
 * recordset even when a read throws. MostraAiuto gives the list dialog a reader closure that runs
 * the query again for the dialog's search text. Decodifica and ApriElenco both go through
 * LeggiCodice, which reads one row by code and puts the requested fields back in the shape of the
 * caller's argument. Inizializza must come first, because Conn throws until it has stored a
 * connection.
 */
#include "suite/ui/TeskAiutoDecod.h"

#include "suite/db/GestConnessione.h"
#include "suite/db/UtilDbase.h"
#include "suite/ui/ProprietaControlli.h"
#include "suite/ui/QueryAiuto.h"
#include "suite/ui/Schermo.h"
#include "suite/ui/frmAiuto.h"
#include "suite/values/Errore.h"

#include <QApplication>
#include <QLineEdit>

namespace {

// The names a fields argument asks for: one name, or an array of names.
QStringList NomiCampi(const Variant& campi) {
    // Every array element yields a name, even a blank one, so the list is as long as the array and
    // its positions match the values ValoriCampi puts back.
    if (campi.isArray()) {
        QStringList r;
        for (const Variant& v : campi.array()) {
            r << v.testo().trimmed();
        }
        return r;
    }
    // A scalar that is Empty, Null or only spaces asks for no field.
    if (campi.isVuotoONull() || campi.testo().trimmed().isEmpty()) {
        return {};
    }
    return {campi.testo().trimmed()};
}

// The fields argument with the values in place of the names (Empty where none is known).
Variant ValoriCampi(const Variant& campi, const std::vector<Variant>& valori) {
    // An array answer always has as many elements as the argument, with Empty past the end of
    // valori; Decodifica's empty-field path passes no values, so every element becomes Empty.
    if (campi.isArray()) {
        Variant::Array r;
        for (size_t i = 0; i < campi.array().size(); ++i) {
            r.push_back(i < valori.size() ? valori[i] : Variant());
        }
        return r;
    }
    // A scalar that asks for nothing is handed back unchanged, so an Empty or "" argument stays as
    // it was.
    if (NomiCampi(campi).isEmpty()) {
        return campi;
    }
    // A single name gets the first value, or Empty when no values were given.
    return valori.empty() ? Variant() : valori.front();
}

// A parameter counts as set only when it is present and its value is non-zero: 1 or -1 count, 0
// and Empty do not.
bool Vero(const Variant& v) {
    return !v.isVuotoONull() && UtilDbase::Valore(v) != 0;
}

}  // namespace

FinestraAiutoDecod::FinestraAiutoDecod() = default;
FinestraAiutoDecod::~FinestraAiutoDecod() {
    // The dialog is deleted only while a Qt application object still exists. QPointer makes the
    // delete a no-op when the dialog has already been destroyed.
    if (QCoreApplication::instance()) {
        delete m_dialogo;
    }
}

// Creates the dialog on first use and records its original point size once. Each call rescales
// from that base, so repeated calls don't compound: a base of 8 pt with odRisVid 1.25 gives 10 pt
// every time, not 10 and then 12.5.
frmAiuto& FinestraAiutoDecod::Dialogo() {
    if (!m_dialogo) {
        m_dialogo = new frmAiuto();
        m_puntiBase = m_dialogo->font().pointSizeF();
    }
    if (odRisVid > 0 && m_puntiBase > 0) {
        QFont f = m_dialogo->font();
        f.setPointSizeF(m_puntiBase * odRisVid);
        m_dialogo->setFont(f);
    }
    return *m_dialogo;
}

// False until the dialog has been created.
bool FinestraAiutoDecod::Visible() const {
    return m_dialogo && m_dialogo->isVisible();
}

void FinestraAiutoDecod::SetFocus() {
    if (Visible()) {
        m_dialogo->raise();
        m_dialogo->activateWindow();
    }
}

void FinestraAiutoDecod::ButtonComando(const QString& comando) {
    if (m_dialogo && comando.compare(QStringLiteral("Aggiorna"), Qt::CaseInsensitive) == 0) {
        m_dialogo->Aggiorna();
    }
}

// reject ends a running exec as cancelled, so Mostra returns its cleared, empty choice.
void FinestraAiutoDecod::HideFrm() {
    if (m_dialogo) {
        m_dialogo->reject();
        m_dialogo->hide();
    }
}

QWidget* FinestraAiutoDecod::ofrmAttiva() const {
    return m_dialogo ? m_dialogo->Attiva() : nullptr;
}

TeskAiutoDecod::TeskAiutoDecod(CatalogoAiuti catalogo) : m_catalogo(std::move(catalogo)) {}

TeskAiutoDecod::~TeskAiutoDecod() = default;

// Only the connection, the database name and the two colours are kept; the window, menu, shared
// object, mode and date format are ignored. colFinestra becomes olColBackOk of the search
// parameters, the colour MostraAiuto and Decodifica give a valid field.
void TeskAiutoDecod::Inizializza(QWidget*&, MenuClient*, OggettoComune*&, GestConnessione* conn,
                                 const QString& nomeDb, int32_t colFinestra, int32_t colErrore,
                                 const QString&, const QString&) {
    m_conn = conn;
    m_nomeDb = nomeDb;
    m_ricerca.olColBackOk = colFinestra;
    m_colErrore = colErrore;
}

const DefinizioneAiuto& TeskAiutoDecod::Definizione(const QString& nome) const {
    // "ArticoloCod" (any case) is served by the "Articolo" lookup; other names go to the catalogue
    // as given. An unknown name throws an Errore that quotes the name asked for.
    const QString cercato = nome.compare(QStringLiteral("ArticoloCod"), Qt::CaseInsensitive) == 0
                                ? QStringLiteral("Articolo")
                                : nome;
    const DefinizioneAiuto* def = m_catalogo.Trova(cercato);
    if (!def) {
        throw Errore(ErrDriver, QStringLiteral("Elenco di ricerca sconosciuto: ") + nome,
                     QStringLiteral("TeskAiuto"));
    }
    return *def;
}

// Every database access goes through here, so a call before Inizializza has stored a connection
// throws instead of dereferencing null.
GestConnessione& TeskAiutoDecod::Conn() const {
    if (!m_conn) {
        throw Errore(ErrDriver, QStringLiteral("Componente di ricerca non inizializzato"),
                     QStringLiteral("TeskAiuto"));
    }
    return *m_conn;
}

QStringList TeskAiutoDecod::CampiTabella(const QString& tabella) const {
    return Conn().DatabaseDao(m_nomeDb).Campi(tabella);
}

// Names are stored and read lower-cased, so "MostraImg" and "mostraimg" are the same entry. An
// unset name gives a default-constructed Variant.
Variant TeskAiutoDecod::Valore(const QString& nome) const {
    return m_valori.value(nome.toLower());
}

// The type number is ignored, and a later call with the same name replaces the value.
void TeskAiutoDecod::ImpostaValore(const QString& nome, int16_t, const Variant& valore) {
    m_valori.insert(nome.toLower(), valore);
}

// Reads every row as text, one string per requested column in that order. The catch closes the
// recordset before rethrowing, so a failed read leaves nothing open in m_rs.
std::vector<QStringList> TeskAiutoDecod::LeggiRighe(const QString& sql,
                                                    const QStringList& colonne) {
    std::vector<QStringList> righe;
    const QString chiave = m_rs.ApriRs(Conn(), m_nomeDb, QString(), sql, false, kRsSoloLettura);
    try {
        while (!m_rs.Eof(chiave)) {
            QStringList riga;
            for (const QString& c : colonne) {
                riga << m_rs.LeggiCampo(chiave, c).testo();
            }
            righe.push_back(riga);
            m_rs.MuoviSucc(chiave);
        }
    } catch (...) {
        m_rs.ChiudiRs(chiave);
        throw;
    }
    m_rs.ChiudiRs(chiave);
    return righe;
}

Variant TeskAiutoDecod::MostraAiuto(const QString& tabella, QLineEdit* campo, QWidget* descrizione,
                                    int16_t tasto, QWidget* finestraAttiva, const Variant& tipo,
                                    int16_t& piScelto, const Variant&, const QString& colonne,
                                    const QString& filtro) {
    // Reset first, so every early return or exception leaves 0; only a picked row sets -1.
    piScelto = 0;
    const DefinizioneAiuto& def = Definizione(tabella);
    const QStringList campiTabella = CampiTabella(def.tabella);

    RicercaAiuto ricerca;
    ricerca.def = &def;
    // The caller's columns are used when any of them exist in the table. Otherwise the
    // definition's defaults, joined with commas, go through the same check.
    ricerca.colonne = ColonneValide(colonne, campiTabella, def.tabella);
    if (ricerca.colonne.isEmpty()) {
        ricerca.colonne = ColonneValide(def.colonne.join(u','), campiTabella, def.tabella);
    }
    // The headings always start with the code and description columns, so those are dropped from
    // the extras or they would appear twice.
    ricerca.colonne.removeIf([&def](const QString& c) {
        return def.campiCodice.contains(c, Qt::CaseInsensitive) ||
               c.compare(def.campoDescrizione, Qt::CaseInsensitive) == 0;
    });
    ricerca.filtro = filtro;
    // Only lookups with an account-kind column get a kind filter derived from tipo.
    ricerca.tipoConto = def.campoTipo.isEmpty() ? QString() : TipoContoDaValore(tipo);
    ricerca.modo = ModoDaTasto(tasto);
    ricerca.testo = campo ? campo->text() : QString();
    if (!def.campoTipo.isEmpty()) {
        // The user's own search columns of the account lists.
        ricerca.campoRicercaCodice =
            ColonneValide(m_ricerca.ovLeggiPar(QStringLiteral("CFHelpRic11")).testo(), campiTabella,
                          def.tabella)
                .value(0);
        // Only the first valid column of each parameter is used; an unset parameter or an unknown
        // column leaves an empty string.
        ricerca.campoRicercaDescrizione =
            ColonneValide(m_ricerca.ovLeggiPar(QStringLiteral("CFHelpRic12")).testo(), campiTabella,
                          def.tabella)
                .value(0);
    }

    ImmagineAiuto immagine;
    // Images are on when either the list parameter MostraImg or the window value of that name is
    // set.
    const bool mostraImg = Vero(m_elenco.ovLeggiPar(QStringLiteral("MostraImg"))) ||
                           Vero(Valore(QStringLiteral("MostraImg")));
    if (mostraImg) {
        const QString colonnaImg =
            ColonneValide(Valore(QStringLiteral("NomeColImg")).testo(), campiTabella, def.tabella)
                .value(0);
        if (!colonnaImg.isEmpty()) {
            if (!ricerca.colonne.contains(colonnaImg)) {
                ricerca.colonne << colonnaImg;
            }
            // Index of the image among the row's columns, ordered as code parts, description,
            // extras. For example, one code column with extras [Prezzo, Foto] puts Foto at 1 + 1 +
            // 1 = 3.
            immagine.colonna =
                static_cast<int>(def.campiCodice.size() + 1 + ricerca.colonne.indexOf(colonnaImg));
            immagine.cartella = Valore(QStringLiteral("DirImgArt")).testo();
            immagine.dove = Valore(QStringLiteral("DoveMostraImg")).testo();
            immagine.dimReali = Vero(Valore(QStringLiteral("ImgDimReali")));
            ParametriAiuto& margini = m_elenco.ogComlin();
            // DoveMostraImg picks the margin: A above, B below, S left, anything else right.
            // frmAiuto::DisponiImmagine places the image by the same letters.
            const QString margine = immagine.dove.compare(u"A", Qt::CaseInsensitive) == 0
                                        ? QStringLiteral("MargSopra")
                                    : immagine.dove.compare(u"B", Qt::CaseInsensitive) == 0
                                        ? QStringLiteral("MargSotto")
                                    : immagine.dove.compare(u"S", Qt::CaseInsensitive) == 0
                                        ? QStringLiteral("MargSin")
                                        : QStringLiteral("MargDestra");
            // Margins are in twips, and dividing by twips per pixel gives the reserved size in
            // pixels; 15 is used when the screen reports none. A margin of 1500 at 15 twips per
            // pixel reserves 100 pixels.
            const double twips = SchermoAttivo().TwipsPerPixelX();
            immagine.spazioPixel = static_cast<int>(UtilDbase::Valore(margini.ovLeggiPar(margine)) /
                                                    (twips > 0 ? twips : 15));
        }
    }

    // The headings double as the column names LeggiRighe reads, so each row holds code parts,
    // description and extras in that order.
    QStringList intestazioni = def.campiCodice;
    intestazioni << def.campoDescrizione << ricerca.colonne;
    const Dialetto& dialetto = Conn().DialettoDb(m_nomeDb);

    // With RetZeroRec 1 the search runs once up front, and an empty result skips the dialog. The
    // && keeps that query from running otherwise.
    if (UtilDbase::Intero(m_elenco.ovLeggiPar(QStringLiteral("RetZeroRec"))) == 1 &&
        LeggiRighe(SqlElenco(ricerca, dialetto), intestazioni).empty()) {
        ImpostaTestoControllo(descrizione, kDescrizioneInesistente);
        return int16_t{1};
    }

    // The dialog calls this on every refresh with its search box text. Each call starts from the
    // captured ricerca, so an "everything" list switches to the "anywhere" search while the box
    // holds text and back when it is cleared.
    auto lettore = [this, ricerca, intestazioni, &dialetto](const QString& testo) {
        RicercaAiuto r = ricerca;
        r.testo = testo;
        if (r.modo == ModoRicerca::Tutto && !testo.trimmed().isEmpty()) {
            r.modo = ModoRicerca::Ovunque;
        }
        return LeggiRighe(SqlElenco(r, dialetto), intestazioni);
    };
    frmAiuto& dialogo = m_finestra.Dialogo();
    // Set on every list, so the dialog's Menu button reaches this component's handler; with no
    // handler the button does nothing.
    dialogo.richiestaMenu = [this] {
        if (m_eventi.ClsMainMenuFrm) {
            m_eventi.ClsMainMenuFrm();
        }
    };
    // An "everything" list opens with an empty search box, so its first read is not narrowed.
    const QString testoIniziale = ricerca.modo == ModoRicerca::Tutto ? QString() : ricerca.testo;
    const QStringList scelta =
        dialogo.Mostra(finestraAttiva, def.titolo, intestazioni, testoIniziale, lettore, immagine);
    if (scelta.isEmpty()) {
        return int16_t{0};
    }
    // The chosen row holds the n code parts first and the description at index n. For an account
    // with three code columns, parts 0–2 form the field's code and element 3 is shown.
    const auto n = def.campiCodice.size();
    if (campo) {
        campo->setText(CodiceDaParti(def, scelta.mid(0, n)));
        ImpostaColoreSfondo(campo, m_ricerca.olColBackOk);
    }
    ImpostaTestoControllo(descrizione, scelta.value(n));
    piScelto = -1;
    return int16_t{0};
}

TeskAiutoDecod::Lettura TeskAiutoDecod::LeggiCodice(const DefinizioneAiuto& def,
                                                    const QString& codice, const Variant& campi,
                                                    const QString& filtro, const Variant& tipo) {
    const QStringList nomi = NomiCampi(campi);
    const QStringList campiTabella = CampiTabella(def.tabella);
    QStringList validi;  // the column each name stands for, "" when the table lacks it
    QStringList daLeggere;
    // Each name maps to a column or "". A column is read once even when asked twice, while every
    // position keeps its own entry, so the values match the names one to one.
    for (const QString& nome : nomi) {
        const QString c = ColonneValide(nome, campiTabella, def.tabella).value(0);
        validi << c;
        if (!c.isEmpty() && !daLeggere.contains(c)) {
            daLeggere << c;
        }
    }
    // The code is split into its parts for lookups with several code columns. The kind filter
    // applies only where the definition has a kind column.
    const QString sql = SqlCodice(def, PartiCodice(def, codice), daLeggere, filtro,
                                  def.campoTipo.isEmpty() ? QString() : TipoContoDaValore(tipo));
    Lettura r;
    const QString chiave = m_rs.ApriRs(Conn(), m_nomeDb, QString(), sql, false, kRsSoloLettura);
    try {
        std::vector<Variant> valori;
        // Only the first row is used. When there is none, the code is not found and every
        // requested field reads Empty.
        r.trovato = !m_rs.Eof(chiave);
        if (r.trovato) {
            r.descrizione = m_rs.LeggiCampo(chiave, def.campoDescrizione).testo();
        }
        for (const QString& c : validi) {
            valori.push_back(r.trovato && !c.isEmpty() ? m_rs.LeggiCampo(chiave, c) : Variant());
        }
        r.campi = ValoriCampi(campi, valori);
    } catch (...) {
        m_rs.ChiudiRs(chiave);
        throw;
    }
    m_rs.ChiudiRs(chiave);
    return r;
}

Variant TeskAiutoDecod::Decodifica(const QString& tabella, QLineEdit* campo, QWidget* descrizione,
                                   const Variant& tipo, int16_t soloDecod, const QString&,
                                   const Variant&, Variant& campi, const QString& filtro) {
    const DefinizioneAiuto& def = Definizione(tabella);
    // Surrounding spaces are ignored, so a field holding only spaces counts as empty.
    const QString codice = campo ? campo->text().trimmed() : QString();
    // The event receives the lookup's catalogue name and an empty key base; its sqlNoFiltro and
    // ritorno answers are not used afterwards.
    if (m_eventi.ClsPrepDecod) {
        Variant sqlNoFiltro;
        Variant ritorno;
        m_eventi.ClsPrepDecod(def.nome, QString(), campo ? campo->objectName() : QString(), codice,
                              soloDecod, sqlNoFiltro, ritorno);
    }
    // An empty field is neither valid nor in error: the description is cleared, the field gets the
    // valid colour and each requested field gets Empty.
    if (codice.isEmpty()) {
        ImpostaTestoControllo(descrizione, QString());
        ImpostaColoreSfondo(campo, m_ricerca.olColBackOk);
        campi = ValoriCampi(campi, {});
        return false;
    }
    const Lettura r = LeggiCodice(def, codice, campi, filtro, tipo);
    campi = r.campi;
    if (r.trovato) {
        ImpostaTestoControllo(descrizione, r.descrizione);
        ImpostaColoreSfondo(campo, m_ricerca.olColBackOk);
        return true;
    }
    ImpostaTestoControllo(descrizione, kDescrizioneInesistente);
    ImpostaColoreSfondo(campo, m_colErrore);
    return false;
}

Variant TeskAiutoDecod::ApriElenco(const QString& tabella, Variant& codice, QString& descrizione,
                                   const Variant& tipo, int, int16_t, int16_t, const QString&,
                                   int16_t, Variant& campi, const QString& filtro) {
    // Definizione runs outside the try, so an unknown lookup name throws instead of giving 1. Only
    // an Errore from the read becomes 1.
    const DefinizioneAiuto& def = Definizione(tabella);
    Lettura r;
    try {
        r = LeggiCodice(def, codice.testo(), campi, filtro, tipo);
    } catch (const Errore&) {
        return int16_t{1};
    }
    // campi stays untouched when the read failed, but is replaced (with Empty values) when the
    // code does not exist.
    campi = r.campi;
    if (!r.trovato) {
        return int16_t{-1};
    }
    descrizione = r.descrizione;
    return int16_t{0};
}

Variant TeskAiutoDecod::Esegui(const QString& moneta, const Data& data, double& cambio,
                               Data& dataCambio) {
    // Only the first row of the rate query is read, and its date becomes dataCambio. With no row
    // the answer is false and cambio and dataCambio are left unchanged.
    const QString sql = SqlCambio(m_catalogo.cambi, moneta, data, Conn().DialettoDb(m_nomeDb));
    const QString chiave = m_rs.ApriRs(Conn(), m_nomeDb, QString(), sql, false, kRsSoloLettura);
    bool trovato = false;
    try {
        trovato = !m_rs.Eof(chiave);
        if (trovato) {
            cambio = m_rs.LeggiCampo(chiave, m_catalogo.cambi.campoCambio).numero();
            dataCambio = m_rs.LeggiCampo(chiave, m_catalogo.cambi.campoData).data();
        }
    } catch (...) {
        m_rs.ChiudiRs(chiave);
        throw;
    }
    m_rs.ChiudiRs(chiave);
    return trovato;
}
