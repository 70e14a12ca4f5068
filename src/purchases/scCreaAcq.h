#pragma once

#include "run/ServiziEvasione.h"
#include "suite/db/AmbitoTrans.h"
#include "suite/values/Variant.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class GestRecordset;

// The purchase-order creator of one quote: walks the quote rows the engine marked "N" (with
// their level rows), ordered by the article's habitual supplier, decides for each whether and
// how much to buy, and fills one purchase order per supplier. Its problems go to its own log
// (osErrori, oiNumErrori), which the engine appends to the run log; notices for the user go
// to osAvvisi. Each order is written in a scope of its own (see CreatoreAcquisti): a
// savepoint of the quote's transaction in a normal run, where it shows no box; a transaction
// of its own on the retail road, where it asks about an order in use between orders.
class scCreaAcq : public CreatoreAcquisti {
public:
    scCreaAcq();
    ~scCreaAcq() override;

    void LanciaCreaz() override;

    // The unit purchase price of an article for a purchase row (level arguments left out) or
    // level row, rounded to piNumDecMonGes decimals; 0 when no source gives one. psQualeImporto
    // "M" weighted average cost, "U" last cost (the supplier's data first), anything else the
    // price list (a promotion first). Hands back the list discount (psSconto), where the price
    // came from and how its discount combines (psModSconto) and the supplier's discount of
    // its purchase price (psPrezzoSconto). A failure is one line of the log and the price 0.
    double CercaListinoDettAcq(QString psQualeImporto, QString psIntTipo, QString psIntest,
                               int16_t piAnno, QString psArticolo, QString psListino,
                               QString psListIvato, QString psPrzIvato, QString psDataReg,
                               QString psMoneta, int16_t piNumDecMonGes, double pdFatConv,
                               QString psUM, double pdPercIva, QString& psSconto,
                               QString& psModSconto, QString& psPrezzoSconto,
                               const std::optional<Variant>& pvFlagLivLis = std::nullopt,
                               const std::optional<Variant>& pvLiv1 = std::nullopt,
                               const std::optional<Variant>& pvLiv2 = std::nullopt);

protected:
    // Finds or creates, numbers and locks the order of the current supplier, inside a scope
    // of its own (mtOrdine); notes the quote in it and reads its currency's decimals. An
    // order in use: see CreatoreAcquisti. A failure is logged and sets obEsci.
    virtual void CercaCreaTestAcq();
    // Closes the open order: footer totals stored, lock released, its scope committed. A
    // footer that fails sets obEsci and stores nothing.
    virtual void ChiudiAcquisto();
    // Rolls the open order back whole and releases its lock (nothing when none is open).
    void AnnullaOrdine();
    // Writes the purchase row of the current record (for a row with levels, of it and of the
    // row's later level records, leaving the set on the row's last record), books the ordered
    // stock and marks the quote row. The row is written whole or not at all; a failure is one
    // line of the log and obEsci.
    virtual void CreaDettAcq(double pdDisponibile, double pdScortaMinima, int32_t& plRighe);
    // The highest RigDet and RigLiv of the open order's rows (0 and 0 without rows).
    void CercaUltRigDetLiv();

    // Availability of the current record's article in the quote's warehouse, in stock units,
    // after the delivery the quote is about to make.
    void CalcDisponibile(double& pdDisponibile);
    // Minimum stock of the current record (only with the option "Articoli sottoscorta").
    void LeggiScortaMinima(double& pdScortaMinima);
    // Whether the current record is bought with this availability and minimum stock.
    bool DaAcquistare(double pdDisponibile, double pdScortaMinima) const;
    // The quantity to buy of the current record, in stock units (the purchase rows convert it
    // into the purchase unit).
    double QtaDaAcquistare(double pdDisponibile, double pdScortaMinima);
    // The current record's quantity still to deliver, in stock units.
    double QtaResiduaMag();

    // A field of the current record of the quote-row set.
    Variant CampoRiga(QStringView psCampo);
    GestRecordset& Rs();

    // Appends one message to the log (at most 30 lines, then a line of dots, then counted).
    void MsgErrCreaAcq(int32_t plNumErr, const QString& psTesto);

    // The mark of a quote row whose purchase is written: "0", on the retail road "A".
    QString SegnoAcquistata() const;

    std::unique_ptr<GestRecordset> mgRs;
    AmbitoTrans mtOrdine;  // the open order's scope
    QString msKeyRsRighe, msKeyRsTabAcq, msKeyRsTesta, msKeyLock, msKeyRsDett, msKeyRsLiv,
        msKeyRsPreDett, msKeyRsProg, msKeyRsUltRig, msKeyRsDispon, msKeyRsScorte, msKeyRsArtFor;
    QString msPasso;
    QString msFattDocAcq;
    int16_t miAnnoAcq = 0;
    int32_t mlNumRifAcq = 0;
    Variant mtDataAcq;
    int16_t miNumDec = 0, miNumDecGest = 0;
    int32_t mlRigDet = 0, mlRigLiv = 0;
    QString msGesTaglie;
    QString msPrezziIvati, msMoneta;
    QString msTabTesta, msTabDett, msTabLiv, msTabSpese, msTipoGest;
    QString msGruppoIvaAcq, msMastroIvaAcq, msContoIvaAcq;
    double mdDivPezziConf = 0;

private:
    // What a supplier's order is searched by and a new header takes from the supplier.
    struct ValoriTestataAcq {
        QString gruppo, mastro, conto, magazzino, listino, scontoPag, vettore;
    };
    ValoriTestataAcq LeggiValoriTestata();
    QString SqlRicercaTestata(const ValoriTestataAcq& v);
    // A new header with the next number of the year (ten tries); false, logged, when none.
    bool CreaTestata();
    // Locks the order (a stale lock of the same user taken over); the holder when in use.
    int16_t BloccaOrdine(QString& psUtente);
    void ScriviTestata(const ValoriTestataAcq& v);
    void ScriviNota();
    // "Acquisto n.rif <n> anno <y>: ", the start of a log line about the open order.
    QString Documento() const;
    // Appends the footer calculator's log to the creator's, within its cap.
    void AccodaRegistroPiede(int16_t piNumErrori, const QString& psErrori);
    // The current record's article and the units and factors its purchase rows use.
    struct UnitaArticolo {
        QString articolo, umRiga, umAcq, umVen, umBase;
        double fatAcq = 0, fatVen = 0;
    };
    // A purchase row's unit price, amount and the amount's lire and euro values.
    struct ValoriRiga {
        double prezzo = 0, importo = 0;
        Variant lire, euro;
    };
    UnitaArticolo LeggiUnita();
    // The quantity to order in the purchase unit: the open quantity (in the quote row's
    // unit) or the stock difference (in base units) converted.
    double QtaInAcquisto(const UnitaArticolo& u, double pdAperta, double pdDisponibile,
                         double pdScortaMinima) const;
    double PrezzoAcquisto(const UnitaArticolo& u, bool pbLivello);
    ValoriRiga ValoriAcquisto(double pdPrezzo, double pdQta);
    // Adds the ordered quantity (base units) and its values to the supplier-ordered stock.
    void AggOrdinato(const QString& psArticolo, const QString& psLiv1, const QString& psLiv2,
                     double pdQtaBase, const ValoriRiga& pvValori);
    void ScriviRigaAcq(const UnitaArticolo& u, double pdAperta, double pdQta,
                       const ValoriRiga& pvValori);
    int32_t ColliAcquisto(double pdAperta, double pdQta);
    void CreaLivelliAcq(const UnitaArticolo& u, double pdScortaMinima);
    void LeggiArticoloFor();
    // The quote-row set's SELECT for this quote.
    QString SqlRighe() const;
    // Closes the creator's sets, ignoring failures.
    void ChiudiTutto();
};
