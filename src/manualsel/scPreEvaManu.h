#pragma once

#include "manualsel/CampiAggiuntivi.h"
#include "suite/values/Data.h"
#include "suite/values/Variant.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

struct ContestoAzienda;
class GestRecordset;
class scEvaPrev;

// What the selection form does for the engine of the selection: it rebuilds the grids the
// engine changed and closes itself when the engine is done.
class VistaPreEvaManu {
public:
    // Gruppo: a new group is on screen, its customer and rate labels with it (the rate
    // typed for the group stays through any other rebuild).
    enum Griglia : int { Testa = 1, Corpo = 2, Spese = 4, Gruppo = 8 };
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

// What a rule of the grids decides for a cell the user typed into or clicked: whether the
// cell's value is stored, the value, the other fields of the same row that change with it
// (none when the value is refused), and what to tell the user.
struct EsitoCella {
    bool accettato = true;
    QString testo;
    std::map<QString, QString> altre;  // field name -> value
    QString messaggio;                 // "" when there is nothing to say
    bool boxSistema = false;           // told in the plain system box, not msgCom
};

// A body row as "&Prosegui >>>" reads it: the quantity to deliver ("" for Null) and the
// closing flag.
struct RigaProsegui {
    QString qtaDaEva;
    QString aSaldo;
};

// What "&Prosegui >>>" found in the group on screen.
struct EsitoProsegui {
    enum Esito { Lancia, Salta, QtaNegativa, CambioMancante };
    Esito esito = Salta;
    bool soloASaldo = true;  // only closing flags chosen, no quantity
    int rigaNegativa = -1;   // the first body row with a negative quantity
    double cambio = 0;       // the rate typed, for a currency that needs one
    QString messaggio;       // what to tell the user, "" nothing
};

// The SELECT of a grid and where its fields land: one column per field in SELECT order.
struct SelectGriglia {
    QString sql;
    QStringList campi;             // the name each column is read by
    std::vector<int> colStandard;  // column of each standard field (-1: not selected)
    std::vector<int> colExtra;     // column of each extra column of the grid
};

// Rates of the group's currency as the form's labels show them.
struct EtichetteCambio {
    bool visibili = false;  // hidden for a member currency
    QString didascalia;     // "Cambio USD:"
    QString cambio;         // the rate found, "0" when none
    QString data;           // "Del dd/mm/yyyy", "" when no rate was found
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

    // The selection's own engine, which the parameter form's manual start handed over: every
    // tick, group and run uses it. A new manual start replaces it before EvasioneManuale.
    std::shared_ptr<scEvaPrev> ogEvaPre;
    VistaPreEvaManu* ogVista = nullptr;

    // The company it works on: the run's engine's.
    const ContestoAzienda& Azienda() const;

    // ---- The rules of the grids (the form shows and stores what they decide) ----

    // The standard fields of the head grid, "Table.Field", in their list order (0 Utente,
    // 1 Anno, 2 NumRif, 3 DataRif, 4 Selez, 5 EvadeTutto, ... 10 ConsTotale, ... 26 Lingua).
    static const QStringList& CampiTesta();
    // The standard fields of the body grid: with levels the 13 of the order codes; without,
    // the same less Livello1 and Livello2.
    static QStringList CampiCorpo(bool pbLivelli);
    // The fields of the expense grid, in column order.
    static const QStringList& CampiSpese();

    // Typed into a head cell: "Selez" and "EvadeTutto" take "S" or "N" (any case); a quote
    // delivered only as a whole (psConsTotale "S") keeps the two together, and "Tutto" "S"
    // always ticks the quote. A refused value changes nothing in its row.
    static EsitoCella ControllaTesta(const QString& psCampo, const QString& psTesto,
                                     const QString& psConsTotale);
    // Typed into a body cell: "ASaldo" yes or no, never other than "N" on a level summary
    // row; "QtaDaEva" a plain number (empty is 0) rounded to piDecQta decimals, all or nothing
    // on a summary row (to 8 decimals: a value that close to 0 is 0).
    static EsitoCella ControllaCorpo(const QString& psCampo, const QString& psTesto,
                                     const QString& psLivello1, const QString& psQta,
                                     const QString& psQtaEvasa, int piDecQta);
    // Typed into an expense cell: "Selez" yes or no.
    static EsitoCella ControllaSpese(const QString& psCampo, const QString& psTesto);
    // A click on a head yes/no cell switches it, with the other flag as the click rules say
    // (not as the typed ones: nothing is refused here).
    static EsitoCella ClicTesta(const QString& psCampo, const QString& psSelez,
                                const QString& psEvadeTutto, const QString& psConsTotale);
    // A click on "ASaldo": switched, except on a level summary row showing "N".
    static EsitoCella ClicCorpo(const QString& psLivello1, const QString& psASaldo);
    // A click on an expense's "Selez": switched.
    static EsitoCella ClicSpese(const QString& psSelez);
    // The open quantity of a row (ordered less delivered, empty counting 0), as the
    // quantity cell takes it (F9).
    static QString QtaAperta(const QString& psQta, const QString& psQtaEvasa);
    // The checks of "&Prosegui >>>" on the body rows and the typed rate.
    static EsitoProsegui ControllaProsegui(const std::vector<RigaProsegui>& righe, bool pbNonCee,
                                           const QString& psCambio);

    // The grids' SELECTs on the current user's rows. The head places its fields by the
    // order codes (1-25 a standard field, 101.. an extra column); each extra column is read
    // under a name of its own (its caption is only the column's header). The body applies
    // the levels filter when pbFiltroLivelli, as the current levels display says.
    SelectGriglia SqlGrigliaTesta(const std::vector<int>& ordine) const;
    SelectGriglia SqlGrigliaCorpo(const std::vector<int>& ordine, bool pbLivelli,
                                  bool pbFiltroLivelli) const;
    SelectGriglia SqlGrigliaSpese() const;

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

    // The rate labels of the group on screen.
    EtichetteCambio Etichette() const;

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

    // The user's work rows "&Prosegui >>>" checks and the run delivers: every body row but
    // the level summary rows, in the grid's order.
    std::vector<RigaCorpo> RigheDaEvadere() const;
    // "&Prosegui >>>", once the checks passed: with levels managed the level summary rows are
    // deleted (the run never sees them); true when they were.
    bool TogliRiepiloghi();
    // "&Prosegui >>>" on the body rows (RigheDaEvadere) and the rate typed: a group
    // that passes the checks is run (rate and close-only flag handed to the run), one with
    // nothing chosen skipped; either way the next group is built. A group that fails a check
    // stays, and the result says why.
    EsitoProsegui Prosegui(const std::vector<RigaProsegui>& righe, const QString& psCambio);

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
