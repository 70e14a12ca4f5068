#pragma once

#include <QString>

class GestConnessione;
class MenuClient;

// The primary connection and the host link, as the company services use them: a missing one
// raises an error (3146 for the connection, 5 for the host) instead of failing later.
GestConnessione& ConnAzienda();
MenuClient& HostAzienda();
