#pragma once

#include "run/ServiziEvasione.h"
#include "run/StatoEvaPrev.h"
#include "suite/values/Data.h"
#include "suite/values/Variant.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class Dravek;
struct ContestoAzienda;
class GestRecordset;
class IndicatoreAvanz;

// What scEvaPrev::PrepSqlDett writes for the quote on which the selection stands.
enum class SqlDett : int16_t {
    Righe,                 // the query of its rows (with their level rows, levels managed)
    SegnaRighe,            // the UPDATE that marks its rows "4": taken by this run
    SegnaLivelli,          // the same for their level rows (levels managed only)
    SegnaRigheAcquisto,    // the UPDATE that marks its rows "N": to buy
    SegnaLivelliAcquisto,  // the same for their level rows (levels managed only)
};

// The public fields of the conversion engine: a run's filters and options, which whoever starts
// it writes, and what the run hands back. A plain copy shares the rate collection `ogCambi`.
struct CampiEvaPrev {
    int16_t oiAnno = 0;         // run year: year of every document created
    bool obEvasManule = false;  // manual mode: quotes from the user's selection tables
    bool obSuDispon = false;    // purchase orders count commitments and supplier orders
    Data otDataEvasione;        // evasion date; upper bound of the quotes' reference date
    QString osFattDocPre;       // document type of the quotes
    QString osTipoDocEva;       // document type of the documents to create
    QString osDoveDesLunga;     // where the target type prints long descriptions
    bool obEvACorrisp = false;  // retail-receipt run
    QString osMoneta;           // currency filter
    QString osCliDa, osCliA;    // customer account range, as typed
    QString osArticoloDa, osArticoloA;
    Variant ovDataConsDa, ovDataConsA;  // delivery date range (date or empty)
    Variant ovDataRifDa, ovDataRifA;    // quote date range
    int32_t olNumRifDa = 0, olNumRifA = 0;
    Variant ovDataDocDa, ovDataDocA;  // quote document date range
    int32_t olNumDocDa = 0, olNumDocA = 0;
    QString osPrefDoc;  // document prefix of the documents to create
    int16_t oiPerIvaMese = 0, oiPerIvaAnno = 0;
    QString osInDesc;           // text with which the quote description begins
    bool obSoloASaldo = false;  // close-only run: set for each manual group, "&Ok" clears it
    // Exchange rates of the run's foreign currencies by currency code. The engine's own
    // collection, shared with whoever is handed it (the rate form writes into it).
    std::shared_ptr<Dravek> ogCambi;
    QString osRegimeMargine;  // margin-scheme flag of the quote document type
    int16_t oiSplitPay = 0;   // 0 not an invoice, 1 invoice, 2 split payment
    int16_t miNumErrori = 0;  // second error counter, emptied by the run-wide setup
    QString msErrori;         // second error text, emptied by the run-wide setup
    int16_t oiCreAcq = 0;     // purchase orders: 0 none, 1 all, 2 below minimum, 3 out of stock
    QString osDocEvaTipo;     // kind of the target type: "F", "B", "O"
    int16_t oiNumErrori = 0;  // errors of the run log, those past the cap included
    QString osErrori;         // text of the run log
};

// The conversion engine. The parameter form writes the run's filters and options into the
// public fields and starts it; a manual run hands the selection form a new engine with those
// fields (CopiaCampi), which sets `obSoloASaldo` and `ogCambi` per group and starts it once a
// group, so that what the parameter form does meanwhile leaves the selection's groups as they
// were chosen. The public fields are read and written directly.
//
// Its operations live in one file per group: the run log (scEvaPrevLog.cpp), the quote
// selection queries (scEvaPrevSelezione.cpp), the quote row queries and run markers
// (scEvaPrevRighe.cpp), the grouping fields (scEvaPrevRottura.cpp), the run control
// (scEvaPrevLancio.cpp, scEvaPrevLock.cpp), the run-wide setup (scEvaPrevComuni.cpp), the
// per-quote pipeline (scEvaPrevPipeline.cpp), the selection store (scEvaPrevAppoggio.cpp) and
// the steps of the other subsystems (scEvaPrevServizi.cpp). Those steps read the quote in
// progress (PreventivoInCorso, the base of its private state) through run/ServiziEvasione.h.
class scEvaPrev : public CampiEvaPrev, private StatoEvaPrev {
public:
    // The engine works on the company of the context it is handed, which must outlive it;
    // without one, on the program's (AziendaPrg).
    scEvaPrev();
    explicit scEvaPrev(const ContestoAzienda& az);
    ~scEvaPrev();
    scEvaPrev(const scEvaPrev&) = delete;
    scEvaPrev& operator=(const scEvaPrev&) = delete;

    // Takes the public fields of another engine, with a rate collection of its own that starts
    // with that engine's rates: what is written into either afterwards, and their runs, leave
    // the other alone. The company and the services stay this engine's own (a step keeps keys
    // into its engine's recordsets from run to run: two engines never share one).
    void CopiaCampi(const scEvaPrev& pgDa);

    // ---- Quote selection (scEvaPrevSelezione.cpp) ----

    // The filter on quote headers, beginning with " Where"; it names only PreVenTest columns
    // and subqueries on PreVenDett.
    QString PrepSqlWhere() const;
    // The whole selection: each quote header with its currency, document type, payment term,
    // three fixed notes (as "NoteFisse1.NotaFissa" ... "NoteFisse3.SuEvasione") and customer
    // account. pbJoinSel: the quotes the current user ticked; else piAnnoOrd not 0: that one
    // quote; else the quotes that pass PrepSqlWhere. No ordering.
    QString PrepSqlSelPre(bool pbJoinSel, int16_t piAnnoOrd, int32_t plNumRifOrd) const;
    // An ordering on the grouping fields.
    QString PrepSqlOrder() const;

    // ---- Quote rows (scEvaPrevRighe.cpp) ----

    // For the quote on which the selection stands, the query or marking peSegna names.
    // pbRipri: the re-run variant (rows whose marker is set).
    QString PrepSqlDett(SqlDett peSegna, bool pbRipri);
    // Re-read of the one quote row, or level row, on which the recordset psRPreDet of the
    // engine's set stands.
    QString PrepSqlRilettPreDett(const QString& psRPreDet);
    QString PrepSqlRilettPreDettLiv(const QString& psRPreDet);

    // ---- Grouping fields (scEvaPrevRottura.cpp) ----

    // Reads the grouping fields of the quote on which the recordset psRid of pgRecs stands
    // (a quote selection) into the new record.
    void CampiRotLeggi(GestRecordset& pgRecs, const QString& psRid);
    // The new record becomes the old one.
    void CampiRotNew2Old();
    // True when the new quote must not share a document with the old one.
    bool CampiRotDiversi() const;

    // ---- Run control (scEvaPrevLancio.cpp) ----

    // One run: setup, selection, in-progress check, quote locks, the quotes one by one, the
    // closing of the produced documents and the run log. Every message goes to the user.
    void LanciaEvasionePrev();
    // Ends a run: closes the produced documents (normal run not aborted), deletes the
    // stored selection (not aborted) and shows the run log when it holds errors. An aborted
    // run first releases the locks it still holds on quotes it did not convert.
    void FineEvasione(bool& pbEsci);

    // ---- Run-wide setup (scEvaPrevComuni.cpp) ----

    // Stores the run's selection (pbRipri false) or reads a stored one back (pbRipri true,
    // for the user pvTerminaleMenu, else the current one), reads the target family and the
    // document-type values, prepares the progress window. False: the run must not start.
    bool LeggiComuniOK(bool& pbRipri, const std::optional<QString>& pvTerminaleMenu = {});

    // ---- Per-quote pipeline (scEvaPrevPipeline.cpp) ----

    // Grouping mode and open flag of the current quote, and the re-open of its lock.
    void LeggiValTestOrd(bool& pbEsci);
    // Purchase orders for the current quote's rows (oiCreAcq not 0).
    void CreaAcq(bool& pbEsci, bool pbRipri);
    // Expenses, the quote's state and the release of its lock.
    void PostEvasioneDett(int16_t piRigheCreate, bool& pbEsci);
    // Re-opens what the pipeline holds while a quote is converted: the quote (msKeyPre), the
    // document made from it (piAnnoDoc > 0) and that document's lock, the user's in-progress
    // rows and, in a retail-receipt run, the movement's lock. psErrori says which header is
    // missing ("" when none). Nothing in this program calls it; it belongs to the engine's
    // public operations all the same.
    void RileggiDocEOrd(int16_t piAnnoOrd, int32_t plNumRifOrd, int16_t piAnnoDoc,
                        int32_t plNumRifDoc, QString& psErrori, const QString& psUtente,
                        int16_t piAnnoRegMov, int32_t plNumRegMov);
    // The manual selection hands over the lock it took on a quote header of the group it is
    // about to run (the key of its recordset in gRsLock): the run releases it with the quote,
    // or at its end when it stops before converting the quote.
    void ConsegnaLockPre(int16_t piAnno, int32_t plNumRif, const QString& psChiave);

    // ---- Steps of the other subsystems (scEvaPrevServizi.cpp) ----

    bool LetCtrFatDocOrdErr(QString& psErrore);
    void EvadoPreDett(bool& pbEsci, int16_t& piRigheCreate, bool pbRipri);
    void ControllaQuantitaCorrisp(bool& pbEsci, bool pbRipri);
    void EvadeDettCorrisp(bool& pbEsci, bool pbRipri);
    void EvadeDettSoloASaldo(bool& pbEsci);
    // The services the run's steps go to (ServiziEvasione::Predefiniti at construction).
    void ImpostaServizi(ServiziEvasione servizi);
    const ServiziEvasione& Servizi() const { return mgServizi; }
    // The company the engine works on.
    const ContestoAzienda& Azienda() const;

    // ---- Selection store (scEvaPrevAppoggio.cpp) ----

    // One value of a user's set (piTipo 1 text, 2 number, 3 date): 0 written, 1 not.
    int16_t InserAppoggioTemp(const QString& psUtente, const QString& psProgramma,
                              const QString& psIdCampo, const Variant& pvValore, int16_t piTipo);
    // A stored value, or the kind's default ("", 0, 01/01/100) when it is not stored. A date
    // stored without a value reads as Null.
    Variant LeggiAppoggioTemp(const QString& psUtente, const QString& psPrg,
                              const QString& psIdCampo, int16_t piTipo);
    // Deletes a user's set: 0 done, 1 failed (the error shown).
    int16_t CancellaAppoggioTemp(const QString& psUtente, const QString& psProgramma);
    // Writes the run's selection and rates for the current user: 0 all written, 1 not.
    int16_t CreaAppoggioTemp();
    // Reads the set of the user named back into the public fields and rates.
    int16_t ImportaAppoggioTemp(const QString& psTerminaleMenu);

private:
    friend struct AccessoEvaPrev;  // tests stand the engine on a quote
    friend class PassoEvasione;    // the steps of the other subsystems
    friend class ServizioChiusura;

    // Appends an error to the run log (scEvaPrevLog.cpp).
    void AggiungiErrore(int32_t plNumErr, const QString& psTesto);
    // Appends the whole log of another step (purchase orders, footer), past the cap.
    void AccodaRegistro(int16_t piNumErrori, const QString& psErrori);
    // The run's recordset set, created on first use.
    GestRecordset& Recs();
    // The progress display, created on first use.
    IndicatoreAvanz& Avanz();

    // The body of a run, up to its end (scEvaPrevLancio.cpp).
    void EseguiEvasione();
    // Converts the quote the selection stands on (scEvaPrevPipeline.cpp).
    void ElaboraPreventivo(bool& pbEsci);
    // The steps of one quote, without transaction or error handling. True when the quote
    // stopped before any of its steps wrote anything (a retail quote with a row it cannot
    // convert): nothing of it needs the recovery.
    bool PassiPreventivo(bool& pbEsci);
    // The engine's state at the start of a quote, without the locks the run holds.
    StatoEvaPrev StatoSenzaLock();
    // After a quote's transaction was rolled back: recordsets of the quote closed, the
    // engine's state as it was at the quote's start (the locks held as they are now).
    void DopoAnnullo(const StatoEvaPrev& salvato);
    // After a quote was committed: the locks it took or released recorded.
    void DopoConferma();
    // Shows the notices the quote's steps left (mcAvvisi) and forgets them.
    void MostraAvvisi();
    // Stands the selection on the quote with that key (false: not in it any more).
    bool SuPreventivo(int16_t anno, int32_t numRif, int posizione);

    // Quote locks (scEvaPrevLock.cpp).
    // The lock pass: every quote of the selection locked (automatic mode) and checked.
    void BloccaPreventivi(bool& pbEsci);
    // Releases every quote lock the run still holds, taken by its lock pass or handed over,
    // while its row is still the one taken; with pbRegistra the lock rows found held by
    // someone else are logged. The run holds none afterwards.
    void SbloccaPreventivi(bool pbRegistra);
    // Re-opens the lock of a quote as the run's own under msKeyLockPre: 0 done, 1 held by
    // psUtente, 3 error (psMessaggio, plNumErr).
    int16_t RiapriLockPre(int16_t anno, int32_t numRif, QString& psUtente, int32_t& plNumErr,
                          QString& psMessaggio);
    // The holder of the lock row of a quote, without changing it: 0 a row, 4 none, 3 error.
    int16_t LeggiLockPre(int16_t anno, int32_t numRif, QString& psUtente, int32_t& plNumErr,
                         QString& psMessaggio);

    // Steps of the other subsystems (scEvaPrevServizi.cpp).
    void EvadoPreTest(bool& pbEsci);
    void EvadeSpese(bool& pbEsci);
    void ChiudiDocumenti(QString& psKeyDocDaElab, bool& pbEsci);

    const ContestoAzienda* m_az = nullptr;  // null: the program's
    std::unique_ptr<GestRecordset> mgRecs;  // the runs' recordsets; all closed after a run
    std::unique_ptr<IndicatoreAvanz> mgAvanz;
    ServiziEvasione mgServizi;
    // The quotes of the run's selection, in its order, with their row positions.
    struct PreventivoRun {
        int16_t anno = 0;
        int32_t numRif = 0;
        int posizione = 0;
    };
    std::vector<PreventivoRun> mvPreventivi;
};
