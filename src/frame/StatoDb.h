#pragma once

#include "suite/db/GestConnessione.h"

#include <memory>

// The primary connection: created on first use by the connection at start-up and kept for
// the life of the process (the close releases it with reset()). Every recordset and every
// statement of the program goes through it and the database name gsNomeDb (StatoFrame.h).
extern std::unique_ptr<GestConnessione> gConn;
