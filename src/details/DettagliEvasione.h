#pragma once

#include "details/Corrispettivi.h"
#include "details/ProgImpegni.h"
#include "run/ServiziEvasione.h"
#include "suite/values/Currency.h"
#include "suite/values/Variant.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class GestRecordset;
class scEvaPrev;

// The rows of a normal run: the quote's rows copied into the target document that the header
// phase left open under msKeyTesDoc. One object per engine (ServiziProgramma makes one for
// each), so the keys of its recordsets are its own: each is opened again on every call, and
// nothing of them has to be put back when the engine converts a quote again. They outlive the
// engine's runs: the engine keeps its set of recordsets for all of them, so no later run hands
// one of these keys to another recordset.
//
// Everything runs inside the quote's transaction (see run/ServiziEvasione.h): a failure is
// logged under the step caption then current and sets pbEsci; the engine then rolls the whole
// quote back. Nothing here commits, rolls back or asks.
// Article rows of one quote that wait for their RAEE row (the row of the article's
// electrical-waste contribution) to reach the target document.
class CollegamentiRaee {
public:
    // An article row (target RigLiv plRigLivDoc) whose RAEE row is quote row plRigLivRaee: the
    // RAEE row's target RigLiv when pavRigLivDoc (quote RigLiv -> target RigLiv of this call)
    // has it; else the row waits, in the first free slot, and gets -plRigLivRaee.
    int32_t Articolo(int32_t plRigLivDoc, int32_t plRigLivRaee,
                     const std::vector<int32_t>& pavRigLivDoc);
    // Quote row plRigLivPre has reached the document: the target RigLiv of the first article
    // row waiting for it, whose slot is freed; 0 when none waits.
    int32_t Raee(int32_t plRigLivPre);

private:
    std::vector<std::pair<int32_t, int32_t>> attesa;  // (target RigLiv, quote RigLiv of RAEE)
};

class DettagliEvasione : public ServizioDettagli {
public:
    bool LetCtrFatDocOrdErr(scEvaPrev& e, QString& psErrore) override;
    void EvadoPreDett(scEvaPrev& e, bool& pbEsci, int16_t& piRigheCreate, bool pbRipri) override;
    void ControllaQuantitaCorrisp(scEvaPrev& e, bool& pbEsci, bool pbRipri) override;
    QString EvadeDettCorrisp(scEvaPrev& e, bool& pbEsci, bool pbRipri) override;
    // Close-only run: the selected rows and levels of the current quote closed ("E") without
    // any delivered quantity changing; an order's committed stock gets bookings of nothing.
    // Errors reach the caller.
    void EvadeDettSoloASaldo(scEvaPrev& e, bool& pbEsci) override;
    // Books a delivery of puTotQtaEvaDet on the quote row held alone under psRPreDetAgg (its
    // selection record under psRPreDet): QtaEvasa grows; "E" in an automatic run, in a
    // manual one only when no level of the row is still open, else "P". Nothing for an open
    // quote.
    void ControllaDettaglioEvaso(scEvaPrev& e, const QString& psRPreDetAgg,
                                 const QString& psRPreDet, Currency puTotQtaEvaDet);
    // The expenses the user ticked for the quote (PreVenEvaSpese), into the target document's
    // expense table after its highest Riga; into an invoice as the code's TipoEvasione says.
    // Errors reach the caller; an expense without its Spese row is logged and left out.
    void EvadeSpese(scEvaPrev& e, bool& pbEsci) override;
    // The retail-receipt road's state (set-up of the last check, current movement).
    Corrispettivi& Corrisp() { return mCorrisp; }

    // Highest RigDet and highest RigLiv of the rows stored in the target document (year oiAnno,
    // number plNumRif), each on its own; 0 and 0 for a document without rows. Leaves the
    // caption "Ricerca ultimo RigDet e RigLiv".
    void CercaUltRigDetLiv(scEvaPrev& e, int32_t& plUltRigDet, int32_t& plUltRigLiv,
                           int32_t plNumRif);

private:
    // What one call hands from stage to stage.
    struct ValoriDett {
        int32_t lNumRifDoc = 0;  // NumRif of the target header
        QString preXmlGen;       // "PreXmlGen", for the rows of invoices
        int16_t numDec = 0;      // amount decimals of the quote's currency
        int16_t numDecGest = 0;  // unit-price decimals of the quote's currency
        // Of the current quote row.
        Currency uQtaRiga, uQtaEvadere, uQtaEntroResiduo, uFatCon;
        // The last numbers of the target's rows, asked of the database once a call: every row
        // the call adds takes the next ones, and the locked document gets no rows from elsewhere.
        int32_t lRigDet = 0, lRigLiv = 0;
        bool righeNumerate = false;
        int32_t lRigLivPre = 0;      // RigLiv of the quote row
        Variant vValLire, vValEuro;  // the twins written into the target row
        // Of the whole call: quote RigLiv -> target RigLiv (0: not evaded in this call), and
        // the article rows waiting for their RAEE row.
        std::vector<int32_t> avRigLivDoc{0};
        CollegamentiRaee raee;
        bool scontoSegnalato = false;  // the current quote row's invalid chain is logged
    };

    // The value of a delivery and its lire and euro twins: a row (or level) delivered whole
    // keeps its stored values (the twins re-converted when the header's rate is not the
    // quote's); a part is worked out from the unit price and the target row's discount chain.
    struct Importi {
        Variant valTotale, valLire, valEuro;
    };
    Importi ImportiConsegna(scEvaPrev& e, ValoriDett& v, Currency puQtaEvadere, Currency puQtaRiga,
                            const Variant& pvValUnitario, const Variant& pvValTotale,
                            const Variant& pvValLire, const Variant& pvValEuro,
                            const QString& psRiga);

    // The target detail row of the current quote row, when it gets one: numbers, key and the
    // article, quantity, price and discount fields; stored at the end.
    void CreaRigaDett(scEvaPrev& e, ValoriDett& v, int16_t& piRigheCreate);
    void ScriviArticoloRiga(scEvaPrev& e, ValoriDett& v);
    // Value and twins, VAT, accounts, provenance or contract, notes and the rest; records in
    // v.avRigLivDoc which target row the quote row became. An invalid discount chain of a
    // partly delivered row is logged and the row goes on undiscounted.
    void ScriviValoriRiga(scEvaPrev& e, ValoriDett& v);
    // The RAEE link of the new row: to a RAEE row already in the document, or a placeholder
    // -r until RAEE row r comes (then the waiting row is updated).
    void CollegaRaee(scEvaPrev& e, ValoriDett& v);
    // What the quote row delivered (goods rows without levels, not of an open quote), the
    // committed stock of a sales order, and the row's mark; true when its levels follow.
    bool RegistraRigaPreventivo(scEvaPrev& e, ValoriDett& v, bool pbCreata);
    // The descriptive rows that open the quote's block: its reference, the customer's
    // reference, the free header texts; numbered on from the document's last row.
    void ScriviRigheRiferimento(scEvaPrev& e, ValoriDett& v, int16_t& piRigheCreate);
    // v.lRigDet and v.lRigLiv: the document's last numbers, asked at the first row of a call
    // (the caption as CercaUltRigDetLiv leaves it, at every row).
    void NumeraRighe(scEvaPrev& e, ValoriDett& v);
    // A new row under the numbers after v.lRigDet and v.lRigLiv (which it takes), counted in
    // piRigheCreate, with its key written; SalvaRigaDett stores it.
    void NuovaRigaDett(scEvaPrev& e, ValoriDett& v, int16_t& piRigheCreate);
    void SalvaRigaDett(scEvaPrev& e);
    // A quote row's target row stored: a descriptive row of an invoice carries "PreXmlGen".
    void CompletaRigaDett(scEvaPrev& e, ValoriDett& v);
    // The level rows of the quote row whose first level record is current, under its target
    // row when it got one (pbRigaCreata; never under another row's), what each level
    // delivered, an order's committed stock per level, the target row's quantity and values
    // as the sums of its level rows, the quote row's state; the current record becomes the
    // row's last level record.
    void EvadeLivelliRiga(scEvaPrev& e, ValoriDett& v, bool pbRigaCreata);
    // Manual run: whether any level of the quote row whose first level record is current
    // delivers something (is not closed "a saldo" with nothing); the position is kept.
    bool LivelliConConsegna(scEvaPrev& e);
    // The committed-stock arguments of the current record of psDett that do not depend on
    // the quantities: year, warehouse, article, levels (pbLivello), codes.
    ArgProgImpegni ArgImpegnoRiga(scEvaPrev& e, const QString& psDett, bool pbLivello);

    QString msKeyDett;     // the quote rows of the selection
    QString msKeyDocDett;  // target detail rows, opened empty for additions
    QString msKeyDocLiv;   // target level rows, opened empty (levels managed)
    QString msKeyRilDett;  // the quote's rows on their own table, standing on the current one
    QString msKeyUltRig;   // the search of the highest row numbers
    QString msKeyRilLiv;   // the current quote level re-read alone
    QString msKeyCtrLiv;   // open levels of a quote row
    QString msKeyDettSaldo, msKeyRilLivSaldo, msKeyRilDettSaldo;  // the close-only run

    // The highest expense Riga of the target document (0: none).
    int32_t CercaUltRigaSpese(scEvaPrev& e, int32_t plNumRif);
    void ChiudiSpese(scEvaPrev& e);

    QString msKeySpesePre;   // the quote's ticked expenses
    Corrispettivi mCorrisp;  // the retail-receipt road (Corrispettivi*.cpp)
    QString msKeySpeseDoc;   // target expense rows (in RsSpese(), with the charge rows' search)
};

// ---- The rules of a row, apart from the records they are read from ----

// The quantities of a quote row and whether it gets a target row. pvQtaDaEva and pvASaldo are
// the user's choice in a manual run (Empty in an automatic one).
struct QuantitaRiga {
    Currency uQtaRiga;          // the quote row's quantity
    Currency uQtaEvadere;       // delivered now: the user's quantity, else the residual
    Currency uQtaEntroResiduo;  // the part of it within the residual
    bool crea = false;          // the row gets a target row
};
QuantitaRiga CalcolaQuantitaRiga(bool pbManuale, const Variant& pvQta, const Variant& pvQtaEvasa,
                                 const Variant& pvQtaDaEva, const Variant& pvASaldo,
                                 const QString& psTipoRiga);

// Packages of the target row: the quote row's packages shared out by the quantity delivered,
// or, when the article has a pack size, the packs the delivered quantity fills; rounded up.
// A quote row without packages gives 0.
int32_t ColliRiga(int16_t piColli, int32_t plPezziPerConf, double pdDivPezziConf,
                  Currency puQtaEvadere, Currency puQtaRiga);

// The text of the quote-reference row: "Prev RIF. N. 57 DEL 03/03/2024" for a quote without
// printed number, "Prev N. A/12 DEL 05/03/2024" for one with; psEtichetta blank gives "Prev".
QString TestoRiferimentoPreventivo(const QString& psEtichetta, const Variant& pvNumRif,
                                   const Variant& pvDataRif, const QString& psPreDoc,
                                   const Variant& pvNumDoc, const Variant& pvDataDoc);

// Where the target row prints the long description: the quote row's placement, or, with
// "StDesLunDaDoc", that of the document type (psDoveDoc) when it is 0, 1 or 2.
Variant DoveStampoDesLungRiga(bool pbDaDoc, const Variant& pvDoveRiga, const Variant& pvDoveDoc);

// The value of a partly delivered row: the unit price less the discount equivalent to the
// chain (at 6 decimals), net price rounded to piNumDecGest when pbArrUnit (else 8), times the
// quantity, rounded to piNumDec. An invalid chain counts as no discount; *pbScontoErrato
// tells it (an empty chain is no error).
Currency ValoreRigaParziale(const Variant& pvValUnitario, const QString& psScontoTot,
                            Currency puQta, bool pbArrUnit, int16_t piNumDecGest, int16_t piNumDec,
                            bool* pbScontoErrato = nullptr);

// The target's print flag of a note from the quote row's: "N"/"A" give "N"; "S"/"E" give "S"
// when the setting "NotaSoSotAttEEva" is "S", else "A"; any other flag is not written.
std::optional<QString> FlagNotaStampa(const QString& psFlagPre, const QString& psNotaSoSot);

// A quantity of the current record of psDett that its row or level cannot go without, read as
// stored: an empty one fails the quote (error 94, naming the quote, the row, the level and the
// field) where a reading as a number would take it for 0 and bill what nobody counted.
Variant QuantitaRichiesta(GestRecordset& recs, const QString& psDett, QStringView psCampo);

// The quantities of the current record of psDett (a quote row of the run's selection, with its
// level and the user's choice where the selection holds them) that its conversion reads: a
// goods row's own and, in a manual run, the user's; with levels managed (pbLivelli), a level
// record's own. A descriptive row needs none; a delivered quantity may be empty. The first one
// missing fails as QuantitaRichiesta does.
void ControllaQuantitaRecord(GestRecordset& recs, const QString& psDett, bool pbManuale,
                             bool pbLivelli);

// Books a delivery on the quote row or level open under `chiave`: adds `qta` to its
// `QtaEvasa` and sets its `StatoRiga`, "E" when all of it is delivered or it is closed "a
// saldo", else "P". The row stays in edit for the caller's other fields and `Aggiorna`;
// returns the quantity delivered before.
Currency RegistraConsegna(GestRecordset& recs, const QString& chiave, const Currency& qta,
                          bool aSaldo);
