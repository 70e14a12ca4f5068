/*
 * Defines process-wide variables with the names and start values of ParametriAzienda's fields:
 * books in euro, lira code "L.", rate text "1936,27", and 2 decimals and 2 management decimals for
 * each currency.
 */
#include "company/ParametriAzienda.h"

::Data gtDataLavoro;
QString gsDescAzie;

int16_t giNumDecQtaMasc = 0;
int16_t giNumDecQta = 0;

QString gsMoneta = QStringLiteral("Euro");
QString gsCodLira = QStringLiteral("L.");
QString gsCodEuro = QStringLiteral("Euro");
QString gsOperCambio = QStringLiteral("/");
QString gsCambioLiraEuro = QStringLiteral("1936,27");

int16_t giNumDecLire = 2;
int16_t giNumDecGestLire = 2;
int16_t giNumDecEuro = 2;
int16_t giNumDecGestEuro = 2;

QString gsArrotIvaEuro = QStringLiteral("A");
QString gsTastierinoVirgola;
QString gsDecodHelpAbil = QStringLiteral("N");
bool gbDecodHelpPersKey = false;
int16_t giStatoAiuto = 0;
bool gbArrUnitIntermedio = false;
