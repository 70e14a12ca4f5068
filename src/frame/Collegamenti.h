#pragma once

// Release of the links to the database and to the menu host, on the program's way out and on
// the connection's failure exits. Errors are ignored throughout: what is already gone stays
// gone.

// Releases the lookup component's database handle (gDbDao), the primary connection (gConn),
// signs off at the host (MenuClient.Disconnetti) and releases the menu-client holder (gScMenu),
// which closes the link; gMenuClient then refers to nothing.
void ChiudiCollegamenti();

// Releases the links when pbTermina is set.
void TerminaApplicazione(bool pbTermina);
