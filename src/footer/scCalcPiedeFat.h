#pragma once

#include "footer/scIve.h"
#include "run/ServiziEvasione.h"
#include "suite/values/Currency.h"
#include "suite/values/Dravek.h"
#include "suite/values/Variant.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class GestRecordset;

// The stamp-duty values of one calculation: from the stamp table (TaBolli), some of them
// replaced by a stamp-duty expense row.
struct ParametriBolli {
    bool presenti = false;  // a stamp table row (or a stamp-duty expense row) was read
    bool daSpesa = false;   // they come from a stamp-duty expense row
    QString iva;            // VAT code of the stamp
    QString conto;          // its account: group, ledger and account joined
    Currency perc;          // stamp by percentage (bills of exchange)
    Currency soglia;        // exempt amount below which no stamp is due
    Currency esente;        // stamp on exempt amounts
    Currency arrotonda;     // rounding multiple
    QString modoArrotonda;  // rounding mode of a stamp-duty expense row ("N" handed on as "5")
    double minimo = 0;      // bounds of the stamp per instalment (stamp-duty expense row)
    double massimo = 0;
    // Bank-receipt brackets 1 to 5 (element 0 stays 0): limit and stamp.
    std::array<Currency, 6> limiti{};
    std::array<Currency, 6> importi{};
};

// What the stages of one calculation share besides the public fields.
struct LavoroPiede {
    int16_t numDec = 0;  // decimals of the document currency ("N")
    bool prezziIvati = false;
    QString moneta;       // document currency
    QString tipoEffetto;  // payment kind: "1" bank receipts, "3" bills of exchange
    bool gesTaglie = false;
    QString contoVendite;       // default sales account, for rows without one
    bool gestCauzioni = false;  // deposit articles are kept out of the goods
    bool scoPagSuDett = false;  // the payment discount is already on the rows
    QString regimeMargine;
    Currency totMerceNetta;  // goods net of VAT: the base of the expense rules
    ParametriBolli bolli;
};

// The footer calculator: from a stored document (header, rows, expenses) it computes the goods
// total and its discount levels, the expenses, the VAT summary, the payment discount, the
// withholding tax, the stamp duty and the totals, into its public fields. It writes nothing
// to the database and raises nothing: its log (osErrori, oiNumErrori) holds a failure, after
// which obFallito is set and the totals are incomplete, or notices of stages that went on.
//
// The caller sets the four table names (and osTipoGest "A" for a purchase order), calls
// CalcPiedeFat and reads the totals; the object may be reused, every call starts afresh.
class scCalcPiedeFat : public CalcolatorePiede {
public:
    scCalcPiedeFat();
    ~scCalcPiedeFat() override;

    // pbCalcRitAcc: only the rows subject to withholding tax (the nested calculation of the
    // withholding tax); pdPercRitAcc below 0: the header's percentage; pvAddBolli, when
    // given, replaces the header's stamp-duty flag.
    void CalcPiedeFat(int16_t& piAnno, int32_t& plNumRif, bool pbCalcRitAcc, double pdPercRitAcc,
                      const std::optional<Variant>& pvAddBolli) override;
    void AzzeraVarPiede();
    // The withholding tax at pdPercRitAcc (from 100 on a composite percentage) on the rows
    // subject to it, through a second calculation of this document restricted to them: sets
    // odTotImpRitAcc, odTotImpRitAccEff and odRitAcc, or, when that calculation fails, leaves
    // them and logs its lines as notices.
    void CalcRitAcc(double pdPercRitAcc, int16_t piNumDec);

    scIve& ogIve() { return m_ive; }
    const scIve& ogIve() const { return m_ive; }
    Dravek& ogSpese() { return m_spese; }
    Dravek& ogSpesePerc() { return m_spesePerc; }

    // The goods total after a discount level, 1 to oiNumSconti; 0 outside.
    double odTotMerceSco(int16_t piIndSco) const;
    // The expenses of a due date (an index outside the due dates raises 9).
    double odSpeseScad(int16_t piNumScad) const;
    void odSpeseScad(int16_t piNumScad, double pdValore);
    // The due dates that carry an amount.
    int16_t oiSpeseScadNum() const;

    // The values the stages share, for the later stages and for tests.
    const LavoroPiede& Lavoro() const { return m_lavoro; }

    // Public totals besides those of CalcolatorePiede.
    Currency odTotEsente, odTotEsenteAppBol, odTotPagare, odTotImpOmaggi, odTotOmaggiNoIva,
        odTotOmaggi, odTotImpRitAccEff, odRitAcc, ouPercCassaPrev, ouTotCassaPrev, odAbbuono,
        odAcconto, odScontoPag;
    bool obFattEsente = false;
    QString osGruppoBol, osMastroBol, osContoBol;
    QString osScontoPag;
    bool obApplScontoPag = false;
    bool obOmaSIvaPres = false;  // a counted row is a gift of kind "I"
    bool obOmaTotPres = false;   // a counted row is a gift of kind "S"
    double odTotBolliScad = 0;
    bool obBolliEsenti = false;
    bool obErrNoDett = true;  // log a document without valued rows
    int16_t oiNumSconti = 0;
    bool obCassaPrevNoImpon = false;
    QString osCassaPrevGruppo, osCassaPrevMastro, osCassaPrevConto;

private:
    // One line in the log: "Errore n°" number " : " text " in  CalcPiedeFat (" stage ") ";
    // 30 lines at most, then fourteen dots, then only counted.
    void ErrPiede(int32_t plNumErr, const QString& psTesto);

    // Stages, in the order CalcPiedeFat runs them. The header and row stages return false
    // when the calculation must end there.
    bool LetturaTestata();
    void LetturaBolli();
    bool LetturaDettagli(bool pbCalcRitAcc);
    void LetturaSpese(bool pbCalcRitAcc);
    void CalcIvSpese();
    void CalcScontoPagam();
    void CalcIva();
    void RipartizioneSpese();
    void CalcolaRitenuta(double pdPercRitAcc);
    void CalcoloTotali();
    void CalcoloBolli(const QString& psBolli);
    void ParteFinale();

    QString PrepSqlTestata() const;
    QString PrepSqlDettagli() const;
    QString PrepSqlSpese() const;
    // The document's expense rows, read once per calculation (the expense stage and the
    // pension-fund stage both go through them): opened on the first call, then back on
    // their first row.
    void PrimaSpesa();
    // The amount of one expense row by its kind (percentage, weight, fixed) and bounds.
    Currency ImportoSpesa(const QString& psTipo, const QString& psRiga);
    // A stamp-duty expense row of a document paid by bills of exchange: its stamp parameters.
    void BolliDaSpesa();
    // The VAT line of an expense row of the open expense query (created with the row's VAT
    // code data, or as the line to apportion), with the account line and its sub-line without
    // cost centre and competence.
    scIva& LineaIvaSpesa(const QString& psCodiceIva, bool pbDaRipartire, const QString& psConto);
    // A fixed charge applies while the goods lie within the bounds that are set.
    static bool SpesaFissaApplicata(Currency pdMerce, Currency pdMinimo, Currency pdMassimo);
    // A computed charge held within the bounds that are set (the minimum last).
    static Currency LimitaSpesa(Currency pdImporto, Currency pdMinimo, Currency pdMassimo);
    // The pension-fund rows: their contributions, as expenses or only summed.
    void CassaPrevidenza(double pdPercRitAcc);
    // Appends the lines of another log as notices, within the 30 lines.
    void AccodaAvvisi(int16_t piNumero, const QString& psTesto);
    // Stamp duty per due date on bills of exchange with a stamp-duty expense row.
    void BolliScadenze(Currency pdDaPagare);
    // The stamp duty's VAT line.
    void RigaIvaBolli();
    // The discount levels of one goods row on its VAT line.
    // Returns false when a chain of the row was rejected.
    bool LivelliSconto(scIva& iva, Currency pdUnitario, double pdQta, const QString& psSconti);
    // The notice of a discount chain that was rejected and counted as 0 %; psDove says whose.
    void AvvisoSconto(const QString& psDove, const QString& psSconti);

    scIve m_ive;
    Dravek m_spese;
    Dravek m_spesePerc;
    LavoroPiede m_lavoro;

    std::unique_ptr<GestRecordset> mRs;
    QString msRsTesta;
    QString msRsBolli;
    QString msRsDett;
    QString msRsSpese;
    int16_t miAnno = 0;
    int32_t mlNumRif = 0;
    QString msFase;
    std::vector<double> mdSpeseScad;
    std::vector<double> mdTotMerceSco = std::vector<double>(1, 0.0);
};

// The VAT line that holds the expenses whose VAT is to be apportioned.
inline constexpr char16_t kIvaDaRipartire[] = u"~§~Ç";
