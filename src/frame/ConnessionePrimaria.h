#pragma once

#include "frame/ApriDatabase.h"
#include "frame/FileIniProgramma.h"
#include "suite/db/GestConnessione.h"

#include <QString>
#include <memory>

// The primary connection at start-up: finds the main INI when the host gave none (gsFileIni),
// lets the user choose the database INI (gsFileIniDb) and, when the main INI asks for it, shows
// the parameters about to be used; then shows the splash window and opens the database named by
// the host (gsNomeDbPar, gsConnect, password "PwdDbAzie") on the connection, created here on
// first use. The opened name (or "" or "Err: <code>", see ApriDatabase) goes into psNomeDb.
//
// Returns 0, also when the open failed (the caller stops on an empty or "Err:" name), or -1
// when the program must stop: no main INI ("File ini non trovato"), no database INI, Cancel in
// the parameter box, a damaged database not repaired, or another error while connecting. On -1
// the links to the database and to the host have been released.
//
// A damaged database (3343) is offered for repair (UtilDbase::RiparaDb) and opened again once
// repaired. The places the main INI is looked for and the open itself can be given by a test.
int ConnessionePrimaria(const QString& psFileIniDef, std::unique_ptr<GestConnessione>& pConn,
                        QString& psNomeDb, const QString& psFileIniInst,
                        const LuoghiIni& luoghi = LuoghiIni::DelProcesso(),
                        const AperturaDb& apertura = {});
