#pragma once

#include "footer/ElencoChiavi.h"
#include "suite/values/Currency.h"

#include <QString>
#include <cstdint>
#include <vector>

// The VAT summary of a footer calculation: one line per VAT code (scIva), under each line one
// account line per revenue account (scControP), under each account line one sub-line per cost
// centre and competence period (scControPCDCComp). The three levels carry the same amounts,
// so that what a stage adds to a VAT code is added the same way to its account and sub-line.
// The classes only store, find, create, list and remove; the calculator's stages fill them.
// Keys ignore letter case; a missing key raises 9, a key added twice 3022.

// The VAT kinds of the exempt codes: "2", "3", "4" and "5".
inline bool TipoIvaEsente(const QString& psTipoIva) {
    return psTipoIva == u"2" || psTipoIva == u"3" || psTipoIva == u"4" || psTipoIva == u"5";
}

// The amounts every level holds, each for the part of the document the level covers.
struct ImportiIva {
    Currency odImpon;              // taxable amount
    Currency odImpos;              // VAT
    Currency odMerce;              // goods (rows that are neither gifts nor deposits)
    Currency odTotImpoImpos;       // taxable amount plus VAT
    Currency odIvaOmaggioT;        // VAT of the gifts of kind "S"
    Currency odImpOmaggioT;        // taxable part of the gifts of kind "S"
    Currency odSVal;               // row values outside the payment discount
    Currency odSValPerSco;         // row values subject to the payment discount
    Currency odScoPagam;           // payment discount on odSValPerSco
    Currency odSValOmaggio;        // gifts of kind "I" outside the payment discount
    Currency odSValOmaggioPerSco;  // gifts of kind "I" subject to the payment discount
    Currency odScoPagamOmaggio;    // payment discount on odSValOmaggioPerSco
    Currency odSValOmaggioT;       // gifts of kind "S"
    Currency odSValSpese;          // expenses outside the payment discount
    Currency odSValSpesePerSco;    // expenses subject to the payment discount
    Currency odScoPagamSpese;      // payment discount on the expenses
    Currency odSValIvSpese;        // odSValSpese with its VAT (prices including VAT)
    Currency odSValIvSpesePerSco;  // odSValSpesePerSco with its VAT
    // Prices including VAT: the apportioned expenses' shares with their VAT, which the two
    // members above hold and the net ones do not; the VAT on expenses computed again after
    // the apportionment keeps them.
    Currency odIvSpeseRipart;
    Currency odIvSpeseRipartPerSco;
};

// One amount of the family, to address the same field on every level.
using CampoImporto = Currency ImportiIva::*;

// A sub-line: one cost centre and competence period of an account.
struct scControPCDCComp : ImportiIva {
    QString osKey;  // ChiaveCD(cost centre, competence)
    QString osCentroDiCosto;
    QString osCompetenza;
};

// An account line of a VAT line.
class scControP : public ImportiIva {
public:
    QString osConto;  // the account key: group, ledger and account joined
    ElencoChiavi<scControPCDCComp> ocCdcCompetenza;

    const QString& osIndex() const { return osConto; }
    bool obCdcCompEsiste(const QString& psCentroDiCosto, const QString& psCompetenza) const;
    scControPCDCComp& AddCdcComp(const QString& psCentroDiCosto, const QString& psCompetenza);
    scControPCDCComp& ogCdcComp(const QString& psCentroDiCosto, const QString& psCompetenza) const;
};

// One VAT line.
class scIva : public ImportiIva {
public:
    QString osIva;  // the VAT code, the line's key
    QString osDescrizione;
    QString osDescrMemo;
    QString osDescrLunga;
    QString osTipoIva;
    bool obIvaEsente = false;
    Currency odAliquota;      // rate in percent
    bool obForzato = false;   // its VAT differs from the VAT of its taxable amount
    Currency odBaseScoPagam;  // base of the payment discount
    Currency odTotScoPagam;   // payment discount of the line
    QString osApplBolloEse;   // "N": its exempt amount does not count for the stamp duty
    Currency odIncid;         // share in the apportionment of the expenses
    Currency odValIvScorp;
    Currency odSpeseRipart;  // expenses apportioned to the line
    ElencoChiavi<scControP> ocCollControPte;
    Currency odSpeseAccRiga;
    bool obIvaBolli = false;  // the line of the stamp duty

    const QString& osIndex() const { return osIva; }

    bool obCPEsiste(const QString& psConto) const { return ocCollControPte.Esiste(psConto); }
    // The account line must exist.
    bool obCdcCompEsiste(const QString& psConto, const QString& psCentroDiCosto,
                         const QString& psCompetenza) const;
    void CPClear() { ocCollControPte.Svuota(); }
    // A new account line with its first sub-line.
    scControP& AddControP(const QString& psConto, const QString& psCentroDiCosto,
                          const QString& psCompetenza);
    scControPCDCComp& AddCdcComp(const QString& psConto, const QString& psCentroDiCosto,
                                 const QString& psCompetenza);
    // The sub-line of that account, cost centre and competence, with its account line, made
    // when missing.
    scControPCDCComp& AssicuraCdcComp(const QString& psConto, const QString& psCentroDiCosto,
                                      const QString& psCompetenza);
    scControP& ogControp(const QString& psControP) const { return ocCollControPte.Voce(psControP); }
    scControPCDCComp& ogCdcComp(const QString& psControP, const QString& psCentroDiCosto,
                                const QString& psCompetenza) const;

    // Adds pdValore to one amount of the line, of its account line and of the sub-line of that
    // cost centre and competence (all three must exist).
    void Somma(CampoImporto campo, const QString& psConto, const QString& psCentroDiCosto,
               const QString& psCompetenza, Currency pdValore);

    // Discount levels: the goods value of the line after each level, 1 to oiNumSconti
    // (element 0 is not a level).
    int16_t oiNumSconti() const { return m_numSconti; }
    // Raises the level count to n: the first levels start at 0, later ones with the value of
    // the last level held so far. A lower n changes nothing.
    void PrepMerceSco(int16_t n);
    // A level's value: with no level held, any level answers the goods value.
    double odMerceSco(int16_t piIndSconto) const;
    void odMerceSco(int16_t piIndSconto, double pdImpScontato);

private:
    int16_t m_numSconti = 0;
    std::vector<double> m_merceSco = std::vector<double>(1, 0.0);
};

// The summary: the VAT lines in the order they were added.
class scIve {
public:
    ElencoChiavi<scIva> ocCollIva;

    bool obEsiste(const QString& psIva) const { return ocCollIva.Esiste(psIva); }
    void Clear() { ocCollIva.Svuota(); }
    scIva& AddIva(const QString& psIva);
    scIva& ogIva(const QString& psIva) const { return ocCollIva.Voce(psIva); }
    int16_t oiNumSconti(const QString& psIva) const { return ogIva(psIva).oiNumSconti(); }
    double odMerceSco(const QString& psIva, int16_t piIndSconto) const {
        return ogIva(psIva).odMerceSco(piIndSconto);
    }
    void odMerceSco(const QString& psIva, int16_t piIndSconto, double pdImpScontato) {
        ogIva(psIva).odMerceSco(piIndSconto, pdImpScontato);
    }
    void PrepMerceSco(const QString& psIva, int16_t piIndSconto) {
        ogIva(psIva).PrepMerceSco(piIndSconto);
    }
};
