#pragma once

#include "run/CampiRottura.h"
#include "suite/Data.h"
#include "suite/Variant.h"

#include <QString>
#include <cstdint>
#include <memory>

class Dravek;
class GestRecordset;
class IndicatoreAvanz;

// The conversion engine. The parameter form writes the run's filters and options into the
// public fields; the manual selection receives the same object and sets `obSoloASaldo` and
// `ogCambi` per group. The public fields are read and written directly.
//
// Its operations live in one file per group: the run log (scEvaPrevLog.cpp), the quote
// selection queries (scEvaPrevSelezione.cpp), the quote row queries and run markers
// (scEvaPrevRighe.cpp), the grouping fields (scEvaPrevRottura.cpp).
class scEvaPrev {
public:
    scEvaPrev();
    ~scEvaPrev();
    scEvaPrev(const scEvaPrev&) = delete;
    scEvaPrev& operator=(const scEvaPrev&) = delete;

    // ---- Public fields ----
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
    bool obSoloASaldo = false;  // close-only run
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

    // For the quote on which the selection stands: piSegna 0 the row query, 1 and 3 the
    // UPDATE that marks its rows "4" or "N", 2 and 4 the same for their level rows (levels
    // managed only). pbRipri: the re-run variant (rows whose marker is set).
    QString PrepSqlDett(int16_t piSegna, bool pbRipri);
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

private:
    friend struct AccessoEvaPrev;  // tests stand the engine on a quote

    // Appends an error to the run log (scEvaPrevLog.cpp).
    void AggiungiErrore(int32_t plNumErr, const QString& psTesto);
    // The run's recordset set, created on first use.
    GestRecordset& Recs();

    std::unique_ptr<GestRecordset> mgRecs;  // the run's recordsets; released after a run
    QString msKeyPre;                       // the quote selection (one row per quote)
    QString msKeyDocDaElab;                 // the run's DocDaElab rows
    QString msKeyTesDoc;                    // target header of the current quote
    QString msKeyLockPre;                   // lock of the current quote header
    QString msKeyLockDoc;                   // lock of the current target document
    QString msPasso;                        // caption of the current step
    int32_t mlProgresso = 0;                // value of the progress indicator
    std::unique_ptr<IndicatoreAvanz> mgAvanz;
    QString msRagOrd, msPrevAperto;  // grouping mode and open-quote flag of the quote
    QString msDicIntentiVerif;
    double mdDivPezziConf = 0;
    bool mbStDesLunDaDoc = false;
    QString msGesTaglie;  // "S": articles are managed by size/colour levels
    CampiRottura mrCampiNew, mrCampiOld;
};
