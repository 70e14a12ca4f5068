#pragma once

#include "details/Corrispettivi.h"
#include "run/ServiziEvasione.h"
#include "suite/values/Currency.h"
#include "suite/values/Variant.h"

#include <QString>
#include <cstdint>

class GestRecordset;
class scEvaPrev;
struct StatoEvaPrev;

// The rows of a normal run: the quote's rows copied into the target document that the header
// phase left open under msKeyTesDoc. One object per engine (ServiziProgramma makes one for
// each), so the keys of its recordsets are its own: each is opened again on every call, and
// nothing of them has to be put back when the engine converts a quote again.
//
// Everything runs inside the quote's transaction (see run/ServiziEvasione.h): a failure is
// logged under the step caption then current and sets pbEsci; the engine then rolls the whole
// quote back. Nothing here commits, rolls back or asks.
class DettagliEvasione : public ServizioDettagli {
public:
    bool LetCtrFatDocOrdErr(scEvaPrev& e, QString& psErrore) override;
    void EvadoPreDett(scEvaPrev& e, bool& pbEsci, int16_t& piRigheCreate, bool pbRipri) override;
    void EvadeDettCorrisp(scEvaPrev& e, bool& pbEsci, bool pbRipri) override;
    void EvadeDettSoloASaldo(scEvaPrev& e, bool& pbEsci) override;
    // The expenses the user ticked for the quote (PreVenEvaSpese), into the target document's
    // expense table after its highest Riga; into an invoice as the code's TipoEvasione says.
    // Errors reach the caller; an expense without its Spese row is logged and left out.
    void EvadeSpese(scEvaPrev& e, bool& pbEsci) override;
    // The retail-receipt road's state (set-up of the last check, current movement).
    const Corrispettivi& Corrisp() const { return mCorrisp; }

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
        int32_t lRigDet = 0, lRigLiv = 0;
    };

    // The target detail row of the current quote row, when it gets one: numbers, key and the
    // article, quantity, price and discount fields; stored at the end.
    void CreaRigaDett(scEvaPrev& e, ValoriDett& v, int16_t& piRigheCreate);
    void ScriviArticoloRiga(scEvaPrev& e, ValoriDett& v);
    // The descriptive rows that open the quote's block: its reference, the customer's
    // reference, the free header texts; numbered on from the document's last row.
    void ScriviRigheRiferimento(scEvaPrev& e, ValoriDett& v, int16_t& piRigheCreate);
    // A new row under the numbers after v.lRigDet and v.lRigLiv (which it takes), counted in
    // piRigheCreate, with its key written; SalvaRigaDett stores it.
    void NuovaRigaDett(scEvaPrev& e, ValoriDett& v, int16_t& piRigheCreate);
    void SalvaRigaDett(scEvaPrev& e);
    // With levels managed, the records that follow the current one and belong to the same
    // quote row: the current record becomes the last of them.
    void SaltaLivelliRiga(scEvaPrev& e);

    QString msKeyDett;     // the quote rows of the selection
    QString msKeyDocDett;  // target detail rows, opened empty for additions
    QString msKeyDocLiv;   // target level rows, opened empty (levels managed)
    QString msKeyRilDett;  // the current quote row re-read alone, for its updates
    QString msKeyUltRig;   // the search of the highest row numbers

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
