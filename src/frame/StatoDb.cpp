/*
 * Defines the primary connection, empty until start-up creates it.
 */
#include "frame/StatoDb.h"

std::unique_ptr<GestConnessione> gConn;
