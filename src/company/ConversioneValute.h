#pragma once

#include "suite/values/Variant.h"

#include <QString>
#include <optional>

struct ContestoAzienda;

// Conversion of amounts between lire, euro and a third currency. Euro is the pivot: lire and
// third currencies go to euro first, and euro goes to lire or to a third currency. A rate is
// applied by its operator: with "/" the amount in the currency divided by the rate gives
// euro, with "*" the amount times the rate does. Rates may be texts ("1936,27"), read without
// regard to the machine's locale; a text that is no number raises error 13.
//
// The lira rate and operator are the company's (az.gsCambioLiraEuro, az.gsOperCambio); euro has
// rate 1. A third currency needs its own rate: a rate of 0 or none raises error 11, so an
// amount is never left undivided or turned into 0.

// Amount of a currency (left out: the account currency az.gsMoneta) to euro. Rounds by the
// euro brackets when pbArrTabella, else to pvDecimali (left out: az.giNumDecEuro) when
// pbArrotonda, else not at all. The operator, left out, is az.gsOperCambio.
double ConvInEuro(const ContestoAzienda& az, const Variant& pvImporto, const Variant& pvCambio,
                  const std::optional<Variant>& pvOperatore = std::nullopt,
                  const std::optional<Variant>& pvMoneta = std::nullopt, bool pbArrotonda = false,
                  const std::optional<Variant>& pvDecimali = std::nullopt,
                  bool pbArrTabella = false);

// Euro to a currency (lire, euro or a third currency; left out: az.gsMoneta). Rounds by the
// lire brackets, or to pvDecimali (left out: az.giNumDecLire), as ConvInEuro. The operator is read
// only for a third currency, which must give one (error 13 otherwise).
double ConvInLire(const ContestoAzienda& az, const Variant& pvImporto, const Variant& pvCambio,
                  const std::optional<Variant>& pvOperatore = std::nullopt,
                  const std::optional<Variant>& pvMoneta = std::nullopt, bool pbArrotonda = false,
                  const std::optional<Variant>& pvDecimali = std::nullopt,
                  bool pbArrTabella = false);

// The lire, euro and third-currency values of one amount. psModo "M" converts the amount
// (lire when psOrigineM is "L", else euro) into the third currency pvMoneta; any other mode
// converts an amount of pvMoneta (left out: az.gsMoneta) into its lire and euro twins, and
// pbRicalcola derives the second twin from the first rounded one. The result is the value in
// the currency in mode "M", else the value in the account currency.
Variant ConvertiValori(const ContestoAzienda& az, const Variant& pvImporto, const Variant& pvCambio,
                       const QString& psOperatore, const std::optional<Variant>& pvMoneta,
                       Variant& pvValLire, Variant& pvValEuro, Variant& pvValMoneta, bool pbArrLire,
                       bool pbArrEuro, bool pbArrMoneta,
                       const std::optional<Variant>& pvDecLire = std::nullopt,
                       const std::optional<Variant>& pvDecEuro = std::nullopt,
                       const std::optional<Variant>& pvDecMoneta = std::nullopt,
                       bool pbTabLire = false, bool pbTabEuro = false,
                       const QString& psModo = QStringLiteral("E"),
                       const QString& psOrigineM = QStringLiteral("E"), bool pbRicalcola = false);

// An amount in lire to euro, and euro to lire, the way every document row converts them.
double ConvLireEuro(const ContestoAzienda& az, const Variant& pvImporto, bool pbArrTabella,
                    bool pbArrotonda, const std::optional<Variant>& pvDecimali = std::nullopt);
double ConvEuroLire(const ContestoAzienda& az, const Variant& pvImporto, bool pbArrTabella,
                    bool pbArrotonda, const std::optional<Variant>& pvDecimali = std::nullopt);
