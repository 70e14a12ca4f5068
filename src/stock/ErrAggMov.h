#pragma once

#include "suite/values/Variant.h"

#include <QString>
#include <array>
#include <memory>

class GestRecordset;
struct ContestoAzienda;

// What the posting error window shows about a row that could not be posted or un-posted:
// the title, the error line, and the fifteen values of the movement and of the row, each
// beside its caption (Lab(10) to Lab(150) in steps of 10, in the window's order).
struct ErrAggMov {
    static constexpr int kValori = 15;

    QString titolo;
    QString messaggio;
    QString tabRiga;  // "MovMagDett" or "MovMagLiv"
    std::array<QString, kValori> valori;

    // The caption beside value i (0-based).
    static const QString& Didascalia(int i);
    // The value of the label with that index (10, 20, ... 150).
    const QString& Lab(int indice) const { return valori.at(static_cast<size_t>(indice / 10 - 1)); }
};

// Reads the window's values from the movement header (MovMagTes joined with MagCausali, under
// psMovTes) and the current row of the row selection (under pvChiaveRiga), row fields named
// after psTabRiga. Never raises: a field without a value, or one that cannot be read, shows
// empty, so that reporting a failed row cannot stop the posting.
ErrAggMov PreparaErrAggMov(const ContestoAzienda& az, const Variant& pvMessaggio,
                           const Variant& pvTitolo, GestRecordset& pgRecs, const QString& psMovTes,
                           const QString& pvChiaveRiga, const QString& psTabRiga);

// Where the posting loops report a failed row. The program installs the window
// (frmErrAggMov); without one the row's error goes into the plain error box.
class FinestraErrAggMov {
public:
    virtual ~FinestraErrAggMov() = default;
    // Shows the failed row and returns when the user goes on.
    virtual void Mostra(const ErrAggMov& dati) = 0;
};

// Installs the window; returns the one it replaces.
std::unique_ptr<FinestraErrAggMov> ImpostaFinestraErrAggMov(
    std::unique_ptr<FinestraErrAggMov> finestra);

// Shows a failed row in the installed window and returns when the user goes on. Never raises.
void MostraErrAggMov(const ContestoAzienda& az, const Variant& pvMessaggio, const Variant& pvTitolo,
                     GestRecordset& pgRecs, const QString& psMovTes, const QString& pvChiaveRiga,
                     const QString& psTabRiga);

// Values as the window writes them: a number with thousands grouping and at most
// piDecimali decimals, trailing zeros dropped ("1.234,5"); a quantity with the company's
// quantity decimals (giNumDecQtaMasc), all of them written ("2,000").
QString TestoNumeroErr(double pdValore, int piDecimali = 6);
QString TestoQuantitaErr(const ContestoAzienda& az, double pdQta);
