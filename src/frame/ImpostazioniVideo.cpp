/*
 * Defines the frame's display settings and start-up handles with their starting values; both
 * handles start empty.
 */
#include "frame/ImpostazioniVideo.h"

int32_t glColErrore = 0xFF;
int32_t glColFinestra = static_cast<int32_t>(0x80000005u);
int32_t glColGotFocus = 0xFFFF80;
int32_t glColLostFocus = static_cast<int32_t>(0x80000005u);
int32_t glColForm = 0;
QString gsStatoFinestra;
std::unique_ptr<GestConnessione> gDbDao;
QString gsFormatoData = QStringLiteral("dd/mm/yyyy");
std::unique_ptr<OggettoComune> gOggettoComune;
