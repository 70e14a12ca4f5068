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

int32_t glColErrore = 0xFF;
int32_t glColFinestra = static_cast<int32_t>(0x80000005u);
int32_t glColGotFocus = 0xFFFF80;
int32_t glColLostFocus = static_cast<int32_t>(0x80000005u);
int32_t glColForm = 0;

QString gsStatoFinestra;

QString gsArrotIvaEuro = QStringLiteral("A");
QString gsTastierinoVirgola;
QString gsDecodHelpAbil = QStringLiteral("N");
bool gbDecodHelpPersKey = false;
int16_t giStatoAiuto = 0;
bool gbArrUnitIntermedio = false;

std::unique_ptr<GestConnessione> gDbDao;
QString gsFormatoData = QStringLiteral("dd/mm/yyyy");
std::unique_ptr<OggettoComune> gOggettoComune;
