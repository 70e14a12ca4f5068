/*
 * Defines the frame's module state with its starting values: empty texts, false flags and null
 * object pointers until start-up fills them.
 */
#include "frame/StatoFrame.h"

QString gsTitoloPrg;
QString gsIdMenu;
QString gsKeyPrg;
QString gsKeySec;
QString gsNomeDbPar;
QString gsConnect;
QString gsRispProcCorr;
QString gsBeepCome;
QString gsDataMinima;
bool gbSuona = false;
bool gbDisabTermVisPrz = false;

QString gsFileIni;
QString gsFileIniDb;
QString gsNomeDb;

bool gbInChiusura = false;
QString gsRispFine;
QString gsKeyPrgPrim;
QString gsKeyPrgSec;

MenuClient* gMenuClient = nullptr;

TeskAiuto* gAiuto = nullptr;
FinestraAiuto* gFrmAiuto = nullptr;
