// The purchase order of one supplier: found among the open ones or created with the next
// number, locked, noted with the quote, and closed with its footer totals.
#include "company/AiutoUtilPrg.h"
#include "company/BloccoRecord.h"
#include "company/ContestoAzienda.h"
#include "company/Monete.h"
#include "company/Numerazione.h"
#include "footer/scCalcPiedeFat.h"
#include "frame/MsgCom.h"
#include "purchases/scCreaAcq.h"
#include "run/RegistroErrori.h"
#include "run/TotaliPiede.h"
#include "suite/db/Dialetto.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/host/MenuClient.h"
#include "suite/values/CodiciTipo.h"
#include "suite/values/ConfrontaTesti.h"
#include "suite/values/ErroreCorrente.h"

namespace {

// Finds or creates the purchase order of the current supplier, locks it, notes the quote in it and
// later closes it. CercaCreaTestAcq opens a scope (mtOrdine) and gathers the supplier's terms with
// LeggiValoriTestata, which also sets msFattDocAcq, msMoneta and msPrezziIvati. It then searches a
// matching open header with SqlRicercaTestata, creates one with CreaTestata when none matches, and
// locks it with BloccaOrdine. A header in use is rolled back by AnnullaOrdine before the user is
// asked to retry. A header just created is filled by ScriviTestata, every header gets ScriviNota,
// and ChiudiAcquisto stores the footer totals, releases the lock and commits the scope.
constexpr int kTentativiTestata = 10;
// Prefix of the note this code writes; ScriviNota looks for it, ignoring case, to append a
// reference instead of replacing the note.
const QString kNotaGenerata = QStringLiteral("Generato da prev. (rif.): ");

// Every literal in the queries here goes through this, as text unless a type is given.
QString Lett(const Variant& v, int tipo = kTipoTesto) {
    return UtilDbase::FormattaSql(v, tipo);
}

}  // namespace

// Builds the query for an open header of this supplier: Stato blank or Null, NumDoc 0 or Null,
// year miAnnoAcq, and equality on each value a new header gets from ScriviTestata. An order is
// joined only when it was written with the same terms.
QString scCreaAcq::SqlRicercaTestata(const ValoriTestataAcq& v) {
    const QString& t = msTabTesta;
    // An empty text is stored as Null: a supplier without, say, a bank matches both.
    const auto e = [](const char* colonna, const QString& valore) {
        const QString c = QLatin1String(colonna);
        if (valore.isEmpty()) {
            return QStringLiteral(" AND (") + c + QStringLiteral(" = ") + Lett(QString()) +
                   QStringLiteral(" OR ") + c + QStringLiteral(" is null)");
        }
        return QStringLiteral(" AND ") + c + QStringLiteral(" = ") + Lett(valore);
    };
    // Iva, Pagamento and Banca come straight from the current quote row; the other values come
    // from v and from the members LeggiValoriTestata set. That call must therefore come first.
    const QString sql =
        QStringLiteral("select * from ") + t + QStringLiteral(" Where (") + t +
        QStringLiteral(".Stato = ") + Lett(QString()) + QStringLiteral(" or ") + t +
        QStringLiteral(".Stato is null) AND (") + t + QStringLiteral(".NumDoc =") +
        Lett(int16_t(0), kTipoIntero) + QStringLiteral(" or ") + t +
        QStringLiteral(".NumDoc is null) and Anno =") + Lett(miAnnoAcq, kTipoIntero) +
        e("FattDocumento", msFattDocAcq) + e("GruppoFor", v.gruppo) + e("MastroFor", v.mastro) +
        e("ContoFor", v.conto) + e("RagOrd", QStringLiteral("S")) + e("MagazzDest", v.magazzino) +
        e("Iva", CampoRiga(u"PianoConti.Iva").testo()) +
        e("Pagamento", CampoRiga(u"PianoConti.Pagamento").testo()) +
        e("PrezziIvati", msPrezziIvati) + e("ScontoPag", v.scontoPag) +
        e("Banca", CampoRiga(u"PianoConti.Banca").testo()) + e("Vettore", v.vettore) +
        e("Moneta", msMoneta) + QStringLiteral(" order by NumRif");
    // The first by number ("top 1" in the engine's own words): the same order each time
    // several match.
    return Azienda().db.DialettoDb().PrimeRighe(sql, 1);
}

// Reads the supplier's terms from the purchase-table set and the current quote row. As a side
// effect it sets msFattDocAcq, msMoneta and msPrezziIvati, which the search and the new header
// both read.
scCreaAcq::ValoriTestataAcq scCreaAcq::LeggiValoriTestata() {
    GestRecordset& rs = Rs();
    const auto acq = [&](QStringView campo) { return rs.LeggiCampo(msKeyRsTabAcq, campo).testo(); };
    ValoriTestataAcq v;
    msFattDocAcq = acq(u"TabAcq.AcqDocOrd");
    v.magazzino = acq(u"FattDocumenti.MagProposto");
    // The document type proposes no warehouse: the company's main-warehouse parameter is used
    // instead.
    if (v.magazzino.isEmpty()) {
        v.magazzino = Azienda().Host().LeggiParametro(QStringLiteral("Mag.MagPrincipale")).testo();
    }
    // Price-list precedence: the document type's list, then the supplier's list on the quote row,
    // then the purchase table's. Each list brings its own currency and VAT-included flag. With
    // none of them, v.listino stays empty and the company currency with prices without VAT is
    // used.
    if (!acq(u"FattDocListini.Listino").isEmpty()) {
        v.listino = acq(u"FattDocListini.Listino");
        msMoneta = acq(u"FattDocListini.Moneta");
        msPrezziIvati = acq(u"FattDocListini.Ivato");
    } else if (!CampoRiga(u"Listini.Listino").testo().isEmpty()) {
        v.listino = CampoRiga(u"Listini.Listino").testo();
        msMoneta = CampoRiga(u"Listini.Moneta").testo();
        msPrezziIvati = CampoRiga(u"Listini.Ivato").testo();
    } else if (!acq(u"TabAcqListini.Listino").isEmpty()) {
        v.listino = acq(u"TabAcqListini.Listino");
        msMoneta = acq(u"TabAcqListini.Moneta");
        msPrezziIvati = acq(u"TabAcqListini.Ivato");
    } else {
        msMoneta = Azienda().gsMoneta;
        msPrezziIvati = QStringLiteral("N");
    }
    // The payment's discount is a number here: none when Null or 0 (a Null reads as 0).
    const Variant sconto = rs.ValoreCampo(msKeyRsRighe, u"Pagamenti.Sconto");
    // For example, a discount of 2 gives "S"; an empty text, a Null or a numeric 0 gives "N".
    const bool senzaSconto = sconto.isVuotoONull() || sconto.testo().isEmpty() ||
                             (sconto.isNumero() && sconto.numero() == 0);
    v.scontoPag = senzaSconto ? QStringLiteral("N") : QStringLiteral("S");
    v.gruppo = CampoRiga(u"PianoConti.Gruppo").testo();
    v.mastro = CampoRiga(u"PianoConti.Mastro").testo();
    v.conto = CampoRiga(u"PianoConti.Conto").testo();
    // The carrier a new header gets is the one the search asks for: a supplier with a carrier
    // of its own joins its open order like any other.
    v.vettore = CampoRiga(u"PianoConti.Vettore").testo();
    if (v.vettore.isEmpty()) {
        v.vettore = acq(u"TabAcq.Vettore");
    }
    return v;
}

// Each pass opens a fresh scope and searches again, so a header created or taken elsewhere while
// the user waited is seen. The loop ends only once the lock is taken, and every other exit sets
// obEsci.
void scCreaAcq::CercaCreaTestAcq() {
    GestRecordset& rs = Rs();
    try {
        const ValoriTestataAcq v = LeggiValoriTestata();
        bool nuova = false;
        for (;;) {
            // The order's scope: a savepoint of the quote's transaction, or the creator's own.
            mtOrdine = Azienda().db.IniziaTrans();
            msPasso = QStringLiteral("Ricerca di un doc. compatibile");
            msKeyRsTesta =
                rs.ApriRs(Azienda().db, msKeyRsTesta, SqlRicercaTestata(v), false, kRsModificabile);
            // After the loop, nuova is true only when the pass that took the lock created the
            // header; only then does ScriviTestata fill it.
            nuova = rs.NessunRecord(msKeyRsTesta);
            if (nuova) {
                msPasso = QStringLiteral("Creazione nuova testata");
                // CreaTestata has already logged the error and set obEsci; the scope still open is
                // rolled back by the AnnullaOrdine at the end of LanciaCreaz.
                if (!CreaTestata()) {
                    return;
                }
            } else {
                mlNumRifAcq = rs.LeggiCampo(msKeyRsTesta, u"NumRif").intero();
            }
            QString utente;
            const int16_t esito = BloccaOrdine(utente);
            if (esito == BloccoPreso) {
                break;
            }
            // The lock could not even be attempted: logged with the lock's own error, and the run
            // stops.
            if (esito == BloccoErrore) {
                QString descrizione;
                const int numero = UltimoErroreBlocco(&descrizione);
                MsgErrCreaAcq(UtilDbase::CodiceErrore(numero),
                              QStringLiteral("Acquisto n.rif %1 anno %2 errore nel loccaggio della "
                                             "testata fattura: ")
                                      .arg(mlNumRifAcq)
                                      .arg(miAnnoAcq) +
                                  descrizione);
                obEsci = true;
                return;
            }
            // In use elsewhere: nothing of this order stays while the user is asked.
            AnnullaOrdine();
            const QString domanda = QStringLiteral("Fattura in uso da ") + utente;
            // When obCorrisp is false no box is shown: the question is handed back in
            // osDomandaRiprova and the run stops.
            if (!obCorrisp) {
                osDomandaRiprova = domanda;
                obEsci = true;
                return;
            }
            // Only an answer of 1 (Riprova) goes round the loop again; any other answer stops the
            // run.
            if (msgCom(domanda, QStringLiteral("Riprova"), QStringLiteral("Esci"), std::nullopt,
                       std::nullopt, 80, false, 600) != 1) {
                obEsci = true;
                return;
            }
        }

        // The header is edited only while the lock is held; the new fields and the note are stored
        // in one Modifica/Aggiorna pair.
        rs.Modifica(msKeyRsTesta);
        if (nuova) {
            ScriviTestata(v);
        }
        ScriviNota();
        rs.Aggiorna(msKeyRsTesta);
        rs.Riaggiorna(msKeyRsTesta);

        int32_t numDecGest = 0;
        int32_t numDec = 0;
        // The decimals belong to msMoneta, the currency LeggiValoriTestata chose, and are kept in
        // miNumDec and miNumDecGest.
        LeggiMoneta(Azienda(), msMoneta, &numDecGest, &numDec);
        miNumDec = static_cast<int16_t>(numDec);
        miNumDecGest = static_cast<int16_t>(numDecGest);
    } catch (...) {
        // Any exception is logged with the current error and sets obEsci; the scope is left for
        // the closing AnnullaOrdine.
        const ErroreCorrente errore = ErroreCorrente::Leggi();
        MsgErrCreaAcq(errore.numero, errore.descrizione);
        obEsci = true;
    }
}

// Each try appends a row and takes the next NumRif of the year in msTabTesta, storing it with Anno
// and DataRif. A failed try appends again with a number asked afresh. After ten failures only the
// last error is logged, and mlNumRifAcq keeps the last number tried.
bool scCreaAcq::CreaTestata() {
    GestRecordset& rs = Rs();
    ErroreCorrente ultimo;
    for (int i = 0; i < kTentativiTestata; ++i) {
        try {
            rs.Aggiungi(msKeyRsTesta);
            rs.ScriviCampo(msKeyRsTesta, u"Anno", miAnnoAcq);
            mlNumRifAcq =
                ProssimoNumero(Azienda(), miAnnoAcq, msTabTesta, QStringLiteral("NumRif"), false);
            rs.ScriviCampo(msKeyRsTesta, u"NumRif", mlNumRifAcq);
            rs.ScriviCampo(msKeyRsTesta, u"DataRif", mtDataAcq);
            rs.Aggiorna(msKeyRsTesta);
            rs.Riaggiorna(msKeyRsTesta);
            return true;
        } catch (...) {
            // Above all a number another workstation stored meanwhile: a fresh one.
            ultimo = ErroreCorrente::Leggi();
        }
    }
    MsgErrCreaAcq(ultimo.numero, ultimo.descrizione);
    obEsci = true;
    return false;
}

// Asks BloccaRecord for the order's lock (type msTipoGest, year, NumRif). BloccoPreso and
// BloccoErrore are returned as they are. Any other answer closes the lock set and returns
// BloccoOccupato, with psUtente naming the holder. A lock of the current user is deleted and tried
// once more; ripresa limits this to one takeover, so a second busy answer is final.
int16_t scCreaAcq::BloccaOrdine(QString& psUtente) {
    bool ripresa = false;
    for (;;) {
        bool nuovo = true;
        QString gestione = QStringLiteral("5"), varie, statoLetto;
        psUtente.clear();
        const int16_t esito =
            BloccaRecord(Azienda(), QStringLiteral("0"), msTipoGest, miAnnoAcq, mlNumRifAcq, nuovo,
                         false, msKeyLock, QStringLiteral("L'acquisto"), psUtente, gestione, varie,
                         false, QStringLiteral("P"), oiAnnoPrev, olNumRifPrev, 0, statoLetto);
        if (esito == BloccoPreso || esito == BloccoErrore) {
            return esito;
        }
        if (esito == BloccoOccupato && !ripresa && Uguale(psUtente, Azienda().Host().Utente())) {
            // The user's own lock, left by a run that ended without closing the order: taken
            // over, so that this closing releases it.
            ripresa = true;
            RsLock().ChiudiRs(msKeyLock);
            msKeyLock.clear();
            // The delete matches type, year, number and user, so a lock of another user on the
            // same order is left in place.
            Azienda().db.EseguiSql(QStringLiteral("delete from LockGest where Tipo = ") +
                                   Lett(msTipoGest) + QStringLiteral(" and Anno = ") +
                                   Lett(miAnnoAcq, kTipoIntero) + QStringLiteral(" and NumReg = ") +
                                   Lett(mlNumRifAcq, kTipoLungo) +
                                   QStringLiteral(" and Utente = ") + Lett(psUtente));
            continue;
        }
        RsLock().ChiudiRs(msKeyLock);
        msKeyLock.clear();
        return BloccoOccupato;
    }
}

// Fills a header that CreaTestata just appended, with the set already in edit mode. The columns
// SqlRicercaTestata compares get the very values it searches by, so a later run of the same
// supplier joins this header.
void scCreaAcq::ScriviTestata(const ValoriTestataAcq& v) {
    GestRecordset& rs = Rs();
    const auto scrivi = [&](QStringView campo, const Variant& valore) {
        rs.ScriviCampo(msKeyRsTesta, campo, valore);
    };
    const auto acq = [&](QStringView campo) { return rs.LeggiCampo(msKeyRsTabAcq, campo); };
    const auto riga = [&](QStringView campo) { return CampoRiga(campo); };
    scrivi(u"FattDocumento", msFattDocAcq);
    scrivi(u"ConsTotale", QStringLiteral("N"));
    scrivi(u"Descrizione", acq(u"TabAcq.Oggetto"));
    // The supplier's three codes run together: for instance gruppo "01", mastro "02" and conto
    // "0003" give "01020003".
    scrivi(u"MagazzProv", v.gruppo + v.mastro + v.conto);
    scrivi(u"MagazzDest", v.magazzino);
    scrivi(u"OrdAperto", QStringLiteral("N"));
    scrivi(u"PrezzoOrd", acq(u"FattDocumenti.PrezzoDDT"));
    scrivi(u"GruppoFor", v.gruppo);
    scrivi(u"MastroFor", v.mastro);
    scrivi(u"ContoFor", v.conto);
    scrivi(u"Tipo", QStringLiteral("2"));
    scrivi(u"Iva", riga(u"PianoConti.Iva"));
    scrivi(u"IvaSosp", riga(u"PianoConti.IvaSosp"));
    scrivi(u"Listino", v.listino);
    scrivi(u"PrezziIvati", msPrezziIvati);
    scrivi(u"Moneta", msMoneta);
    double cambio = 0;
    Data dataCambio;
    // The exchange rate of the order currency at the order date; cambio starts at 0 and is written
    // as the help routine leaves it.
    EseguiAiuto(msMoneta, mtDataAcq.data(), cambio, dataCambio);
    scrivi(u"Cambio", cambio);
    scrivi(u"Pagamento", riga(u"PianoConti.Pagamento"));
    scrivi(u"RagOrd", QStringLiteral("S"));
    scrivi(u"Provenienza", QStringLiteral("P"));
    scrivi(u"Banca", riga(u"PianoConti.Banca"));
    scrivi(u"ScontoFor", riga(u"PianoConti.Sconto"));
    scrivi(u"ScontoPag", v.scontoPag);
    scrivi(u"Interno", QStringLiteral("N"));
    scrivi(u"Resa", riga(u"PianoConti.Resa"));
    scrivi(u"Vettore", v.vettore);
    // The document type's note codes, the empty ones left out.
    int posto = 1;
    for (const char16_t* campo :
         {u"FattDocumenti.NumNota1", u"FattDocumenti.NumNota2", u"FattDocumenti.NumNota3"}) {
        const QString nota = acq(campo).testo();
        if (!nota.isEmpty()) {
            scrivi(QStringLiteral("NumNota%1").arg(posto++), nota);
        }
    }
    scrivi(u"StampoNota", QStringLiteral("N"));
}

// Writes the quote's reference, number/year, into the header's Nota. An unset personal setting
// counts as yes. A note already starting with the generated prefix gets ", number/year" appended,
// so an order serving several quotes lists each of them; any other note is replaced.
void scCreaAcq::ScriviNota() {
    GestRecordset& rs = Rs();
    const bool senzaNota = Uguale(
        Azienda()
            .LeggiPersonal(QStringLiteral("EvasionePrev"), QStringLiteral("CreaNotaAcq"), QString())
            .testo(),
        QStringLiteral("N"));
    if (senzaNota) {
        // No note wanted: a new header gets none, a joined one keeps what the user typed.
        return;
    }
    const QString riferimento = QString::number(olNumRifPrev) + u'/' + QString::number(oiAnnoPrev);
    const QString nota = rs.LeggiCampo(msKeyRsTesta, u"Nota").testo();
    rs.ScriviCampo(msKeyRsTesta, u"Nota",
                   nota.startsWith(kNotaGenerata, Qt::CaseInsensitive)
                       ? nota + QStringLiteral(", ") + riferimento
                       : kNotaGenerata + riferimento);
}

// Updates the generic movement lock first and only logs when it is not taken. It then runs the
// footer calculator on this order's tables with type "A" and appends its log. Only when the
// calculator did not fail does it store the totals, close the header set, release the lock and
// commit mtOrdine.
void scCreaAcq::ChiudiAcquisto() {
    GestRecordset& rs = Rs();
    msPasso = QStringLiteral("Chiusura dell' acquisto");
    {
        bool nuovo = false;
        QString utente, gestione = QStringLiteral("M"), varie, statoLetto;
        // No box of its own: a quote transaction may be open.
        if (BloccaRecord(Azienda(), QStringLiteral("2"), QString(), 0, 0, nuovo, false, msKeyLock,
                         QStringLiteral("Il movimento"), utente, gestione, varie, false, QString(),
                         0, 0, 0, statoLetto) != BloccoPreso) {
            QString descrizione;
            const int numero = UltimoErroreBlocco(&descrizione);
            MsgErrCreaAcq(
                numero,
                Documento() + QStringLiteral("stato del blocco non aggiornato: ") + descrizione);
        }
    }

    // calcPiede, when set, supplies the calculator; otherwise scCalcPiedeFat is used.
    std::unique_ptr<CalcolatorePiede> calc =
        calcPiede ? calcPiede() : std::make_unique<scCalcPiedeFat>();
    calc->az = &Azienda();
    calc->osTabTesta = msTabTesta;
    calc->osTabDett = msTabDett;
    calc->osTabLiv = msTabLiv;
    calc->osTabSpese = msTabSpese;
    calc->osTipoGest = QStringLiteral("A");
    int16_t anno = miAnnoAcq;
    int32_t numero = mlNumRifAcq;
    calc->CalcPiedeFat(anno, numero, false, -1, std::nullopt);
    AccodaRegistroPiede(calc->oiNumErrori, calc->osErrori);
    if (calc->obFallito) {
        // Totals of a footer that went wrong are not stored: the order goes back whole.
        MsgErrCreaAcq(0, Documento() + QStringLiteral("errori nel calcolo del piede"));
        obEsci = true;
        return;
    }

    // A purchase order has no withholding-tax base.
    ScriviTotaliPiede(rs, msKeyRsTesta, *calc, false);
    rs.ChiudiRs(msKeyRsTesta);
    SbloccaRecord(&msKeyLock, true);
    // The commit comes last, so a failure in any earlier step leaves the scope for AnnullaOrdine
    // to roll back.
    mtOrdine.Conferma();
}

QString scCreaAcq::Documento() const {
    return QStringLiteral("Acquisto n.rif %1 anno %2: ").arg(mlNumRifAcq).arg(miAnnoAcq);
}

// Passes each non-empty line of the calculator's log to AggiungiRigaRegistro, except its line of
// dots. It then adds an empty entry for each error the calculator counted beyond those lines. For
// example, 30 lines, the dots and a count of 35 give 30 text entries and 5 empty ones.
void scCreaAcq::AccodaRegistroPiede(int16_t piNumErrori, const QString& psErrori) {
    // Line by line, so that the creator's log keeps its own cap.
    const QString puntini = QStringLiteral("..............");
    int contate = 0;
    for (const QString& riga : psErrori.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        if (riga != puntini) {
            AggiungiRigaRegistro(osErrori, oiNumErrori, riga);
            ++contate;
        }
    }
    // Those the calculator only counted.
    for (; contate < piNumErrori; ++contate) {
        AggiungiRigaRegistro(osErrori, oiNumErrori, QString());
    }
}

// Releases the lock only when one is held, closes the header set ignoring failures, and rolls
// mtOrdine back silently. LanciaCreaz calls it on every exit, after a committed order too.
void scCreaAcq::AnnullaOrdine() {
    if (!msKeyLock.isEmpty()) {
        SbloccaRecord(&msKeyLock, true);
    }
    try {
        Rs().ChiudiRs(msKeyRsTesta);
    } catch (...) {
    }
    mtOrdine.AnnullaSilenzioso();
}
