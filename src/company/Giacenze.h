#pragma once

#include "suite/values/Variant.h"

#include <QString>
#include <cstdint>
#include <optional>

struct ContestoAzienda;

// Stock of an article in a year, summed over its progressive rows (ArticoliProg): over every
// warehouse unless one is given (an empty one counts as none), over every level unless a
// level is given (left out or Null: all). An article without rows has no stock: every sum
// counts as 0.
//
// Outputs: availability = opening + received - issued + ordered - committed and stock =
// opening + received - issued, both rounded to az.giNumDecQta decimals; ordered, rounded to
// units. The result is the availability for kind "D", else the stock; left out, the kind is
// "D" when the availability is asked for, else "G".
double CalcGiacenza(const ContestoAzienda& az, const QString& psArticolo, int16_t piAnno,
                    const std::optional<Variant>& pvMagazzino = std::nullopt,
                    const std::optional<Variant>& pvLivello1 = std::nullopt,
                    const std::optional<Variant>& pvLivello2 = std::nullopt,
                    double* pdDisponibile = nullptr, double* pdGiacenza = nullptr,
                    double* pdOrdinato = nullptr,
                    const std::optional<QString>& psTipo = std::nullopt);
