#pragma once

#include "frame/StatoFrame.h"
#include "suite/ui/TeskAiuto.h"

#include <QString>
#include <functional>
#include <memory>

// The program's side of the help component: the holder that creates it and answers its events,
// and the lookups that open no list (reading fields of a row by its code, the exchange rate of
// a currency, the parts of an account code).

// The one host of the component: creating it creates the component and subscribes to its
// events; the component lives as long as the holder.
class scTeskUtilPrg {
public:
    // The desktop component over the company's lookups, or the one given (tests). When the
    // user asks the list window for the main menu, `ritornaAlMenu` runs (the main module's
    // RitornaAlMenu); without one the menu host is brought forward, errors ignored.
    explicit scTeskUtilPrg(std::unique_ptr<TeskAiuto> componente = nullptr,
                           std::function<void()> ritornaAlMenu = {});
    ~scTeskUtilPrg();
    scTeskUtilPrg(const scTeskUtilPrg&) = delete;
    scTeskUtilPrg& operator=(const scTeskUtilPrg&) = delete;

    // The component (created on first access).
    TeskAiuto& ogTeskAiuti();
    // Its event source.
    TeskAiutoEventi& ogTeskAiuto();

private:
    void mgTeskAiuto_ClsMainMenuFrm();
    void mgTeskAiuto_ClsPrepDecod(const QString& psId, const QString& psKeyBase,
                                  const QString& psCampo, const Variant& pvValore,
                                  const Variant& pvSoloDecod, Variant& pvSqlNoFiltro,
                                  Variant& pvRitorno);
    void mgTeskAiuto_LanciaKeyPrim(const QString& psLanciaKeyPrim);
    void mgTeskAiuto_LanciaKeySec(const QString& psLanciaKeySec);

    std::unique_ptr<TeskAiuto> m_teskAiuti;
    TeskAiutoEventi* mgTeskAiuto = nullptr;
    std::function<void()> m_ritornaAlMenu;
};

// Module state of the lookups: the holder (set at start-up and kept until the process ends;
// the component and its window are the frame's gAiuto and gFrmAiuto) and the
// "Articoli"/"NoDecInattivi" setting, read at the first article lookup.
extern std::unique_ptr<scTeskUtilPrg> gUtilPrg;
extern QString gsNoDecInattivi;

// Creates the holder with the component, for the frame's start-up (its hook
// CreaComponenteAiuto); the main menu of the list window brings the host's menu forward.
TeskAiuto* CreaUtilPrg();

// The component (gAiuto); 438 when start-up has not created it.
TeskAiuto& ComponenteAiuto();

// The program's answer to the component's decode preparation: always true (-1); a missing
// (Empty) SQL-filter argument receives 113.
Variant PrepDecod(const QString& psKeyBase, const QString& psCampo, const Variant& pvValore,
                  const Variant& pvSoloDecod, Variant& pvSqlNoFiltro);

// The filter with the condition that leaves out inactive articles, for the table "Articolo"
// (and, with `pbAncheCod`, "ArticoloCod") when the setting "NoDecInattivi" is "S"; any other
// table or setting gives the filter unchanged.
QString FiltroArticoliAttivi(const QString& psTabella, const QString& psFiltro,
                             bool pbAncheCod = false);

// Reads fields of the row of a lookup with the given code through the component (see
// TeskAiuto::ApriElenco): -1 for a missing code, 1 for a reading error, anything else for
// success, with the values in `pvCampi` (a field name or an array of them).
Variant ApriAiuto(const QString& psTabella, Variant& pvCodice, QString& psDescrizione,
                  const Variant& pvTipo = Variant(), int16_t piFlag = 0, int16_t piModo = 8,
                  const QString& psTesto = QString(), int16_t piFlag2 = 0,
                  Variant* pvCampi = nullptr, const QString& psFiltro = QString());

// The exchange rate of a currency in force at a date: true with the rate and its date.
Variant EseguiAiuto(const QString& psMoneta, const Data& ptData, double& pdCambio,
                    Data& ptDataCambio);

// Splits an account code into group, ledger and account: the first two characters; then, when
// the code holds a "-", two characters from the fourth and the rest from the seventh,
// otherwise two from the third and the rest from the fifth.
void SeparaConto(const QString& psCodice, QString& psGruppo, QString& psMastro, QString& psConto);
