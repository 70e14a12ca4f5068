#pragma once

#include "run/PreventivoInCorso.h"
#include "suite/values/Currency.h"
#include "suite/values/Variant.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

struct ContestoAzienda;
class GestRecordset;
class IndicatoreAvanz;
class scEvaPrev;

// The steps of a run that belong to other subsystems: the target header (join or create),
// the rows, expenses and retail receipts, the purchase orders, the footer and the closing of
// the produced documents. The engine holds one `ServiziEvasione` and calls them where its
// pipeline needs them; each subsystem plugs its own implementation in (see
// ServiziEvasione::Predefiniti), tests plug fakes.
//
// Transactions. A quote of a normal or close-only run is converted whole or not at all: the
// pipeline opens the connection's outermost transaction before re-opening the quote's lock
// and commits it after releasing it, so every step below that runs for a quote of those runs
// works inside it. A step's own `IniziaTrans` becomes a savepoint of it. A failure the step
// logs and reports through `pbEsci`, or an exception, rolls the whole quote back (the run
// goes on with the next quote). No step asks the user while the transaction is open: where a
// step must ask whether to retry (a document in use), it calls `RiprovaDopoAnnullo` and
// returns with `pbEsci` set; the engine rolls back, asks, and on "Riprova" converts the quote
// again from the state it had at its start. The retail-receipt road opens no quote
// transaction: its steps keep the transactions their own design gives and may ask directly.

// Base of every step: what a step may reach of the engine it works for.
class PassoEvasione {
public:
    virtual ~PassoEvasione() = default;

protected:
    // The company the engine works on.
    static const ContestoAzienda& Azienda(scEvaPrev& e);
    // The quote in progress and the run's set-up, as the engine has them now.
    static const PreventivoInCorso& Preventivo(scEvaPrev& e);
    // Sets the caption of the step under way, which every run-log line quotes.
    static void Passo(scEvaPrev& e, const QString& psPasso);
    // The key under which the run holds the lock of a target document ("" when it does not).
    static QString LockDocTenuto(scEvaPrev& e, const QString& tipo, int16_t anno, int32_t numero);
    // The engine's set of recordsets, where msKeyPre, msKeyTesDoc and msKeyDocDaElab live.
    static GestRecordset& Recs(scEvaPrev& e);
    // The run's progress display.
    static IndicatoreAvanz& Avanz(scEvaPrev& e);
    // Appends a line to the run log (the current step caption is quoted).
    static void AggiungiErrore(scEvaPrev& e, int32_t plNumErr, const QString& psTesto);
    // Appends the whole log of another step (the footer calculator's), past the run log's cap.
    static void AccodaRegistro(scEvaPrev& e, int16_t piNumErrori, const QString& psErrori);
    // Leaves a question for the user ("Riprova"/"Esci") to be asked once the quote has been
    // rolled back; the caller then sets pbEsci and returns.
    static void RiprovaDopoAnnullo(scEvaPrev& e, const QString& psDomanda);
};

// What the header step hands back to the engine, which keeps both for the rest of the quote.
struct EsitoTestata {
    QString msKeyTesDoc;   // the target header, left open in the engine's set for the rows
    QString msKeyLockDoc;  // the key of its lock in gRsLock ("" when none was taken)
};

// Subsystem 4: the header phase of a normal run.
class ServizioTestata : public PassoEvasione {
public:
    // Joins the current quote (the row of msKeyPre) to an open compatible header of the target
    // family or creates one; locks it (a document this run already holds: LockDocTenuto gives
    // the key of its lock); lists it in the run's DocDaElab recordset (msKeyDocDaElab) and
    // leaves the header open for the rows. It returns the header's and the lock's keys, also
    // on a failure, which is logged and sets pbEsci. The engine keeps the lock after the quote
    // (mcLockDoc) for the closing.
    virtual EsitoTestata EvadoPreTest(scEvaPrev& e, bool& pbEsci) = 0;
    // After the rows of the quote (normal run, rows step ended without pbEsci): a header the
    // quote created and that received no row is taken away again, closed and with its lock
    // released; true then, and the engine forgets both keys. Default: nothing.
    virtual bool DopoDettagli(scEvaPrev& e, int16_t piRigheCreate, bool& pbEsci) {
        (void)e;
        (void)piRigheCreate;
        (void)pbEsci;
        return false;
    }
};

// Subsystem 5: rows, level rows, expenses and retail receipts.
class ServizioDettagli : public PassoEvasione {
public:
    // Set-up check of a retail-receipt run for the quote type osFattDocPre: true, with the
    // reason in psErrore, when it is incomplete. Loads the retail set-up into the engine.
    virtual bool LetCtrFatDocOrdErr(scEvaPrev& e, QString& psErrore) = 0;
    // Retail-receipt road, before anything of the current quote is written (purchase orders,
    // run marks, movement): whether every row it would convert has what the conversion reads.
    // A row that has not is logged and sets pbEsci, the quote left exactly as it was. Default:
    // nothing to check.
    virtual void ControllaQuantitaCorrisp(scEvaPrev& e, bool& pbEsci, bool pbRipri) {
        (void)e;
        (void)pbEsci;
        (void)pbRipri;
    }
    // Copies the current quote's rows and level rows into the target document open under
    // msKeyTesDoc; piRigheCreate: target rows created.
    virtual void EvadoPreDett(scEvaPrev& e, bool& pbEsci, int16_t& piRigheCreate, bool pbRipri) = 0;
    // Converts the current quote into a posted retail warehouse movement and writes the
    // quote's state. Returns the key in gRsLock of the movement's lock while it is still open
    // (a movement not posted), for the engine to close after the quote; "" once released.
    virtual QString EvadeDettCorrisp(scEvaPrev& e, bool& pbEsci, bool pbRipri) = 0;
    // Closes the residual of the chosen rows of the current quote, producing no document.
    virtual void EvadeDettSoloASaldo(scEvaPrev& e, bool& pbEsci) = 0;
    // Copies the quote expenses the user ticked into the target document's expense table.
    virtual void EvadeSpese(scEvaPrev& e, bool& pbEsci) = 0;
};

// Subsystem 6: the footer calculator (scCalcPiedeFat), one for each document closed. It
// writes nothing to the database.
//
// Its log holds two kinds of lines. A failure ends the calculation (obFallito: its totals
// are incomplete and must not be stored); a notice is logged by a stage that then goes on
// (an invalid discount chain, a document without valued rows): the totals stand. Both count
// in oiNumErrori.
class CalcolatorePiede {
public:
    virtual ~CalcolatorePiede() = default;
    QString osTabTesta, osTabDett, osTabLiv, osTabSpese;
    // The document kind: "" sales documents, "A" purchase orders (the header's account is the
    // supplier's, and its ScontoPag a yes/no flag rather than a discount chain).
    QString osTipoGest;
    // The company it works on (null: the program's, AziendaPrg); whoever creates the
    // calculator sets it.
    const ContestoAzienda* az = nullptr;
    const ContestoAzienda& Azienda() const;

    // pdPercRitAcc -1: the header's withholding-tax percentage; pvAddBolli: the customer's
    // stamp-duty flag (left out for invoices).
    virtual void CalcPiedeFat(int16_t& piAnno, int32_t& plNumRif, bool pbCalcRitAcc,
                              double pdPercRitAcc, const std::optional<Variant>& pvAddBolli) = 0;

    Currency odTotMerce, odTotSpese, odTotIva, odTotFattura, odTotImponibile, odTotImpRitAcc,
        odTotBolli;
    int16_t oiNumErrori = 0;  // failures and notices, in its own log
    QString osErrori;
    bool obFallito = false;  // the last calculation ended on an error
};

// Subsystem 9: the purchase-order creator (scCreaAcq), one for each quote that needs
// purchase orders. The pipeline sets the first fields, runs LanciaCreaz on the rows it
// marked "N" and reads back the last five. Notices (a promotional price) are not shown by the
// creator, which may run inside the quote's transaction: the pipeline shows them once the
// quote has committed.
//
// Each purchase order is written in a scope of its own (a savepoint of the quote's
// transaction, a transaction of the creator's on the retail-receipt road), closed with its
// footer or rolled back whole with its lock. An order another workstation holds: inside a
// quote transaction the creator stops and hands its "Riprova"/"Esci" question back in
// osDomandaRiprova (the engine asks it once the quote has rolled back, as RiprovaDopoAnnullo
// does); on the retail-receipt road it asks itself, with no transaction open, the orders
// closed before it staying committed.
class CreatoreAcquisti {
public:
    virtual ~CreatoreAcquisti() = default;
    QString osLocTesPre;  // key of the quote's lock recordset (gRsLock)
    int16_t oiAnnoPrev = 0;
    int32_t olNumRifPrev = 0;
    bool obEvasManule = false;
    bool obSuDispon = false;
    int16_t oiCreAcq = 0;
    bool obRipri = false;
    // The retail-receipt road: no quote transaction surrounds the creator. The rows it buys
    // then keep the mark "A" until they are delivered, so that a run after a movement that
    // failed does not buy them again.
    bool obCorrisp = false;
    // The footer calculator of the orders (given osTipoGest "A"); empty: the creator's own.
    std::function<std::unique_ptr<CalcolatorePiede>()> calcPiede;
    // The company it works on (null: the program's, AziendaPrg).
    const ContestoAzienda* az = nullptr;
    const ContestoAzienda& Azienda() const;

    virtual void LanciaCreaz() = 0;

    bool obEsci = false;       // the quote must stop
    int16_t oiNumErrori = 0;   // errors in its log
    QString osErrori;          // its log, lines of the run-log form
    QStringList osAvvisi;      // notices for the user, each a message box text
    QString osDomandaRiprova;  // a question to ask once the quote has rolled back, or empty
};

// The closing of the documents a normal run produced.
class ServizioChiusura : public PassoEvasione {
public:
    // Closes every document of the run's DocDaElab recordset (footer, totals, release of its
    // lock, which the run holds, and of its row), one unit of the run's progress each.
    virtual void ChiudiDocumenti(scEvaPrev& e, QString& psKeyDocDaElab, bool& pbEsci) = 0;

protected:
    // One more unit of the run's progress, shown.
    static void AvanzaProgresso(scEvaPrev& e);
    // The run no longer holds the lock of that target document: the closing released it.
    static void LasciaLockDoc(scEvaPrev& e, const QString& tipo, int16_t anno, int32_t numero);
};

// The services an engine works with. A service that is missing raises 438 when a run needs it.
struct ServiziEvasione {
    std::shared_ptr<ServizioTestata> testata;
    std::shared_ptr<ServizioDettagli> dettagli;
    std::shared_ptr<ServizioChiusura> chiusura;
    std::function<std::unique_ptr<CreatoreAcquisti>()> creaAcq;
    std::function<std::unique_ptr<CalcolatorePiede>()> calcPiede;
    // Stamp data of an electronic invoice at its closing (subsystem 4): the company, the
    // invoice's year and number, "S" or "N", the stamp amount; returns 0 or the error number,
    // with the number and description in the last two arguments for the caller to log.
    std::function<int32_t(const ContestoAzienda& az, int16_t piAnno, int32_t plNumRif,
                          const QString& psBollo, double pdImporto, int32_t& plNumErr,
                          QString& psDescErr)>
        bolloFatTestFe;

    // The services a new engine starts with: those the program installed (src/app assembles
    // its real ones), else the closing alone.
    static ServiziEvasione Predefiniti();
    // Installs the factory of the program's services; returns the one it replaces.
    static std::function<ServiziEvasione()> InstallaPredefiniti(
        std::function<ServiziEvasione()> fabbrica);
};
