#pragma once

#include "frame/OggettoComune.h"
#include "suite/db/GestConnessione.h"

#include <QString>
#include <cstdint>
#include <memory>

// What the frame's windows and start-up take from the company's settings (read with the
// company parameters, fixed for the life of the process).

// Field colours, as 32-bit colour values (the high bit marks a system colour).
extern int32_t glColErrore;
extern int32_t glColFinestra;
extern int32_t glColGotFocus;
extern int32_t glColLostFocus;
extern int32_t glColForm;  // 0: keep the designed colours

// "2" opens forms maximised, "" as designed.
extern QString gsStatoFinestra;

// What start-up hands to the help component: a second handle on the company database (opened
// with the SQL login, released at the close), the date format and the shared object.
extern std::unique_ptr<GestConnessione> gDbDao;
extern QString gsFormatoData;
extern std::unique_ptr<OggettoComune> gOggettoComune;
