#pragma once

#include "manualsel/CampiAggiuntivi.h"
#include "suite/values/Data.h"
#include "suite/values/Variant.h"

#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

class GestRecordset;
class scEvaPrev;

// What the selection form does for the engine of the selection: it rebuilds the grids the
// engine changed and closes itself when the engine is done.
class VistaPreEvaManu {
public:
    enum Griglia : int { Testa = 1, Corpo = 2, Spese = 4 };
    virtual ~VistaPreEvaManu() = default;
    // The grids (a sum of Griglia values) whose work table rows changed.
    virtual void RicostruisciGriglie(int piGriglie) = 0;
    // The selection is over (list empty or exhausted, or it cannot go on): the form unloads.
    virtual void Chiudi() = 0;
};

// A row of the body work table PreVenEvaDett, as the body grid stored it.
struct RigaCorpo {
    int16_t anno = 0;
    int32_t numRif = 0;
    int16_t rigDet = 0;
    int32_t rigLiv = 0;
    QString livello1;
    QString livello2;
    Variant qtaDaEva;
    QString aSaldo;
    Variant rigLivRAEE;
};

// The engine of the manual selection form: it walks the run's quotes one group of compatible
// quotes at a time and keeps the current user's choice in the work tables PreVenEvaTest
// (the quotes of the group), PreVenEvaDett (rows and level rows to deliver) and
// PreVenEvaSpese (expenses). The form drives it and shows the tables; the engine tells it,
// through the view, when to rebuild which grid and when to close.
//
// The work tables are keyed by user: two selections of different users never touch each
// other's rows, two selections of the same user at once do (README).
//
// Ticking a quote takes its record lock (LockGest, kind "P") and keeps the lock's recordset
// open in gRsLock: the run releases only locks it was handed (scEvaPrev::ConsegnaLockPre),
// so the form hands over the keys of PrendiLock before it runs a group.
class scPreEvaManu {
public:
    // The run's engine, with its filters set by the parameter form; the view may be null.
    scPreEvaManu(std::shared_ptr<scEvaPrev> evaPre, VistaPreEvaManu* vista);
    ~scPreEvaManu();
    scPreEvaManu(const scPreEvaManu&) = delete;
    scPreEvaManu& operator=(const scPreEvaManu&) = delete;

    std::shared_ptr<scEvaPrev> ogEvaPre;
    VistaPreEvaManu* ogVista = nullptr;

    // ---- The group on screen, for the form's labels ----
    bool obNonCee = false;   // the group's currency is not a member currency: its rate is asked
    QString osMoneta;        // that currency's code, "" for a member currency
    QString osMonetaGruppo;  // the group's currency, member or not
    bool obCambioTrovato = false;
    double odCambio = 0;  // its rate at the evasion date, 0 when none was found
    Data otDataCambio;    // the date of that rate
    QString osCliente;    // the customer: account description, else the quote's name

    // Levels display of the body grid: true the level rows, false their summary rows.
    bool obMostraLivelli = true;
    // The user's extra columns (the form's load reads them).
    CampiAggiuntivi ogCampiAgg;

    // Opens the run's quotes, ordered so that compatible quotes follow each other, and builds
    // the first group. An empty list says "Non ci sono dati nell'intervallo specificato" and
    // closes the form.
    void EvasioneManuale();
    // Builds the next group: clears the selection, writes the group's quotes into
    // PreVenEvaTest unticked and looks up its currency's rate. The end of the list closes
    // the form.
    void EstraeOrdiniCoerenti();
    // Releases the locks of the ticked quotes and deletes the user's rows of the three work
    // tables, together or not at all; false (after a message) when they could not be deleted.
    bool PulisciSelezione();
    // The form unloads: the selection is cleared and the quote list closed.
    void FineSelezione();

    // The head grid stored the user's PreVenEvaTest row of a quote: ticked, the quote is
    // locked and its open rows, levels and expenses copied into the work tables; unticked,
    // its lock released and the user's rows of it deleted.
    void TestaAggiornata(int16_t piAnno, int32_t plNumRif);
    // The body grid stored a row of PreVenEvaDett (its key): with the levels hidden a
    // summary row's choice reaches its level rows, and the row's RAEE line follows it.
    void CorpoAggiornato(int16_t piAnno, int32_t plNumRif, int32_t plRigLiv,
                         const QString& psLivello1, const QString& psLivello2);
    // A level summary row's quantity (0 or all) on each of its level rows.
    void AggLivDaDetRiep(const RigaCorpo& riga);
    // The row's quantity and closing flag on its RAEE line.
    void AggQtaRAEE(const RigaCorpo& riga);

    // The lock keys (in gRsLock) of the quotes ticked, by year and number.
    using ChiaviLock = std::map<std::pair<int16_t, int32_t>, QString>;
    const ChiaviLock& LockPresi() const { return mcLock; }
    // Hands the keys over (to the run, which then releases the locks): the selection forgets
    // them.
    ChiaviLock PrendiLock();

private:
    struct Testa;
    void Spunta(const Testa& t);
    void Togli(const Testa& t);
    // Takes the quote's lock (asking "Riprova"/"Esci" while someone holds it): false when the
    // quote must stay unticked.
    bool PrendiLockPreventivo(const Testa& t);
    // Releases the quote's lock if this selection holds it, else reports who does.
    void RilasciaLockPreventivo(int16_t anno, int32_t numRif);
    void CopiaRighe(const Testa& t);
    // Deletes the user's rows of the quote (and, pbTogliSpunta, unticks it), in one
    // transaction.
    void CancellaRighe(const Testa& t, bool pbTogliSpunta);
    QString InserisciRighe(const Testa& t, bool pbRiepilogo) const;
    void Avvisa(int piGriglie);

    std::unique_ptr<GestRecordset> mgRs;
    QString msKeyPrev;  // the quote list
    QString msPartitaEnse;
    bool mbGruppo = false;  // a group has been built
    ChiaviLock mcLock;
};
