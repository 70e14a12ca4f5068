// STAND-IN until the lookup component joins this branch (see Provvisori.h).
#include "frame/Provvisori.h"

FinestraAiuto* gFrmAiuto = nullptr;
